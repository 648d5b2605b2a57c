// U_AverbacaoSeguroATM: the binding of the AT&M cargo-insurance endorsement service,
// ATMWebSvrPortType.
#pragma once

#include "rtl/UnitInit.h"

namespace soap::U_AverbacaoSeguroATM {

void Initialization();
inline constexpr rtl::UnitEntry kUnit{"U_AverbacaoSeguroATM", Initialization, nullptr};

}  // namespace soap::U_AverbacaoSeguroATM
