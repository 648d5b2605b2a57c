#include "cxStyles.h"

#include "rtl/SysUtils.h"

namespace vcl {

TcxStyle* TcxStyleRepository::CreateStyle(const std::string& name) {
  if (FindStyle(name)) throw rtl::Exception("A style named '" + name + "' already exists");
  auto* s = new TcxStyle(this);  // freed with the repository, as its component
  s->SetName(name);
  styles_.push_back(s);
  return s;
}

TcxStyle* TcxStyleRepository::FindStyle(const std::string& name) const {
  for (TcxStyle* s : styles_)
    if (rtl::SameText(s->Name(), name)) return s;
  return nullptr;
}

TcxGridStyleSheet& TcxStyleRepository::AddStyleSheet(std::string name, std::string caption,
                                                     bool banded) {
  sheets_.push_back({std::move(name), std::move(caption), banded});
  return sheets_.back();
}

}  // namespace vcl
