// The settings reader leaves no copy of a password in memory it gives back: every block freed
// while a setting is read and used is searched for the password. A program of its own, as it
// replaces the global allocation functions.
#include <gtest/gtest.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "rtl/IniFiles.h"
#include "rtl/Secrets.h"
#include "rtl/Settings.h"

namespace {

std::atomic<const char*> watched{nullptr};
std::atomic<int> leftBehind{0};

void Inspect(void* p) {
  const char* needle = watched.load();
  if (p == nullptr || needle == nullptr) return;
  if (memmem(p, malloc_usable_size(p), needle, std::strlen(needle)) != nullptr) ++leftBehind;
}

}  // namespace

void* operator new(std::size_t n) {
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  return operator new(n);
}
void operator delete(void* p) noexcept {
  Inspect(p);
  std::free(p);
}
void operator delete[](void* p) noexcept {
  operator delete(p);
}
void operator delete(void* p, std::size_t) noexcept {
  operator delete(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  operator delete(p);
}

namespace {

namespace fs = std::filesystem;

// Reads `key` from a settings file that holds `password` among many other keys (so the reader's
// tables grow while it reads), uses it and wipes it; how many freed blocks held the password.
int CopiesLeft(const std::string& password) {
  const fs::path file =
      fs::temp_directory_path() / ("rtl-wipe-" + std::to_string(getpid()) + ".ini");
  {
    std::ofstream out(file);
    out << "[settings]\n";
    for (int i = 0; i < 40; ++i) out << "key" << i << "=value " << i << "\n";
    out << "DB_PASSWORD = " << password << "\n";
    for (int i = 40; i < 80; ++i) out << "key" << i << "=value " << i << "\n";
  }
  leftBehind = 0;
  watched = password.c_str();
  {
    const rtl::TSettings settings(file.string());
    std::optional<std::string> v = settings.Get("db_password");
    EXPECT_TRUE(v && *v == password);
    if (v) rtl::WipeSecret(*v);
    const rtl::TIniFile again(file.string());
    EXPECT_TRUE(again.ValueExists("settings", "db_password"));
  }
  watched = nullptr;
  fs::remove(file);
  return leftBehind;
}

TEST(SettingsWipe, NoFreedBlockHoldsThePassword) {
  EXPECT_EQ(CopiesLeft("Lg-5ecret-of-thirty-two-letters"), 0);  // kept in a block of its own
  EXPECT_EQ(CopiesLeft("Sh0rt-pw"), 0);  // kept inside the string, in the reader's tables
}

TEST(SettingsWipe, WipeSecretClearsTheWholeBuffer) {
  std::string s(100, 'x');
  s.resize(10);
  const char* buffer = s.data();
  const std::size_t room = s.capacity();
  rtl::WipeSecret(s);
  EXPECT_TRUE(s.empty());
  for (std::size_t i = 0; i < room; ++i) ASSERT_EQ(buffer[i], '\0') << i;
}

}  // namespace
