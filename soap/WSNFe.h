// WSNFe: the binding of the logistics platform's NF-e endpoint, INFe.
#pragma once

#include "rtl/UnitInit.h"

namespace soap::WSNFe {

void Initialization();
inline constexpr rtl::UnitEntry kUnit{"WSNFe", Initialization, nullptr};

}  // namespace soap::WSNFe
