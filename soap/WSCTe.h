// WSCTe: the binding of the logistics platform's CT-e endpoint, ICTe.
#pragma once

#include "rtl/UnitInit.h"

namespace soap::WSCTe {

void Initialization();
inline constexpr rtl::UnitEntry kUnit{"WSCTe", Initialization, nullptr};

}  // namespace soap::WSCTe
