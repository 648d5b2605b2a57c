#include "IniFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "Secrets.h"
#include "SysUtils.h"

namespace rtl {

namespace {

// Settings files hold passwords: what was read of them is wiped as soon as it is parsed.
struct WipeOnExit {
  std::string& s;
  ~WipeOnExit() { WipeSecret(s); }
};

struct CloseOnExit {
  int fd;
  ~CloseOnExit() { ::close(fd); }
};

// Blanks (control characters and spaces) off both ends, as Trim, without a copy of the text.
std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

// Grows `values` by hand when it is full, so that no short value (kept inside its string) is
// left behind in the storage a reallocation frees.
void MakeRoom(std::vector<std::pair<std::string, std::string>>& values) {
  if (values.size() < values.capacity()) return;
  std::vector<std::pair<std::string, std::string>> bigger;
  bigger.reserve(values.empty() ? 8 : values.size() * 2);
  for (auto& kv : values) bigger.push_back(std::move(kv));
  for (auto& kv : values) WipeSecret(kv.second);
  values.swap(bigger);
}

}  // namespace

TIniFile::TIniFile(std::string fileName) : fileName_(std::move(fileName)) {
  std::error_code ec;
  if (!std::filesystem::exists(fileName_, ec) && !ec) return;
  const auto fail = [this](int err) {
    throw Exception("Cannot read the file \"" + fileName_ + "\": " + std::strerror(err));
  };
  if (std::filesystem::is_directory(fileName_, ec)) fail(EISDIR);
  // Read straight into one buffer of ours, so no stream keeps a copy of its own.
  const int fd = ::open(fileName_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) fail(errno != 0 ? errno : EACCES);
  const CloseOnExit closer{fd};
  struct stat st {};
  std::string text(
      ::fstat(fd, &st) == 0 && st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 4096, '\0');
  const WipeOnExit wiper{text};
  std::size_t used = 0;
  for (;;) {
    if (used == text.size()) {  // the file grew while read
      std::string bigger(text.size() * 2, '\0');
      std::memcpy(bigger.data(), text.data(), used);
      WipeSecret(text);
      text.swap(bigger);
    }
    const ssize_t n = ::read(fd, text.data() + used, text.size() - used);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail(errno);
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
  }
  Parse(std::string_view(text).substr(0, used));
}

TIniFile::~TIniFile() {
  WipeValues();
}

TIniFile& TIniFile::operator=(const TIniFile& other) {
  if (this != &other) *this = TIniFile(other);
  return *this;
}

TIniFile& TIniFile::operator=(TIniFile&& other) noexcept {
  if (this != &other) {
    WipeValues();
    fileName_ = std::move(other.fileName_);
    sections_ = std::move(other.sections_);
    bySection_ = std::move(other.bySection_);
  }
  return *this;
}

void TIniFile::WipeValues() {
  for (Section& s : sections_)
    for (auto& kv : s.values) WipeSecret(kv.second);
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
    const std::string_view line = Trimmed(text.substr(i, e - i));
    i = e + 1;
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line[0] == '[') {
      const auto close = line.find(']');
      const std::string name(Trimmed(
          line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1)));
      // A section given twice is one section; the first value of a key wins.
      const auto [it, added] = bySection_.try_emplace(LowerCase(name), sections_.size());
      if (added) sections_.push_back(Section{name, {}, {}});
      current = &sections_[it->second];
      continue;
    }
    const auto eq = line.find('=');
    if (current == nullptr || eq == std::string_view::npos) continue;
    std::string key(Trimmed(line.substr(0, eq)));
    if (key.empty()) continue;
    const auto [it, added] = current->byKey.try_emplace(LowerCase(key), current->values.size());
    if (added) {
      MakeRoom(current->values);
      current->values.emplace_back(std::move(key), std::string(Trimmed(line.substr(eq + 1))));
    }
  }
}

const TIniFile::Section* TIniFile::FindSection(std::string_view section) const {
  const auto it = bySection_.find(LowerCase(section));
  return it == bySection_.end() ? nullptr : &sections_[it->second];
}

const std::string* TIniFile::Lookup(std::string_view section, std::string_view ident) const {
  const Section* s = FindSection(section);
  if (s == nullptr) return nullptr;
  const auto it = s->byKey.find(LowerCase(ident));
  return it == s->byKey.end() ? nullptr : &s->values[it->second].second;
}

std::optional<std::string> TIniFile::Find(std::string_view section, std::string_view ident) const {
  if (const std::string* v = Lookup(section, ident)) return *v;
  return std::nullopt;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view ident,
                                 std::string_view def) const {
  auto v = Find(section, ident);
  return v ? std::move(*v) : std::string(def);
}

std::int64_t TIniFile::ReadInteger(std::string_view section, std::string_view ident,
                                   std::int64_t def) const {
  const std::string* v = Lookup(section, ident);
  return v ? StrToIntDef(*v, def) : def;
}

bool TIniFile::ReadBool(std::string_view section, std::string_view ident, bool def) const {
  return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

bool TIniFile::SectionExists(std::string_view section) const {
  return FindSection(section) != nullptr;
}

bool TIniFile::ValueExists(std::string_view section, std::string_view ident) const {
  return Lookup(section, ident) != nullptr;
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
