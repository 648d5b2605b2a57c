#include "Builder.h"

#include <algorithm>

#include "rtl/SysUtils.h"

namespace vcl {

std::vector<std::string> SplitItems(std::string_view items) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = items.find('|', start);
    out.emplace_back(items.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return out;
    start = end + 1;
  }
}

void BuildError(std::string_view name, const std::string& what) {
  throw rtl::Exception("The control \"" + std::string(name) + "\" " + what + ".");
}

TWinControl* TableBuild::Parent(const ControlRow& row) const {
  if (row.parent.empty()) return &form_;
  if (auto it = windows_.find(row.parent); it != windows_.end()) return it->second;
  rtl::TComponent* c = form_.FindComponent(row.parent);
  if (!c) BuildError(row.name, "names a parent \"" + std::string(row.parent) + "\" not made yet");
  auto* w = dynamic_cast<TWinControl*>(c);
  if (!w)
    BuildError(row.name, "names \"" + std::string(row.parent) + "\", which holds no controls");
  return w;
}

void TableBuild::Built(const ControlRow& row, TControl* c) {
  auto* w = dynamic_cast<TWinControl*>(c);
  if (!w) return;
  windows_.emplace(row.name, w);
  if (row.tabOrder >= 0) tabOrders_.emplace_back(row.tabOrder, w);
}

void TableBuild::ApplyTabOrders() {
  // Lowest first: each control then lands at its place without moving one placed before it.
  std::stable_sort(tabOrders_.begin(), tabOrders_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [order, w] : tabOrders_) w->SetTabOrder(order);
}

void BuildControls(TForm& form, bde::TDataSource* source, std::initializer_list<ControlRow> rows) {
  TableBuild table(form, source);
  for (const ControlRow& row : rows) table.Built(row, row.kind.Build(row, table));
  table.ApplyTabOrders();
}

}  // namespace vcl
