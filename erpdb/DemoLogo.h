// The demo group's logo, as the company register stores logos: a small Windows bitmap.
#pragma once

#include "Ora.h"

namespace erpdb {

// "Campo Verde": a green field under a rising sun, 120 x 40 pixels, 24-bit BMP.
ora::Bytes DemoLogo();

}  // namespace erpdb
