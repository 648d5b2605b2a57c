// WSCargas: the binding of the logistics platform's cargo endpoint, ICargas.
#pragma once

#include "rtl/UnitInit.h"

namespace soap::WSCargas {

void Initialization();
inline constexpr rtl::UnitEntry kUnit{"WSCargas", Initialization, nullptr};

}  // namespace soap::WSCargas
