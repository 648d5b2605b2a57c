#include "IniFiles.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "SysUtils.h"

namespace rtl {

TIniFile::TIniFile(std::string fileName) : fileName_(std::move(fileName)) {
  std::error_code ec;
  if (!std::filesystem::exists(fileName_, ec) && !ec) return;
  const auto fail = [this](int err) {
    throw Exception("Cannot read the file \"" + fileName_ + "\": " + std::strerror(err));
  };
  if (std::filesystem::is_directory(fileName_, ec)) fail(EISDIR);
  std::ifstream in(fileName_, std::ios::binary);
  if (!in) fail(errno != 0 ? errno : EACCES);
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) fail(errno != 0 ? errno : EIO);
  Parse(text.str());
}

TIniFile TIniFile::FromText(std::string_view text) {
  TIniFile f;
  f.Parse(text);
  return f;
}

void TIniFile::Parse(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  Section* current = nullptr;
  std::size_t i = 0;
  while (i < text.size()) {
    auto e = text.find('\n', i);
    if (e == std::string_view::npos) e = text.size();
    const std::string line = Trim(text.substr(i, e - i));
    i = e + 1;
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line[0] == '[') {
      const auto close = line.find(']');
      const std::string name = Trim(std::string_view(line).substr(
          1, close == std::string::npos ? std::string::npos : close - 1));
      // A section given twice is one section; the first value of a key wins.
      const auto [it, added] = bySection_.try_emplace(LowerCase(name), sections_.size());
      if (added) sections_.push_back(Section{name, {}, {}});
      current = &sections_[it->second];
      continue;
    }
    const auto eq = line.find('=');
    if (current == nullptr || eq == std::string::npos) continue;
    std::string key = Trim(std::string_view(line).substr(0, eq));
    if (key.empty()) continue;
    const auto [it, added] = current->byKey.try_emplace(LowerCase(key), current->values.size());
    if (added)
      current->values.emplace_back(std::move(key), Trim(std::string_view(line).substr(eq + 1)));
  }
}

const TIniFile::Section* TIniFile::FindSection(std::string_view section) const {
  const auto it = bySection_.find(LowerCase(section));
  return it == bySection_.end() ? nullptr : &sections_[it->second];
}

std::optional<std::string> TIniFile::Find(std::string_view section, std::string_view ident) const {
  const Section* s = FindSection(section);
  if (s == nullptr) return std::nullopt;
  const auto it = s->byKey.find(LowerCase(ident));
  if (it == s->byKey.end()) return std::nullopt;
  return s->values[it->second].second;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view ident,
                                 std::string_view def) const {
  auto v = Find(section, ident);
  return v ? std::move(*v) : std::string(def);
}

std::int64_t TIniFile::ReadInteger(std::string_view section, std::string_view ident,
                                   std::int64_t def) const {
  const auto v = Find(section, ident);
  return v ? StrToIntDef(*v, def) : def;
}

bool TIniFile::ReadBool(std::string_view section, std::string_view ident, bool def) const {
  return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

bool TIniFile::SectionExists(std::string_view section) const {
  return FindSection(section) != nullptr;
}

bool TIniFile::ValueExists(std::string_view section, std::string_view ident) const {
  return Find(section, ident).has_value();
}

std::vector<std::string> TIniFile::ReadSections() const {
  std::vector<std::string> out;
  out.reserve(sections_.size());
  for (const Section& s : sections_) out.push_back(s.name);
  return out;
}

std::vector<std::string> TIniFile::ReadSection(std::string_view section) const {
  std::vector<std::string> out;
  if (const Section* s = FindSection(section))
    for (const auto& kv : s->values) out.push_back(kv.first);
  return out;
}

}  // namespace rtl
