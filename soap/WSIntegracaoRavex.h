// WSIntegracaoRavex: the binding of Ravex's trip and delivery monitoring service: its SOAP port and
// its two HTTP ports.
#pragma once

#include "rtl/UnitInit.h"

namespace soap::WSIntegracaoRavex {

void Initialization();
inline constexpr rtl::UnitEntry kUnit{"WSIntegracaoRavex", Initialization, nullptr};

}  // namespace soap::WSIntegracaoRavex
