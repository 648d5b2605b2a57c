// ApisulLog: the binding of Apisul's risk-management service for SMPs and pre-SMPs, ISMP.
#pragma once

#include "rtl/UnitInit.h"

namespace soap::ApisulLog {

void Initialization();
inline constexpr rtl::UnitEntry kUnit{"ApisulLog", Initialization, nullptr};

}  // namespace soap::ApisulLog
