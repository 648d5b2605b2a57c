#include "PackageSupport.h"

namespace erpdb {

void SetOrErase(ora::SessionState& s, const std::string& name, ora::Value v) {
  if (v.isNull())
    s.erase(name);
  else
    s.set(name, std::move(v));
}

}  // namespace erpdb
