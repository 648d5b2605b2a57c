// InvoiceCareServices1: the binding of the InvoiceCare NF-e custody service,
// InvoiceCareServicesSoap.
#pragma once

#include "rtl/UnitInit.h"

namespace soap::InvoiceCareServices1 {

void Initialization();
inline constexpr rtl::UnitEntry kUnit{"InvoiceCareServices1", Initialization, nullptr};

}  // namespace soap::InvoiceCareServices1
