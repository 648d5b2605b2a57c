// WSIntegracaoSafeTrace: the binding of the SafeTrace meat-traceability reader, LeitorCarnesWS.
#pragma once

#include "rtl/UnitInit.h"

namespace soap::WSIntegracaoSafeTrace {

void Initialization();
inline constexpr rtl::UnitEntry kUnit{"WSIntegracaoSafeTrace", Initialization, nullptr};

}  // namespace soap::WSIntegracaoSafeTrace
