// What erpdb exports from the engine's library, which hides everything else.
#pragma once

#define ERPDB_API __attribute__((visibility("default")))
