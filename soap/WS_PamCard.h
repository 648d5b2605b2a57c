// WS_PamCard: the binding of the Pamcard freight-payment transactional service, WSTransacional.
#pragma once

#include "rtl/UnitInit.h"

namespace soap::WS_PamCard {

void Initialization();
inline constexpr rtl::UnitEntry kUnit{"WS_PamCard", Initialization, nullptr};

}  // namespace soap::WS_PamCard
