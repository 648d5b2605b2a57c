// U_WSIntegracaoCTF: the binding of the template-copy service with its login header, WsCopiaSoap
// (Galdera only).
#pragma once

#include "rtl/UnitInit.h"

namespace soap::U_WSIntegracaoCTF {

void Initialization();
inline constexpr rtl::UnitEntry kUnit{"U_WSIntegracaoCTF", Initialization, nullptr};

}  // namespace soap::U_WSIntegracaoCTF
