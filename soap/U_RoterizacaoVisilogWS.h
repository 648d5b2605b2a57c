// U_RoterizacaoVisilogWS: the binding of the VisiLog routing service, VisiLog_Rotas_PRO_WSSoap.
#pragma once

#include "rtl/UnitInit.h"

namespace soap::U_RoterizacaoVisilogWS {

void Initialization();
inline constexpr rtl::UnitEntry kUnit{"U_RoterizacaoVisilogWS", Initialization, nullptr};

}  // namespace soap::U_RoterizacaoVisilogWS
