#include "cxLocalizer.h"

#include <algorithm>

namespace vcl {

void TcxLocalizer::LoadFromFile(const std::string& fileName) {
  rtl::TIniFile ini(fileName);  // raises before anything here changes
  languages_ = ini.ReadSections();
  ini_.emplace(std::move(ini));
  fileName_ = fileName;
  SetLanguageIndex(index_ < 0 ? 0 : index_);
}

void TcxLocalizer::SetLanguageIndex(int i) {
  index_ = languages_.empty() ? -1 : std::clamp(i, 0, LanguageCount() - 1);
}

std::string TcxLocalizer::Translate(const std::string& ident, const std::string& builtIn) const {
  if (!active_ || !ini_ || index_ < 0) return builtIn;
  const auto text = ini_->Find(Languages(index_), ident);
  return text && !text->empty() ? *text : builtIn;
}

}  // namespace vcl
