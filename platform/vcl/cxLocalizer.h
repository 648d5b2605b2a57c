// The DevExpress-shaped localizer: the texts of the grid and editor controls per language, from
// an INI file with one section per language (in file order) holding identifier=text lines.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "rtl/Classes.h"
#include "rtl/IniFiles.h"

namespace vcl {

class TcxLocalizer : public rtl::TComponent {
  RTL_CLASS(TcxLocalizer, rtl::TComponent)
 public:
  explicit TcxLocalizer(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {}
  // Reads the file; a missing file gives no languages, one that exists but cannot be read
  // raises (and the localizer keeps what it had).
  void LoadFromFile(const std::string& fileName);
  const std::string& FileName() const { return fileName_; }
  int LanguageCount() const { return static_cast<int>(languages_.size()); }
  const std::string& Languages(int i) const { return languages_.at(static_cast<std::size_t>(i)); }
  // Clamped to the list: past its end the last language, below it the first; -1 when the list
  // is empty.
  int LanguageIndex() const { return index_; }
  void SetLanguageIndex(int i);
  bool Active() const { return active_; }
  void SetActive(bool a) { active_ = a; }
  // The active language's text for an identifier, or `builtIn` when inactive or not given.
  std::string Translate(const std::string& ident, const std::string& builtIn) const;

 private:
  std::optional<rtl::TIniFile> ini_;
  std::string fileName_;
  std::vector<std::string> languages_;
  int index_ = -1;
  bool active_ = false;
};

}  // namespace vcl
