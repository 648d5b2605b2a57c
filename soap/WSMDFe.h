// WSMDFe: the binding of the logistics platform's MDF-e endpoint, IMDFe.
#pragma once

#include "rtl/UnitInit.h"

namespace soap::WSMDFe {

void Initialization();
inline constexpr rtl::UnitEntry kUnit{"WSMDFe", Initialization, nullptr};

}  // namespace soap::WSMDFe
