// WS_MDE: the binding of the maker's own server's stored and received NF-e, IXKM.
#pragma once

#include "rtl/UnitInit.h"

namespace soap::WS_MDE {

void Initialization();
inline constexpr rtl::UnitEntry kUnit{"WS_MDE", Initialization, nullptr};

}  // namespace soap::WS_MDE
