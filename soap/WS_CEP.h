// WS_CEP: the binding of the maker's own server's postcode and address lookup, IXKMCep.
#pragma once

#include "rtl/UnitInit.h"

namespace soap::WS_CEP {

void Initialization();
inline constexpr rtl::UnitEntry kUnit{"WS_CEP", Initialization, nullptr};

}  // namespace soap::WS_CEP
