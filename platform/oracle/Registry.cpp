// The process-wide registry of schemas, session tables and C++ package objects. Filled at load,
// before the first connection; read by every session afterwards.
#include <deque>
#include <unordered_map>

#include "Ora.h"
#include "Unicode.h"

namespace ora {

// Backing store for the registry: each name map points into the deque of its own kind, keyed by
// the upper-cased name stored there.
struct Registry::Impl {
  std::vector<SchemaDef> schemas;
  std::vector<TempTableDef> temps;
  // Deques keep the addresses that connections hold in their SQL functions.
  std::deque<FunctionDef> functions;
  std::deque<ProcedureDef> procedures;
  std::unordered_map<std::string, const FunctionDef*> fnByName;
  std::unordered_map<std::string, const ProcedureDef*> procByName;
};

Registry::Registry() : impl_(std::make_unique<Impl>()) {}

// The function-local static is built on the first call, and C++ makes that construction
// thread-safe.
Registry& Registry::instance() {
  static Registry r;
  return r;
}

// Both fields are upper-cased before the duplicate check, so "hr" and "HR" count as one schema.
// Unlike functions, the first definition stays and a later one is dropped.
void Registry::addSchema(SchemaDef s) {
  s.name = detail::utf8Upper(s.name);
  s.role = detail::utf8Upper(s.role);
  for (const auto& x : impl_->schemas)
    if (x.name == s.name) return;
  impl_->schemas.push_back(std::move(s));
}

void Registry::addFunction(FunctionDef f) {
  f.name = detail::utf8Upper(f.name);
  // Assigning through the stored pointer keeps the address that connections hold, and the map key
  // still matches because both names are upper-cased the same way.
  if (auto it = impl_->fnByName.find(f.name); it != impl_->fnByName.end()) {
    *const_cast<FunctionDef*>(it->second) = std::move(f);  // a later definition replaces
    return;
  }
  impl_->functions.push_back(std::move(f));
  impl_->fnByName[impl_->functions.back().name] = &impl_->functions.back();
}

void Registry::addProcedure(ProcedureDef p) {
  p.name = detail::utf8Upper(p.name);
  if (auto it = impl_->procByName.find(p.name); it != impl_->procByName.end()) {
    *const_cast<ProcedureDef*>(it->second) = std::move(p);
    return;
  }
  impl_->procedures.push_back(std::move(p));
  impl_->procByName[impl_->procedures.back().name] = &impl_->procedures.back();
}

// A table is identified by its upper-cased schema and table name. A repeat replaces the entry in
// place and keeps its position in the vector.
void Registry::addTempTable(TempTableDef t) {
  t.schema = detail::utf8Upper(t.schema);
  t.table = detail::utf8Upper(t.table);
  for (auto& x : impl_->temps)
    if (x.schema == t.schema && x.table == t.table) {
      x = std::move(t);
      return;
    }
  impl_->temps.push_back(std::move(t));
}

const std::vector<SchemaDef>& Registry::schemas() const {
  return impl_->schemas;
}
const std::vector<TempTableDef>& Registry::tempTables() const {
  return impl_->temps;
}

// The name is tried as given, then upper-cased: "pkg.f" misses, "PKG.F" hits. Returns null when
// neither form is found.
const FunctionDef* Registry::function(std::string_view name) const {
  auto it = impl_->fnByName.find(std::string(name));
  if (it == impl_->fnByName.end()) it = impl_->fnByName.find(detail::utf8Upper(name));
  return it == impl_->fnByName.end() ? nullptr : it->second;
}

const ProcedureDef* Registry::procedure(std::string_view name) const {
  auto it = impl_->procByName.find(std::string(name));
  if (it == impl_->procByName.end()) it = impl_->procByName.find(detail::utf8Upper(name));
  return it == impl_->procByName.end() ? nullptr : it->second;
}

}  // namespace ora
