// A reader of INI files: [sections] of key=value lines, names without regard to case.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace rtl {

// The whole file is read once, when the object is made; it is never written.
class TIniFile {
 public:
  // A missing file reads as an empty one; a file that exists but cannot be read raises Exception.
  explicit TIniFile(std::string fileName);
  static TIniFile FromText(std::string_view text);
  // The values are wiped when the object goes (a settings file holds passwords).
  ~TIniFile();
  TIniFile(const TIniFile&) = default;
  TIniFile(TIniFile&&) = default;
  TIniFile& operator=(const TIniFile& other);
  TIniFile& operator=(TIniFile&& other) noexcept;

  const std::string& FileName() const { return fileName_; }
  std::optional<std::string> Find(std::string_view section, std::string_view ident) const;
  std::string ReadString(std::string_view section, std::string_view ident,
                         std::string_view def) const;
  // Def when the value is missing or not a whole number.
  std::int64_t ReadInteger(std::string_view section, std::string_view ident,
                           std::int64_t def) const;
  // A whole number: not zero is true; def when missing or not a number.
  bool ReadBool(std::string_view section, std::string_view ident, bool def) const;
  bool SectionExists(std::string_view section) const;
  bool ValueExists(std::string_view section, std::string_view ident) const;
  std::vector<std::string> ReadSections() const;                         // in file order
  std::vector<std::string> ReadSection(std::string_view section) const;  // keys in file order

 private:
  struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> values;
    std::unordered_map<std::string, std::size_t> byKey;  // lower-case key -> index in values
  };
  TIniFile() = default;
  void Parse(std::string_view text);
  void WipeValues();
  const Section* FindSection(std::string_view section) const;
  const std::string* Lookup(std::string_view section, std::string_view ident) const;

  std::string fileName_;
  std::vector<Section> sections_;
  std::unordered_map<std::string, std::size_t> bySection_;  // lower-case name -> index
};

}  // namespace rtl
