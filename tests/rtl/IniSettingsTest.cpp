/*
 * Tests TIniFile, which treats section and key names without regard to case and accepts CRLF and
 * LF line ends together. With duplicate keys the first value wins, and a repeated section adds to
 * the first one. It also tests TSettings, which looks in the environment first and then in the
 * [settings] section. TempFile gives each test its own file, named by process id and a counter and
 * deleted in its destructor.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "rtl/IniFiles.h"
#include "rtl/Settings.h"
#include "rtl/SysUtils.h"

namespace {

namespace fs = std::filesystem;

// A file of the test's own, removed at the end.
class TempFile {
 public:
  // Binary mode writes the \r\n line ends exactly as given.
  explicit TempFile(const std::string& text)
      : path_(fs::temp_directory_path() /
              ("rtl-ini-" + std::to_string(::getpid()) + "-" + std::to_string(++count_) + ".ini")) {
    std::ofstream(path_, std::ios::binary) << text;
  }
  // The error_code overload keeps the destructor from throwing if the file is already gone.
  ~TempFile() {
    std::error_code ec;
    fs::remove(path_, ec);
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  std::string path() const { return path_.string(); }

 private:
  static inline int count_ = 0;
  fs::path path_;
};

// Spaces around "=" must be trimmed, the duplicate key differs only in case, and [languages]
// appears twice so the second part merges into [Languages].
constexpr const char* kLanguages =
    "\xEF\xBB\xBF; languages of the grids\r\n"
    "[Languages]\r\n"
    "Count = 2\r\n"
    "Lang0=English\r\n"
    "LANG1 = Português (Brasil)\r\n"
    "\r\n"
    "[1046]\n"
    "cxSFilterBoxAllCaption=(Todos)\n"
    "cxsfilterboxallcaption=second value is ignored\n"
    "[languages]\n"
    "Active=1\n";

// A value that is not a number ("English") gives the default. Sections and keys are listed in
// first-seen order with their first spelling, and the ignored duplicate key does not appear.
TEST(TIniFile, ReadsSectionsAndKeysWithoutRegardToCase) {
  const TempFile file(kLanguages);
  const rtl::TIniFile ini(file.path());
  EXPECT_EQ(ini.ReadString("LANGUAGES", "lang1", ""), "Português (Brasil)");
  EXPECT_EQ(ini.ReadInteger("languages", "COUNT", 0), 2);
  EXPECT_EQ(ini.ReadString("1046", "CXSFILTERBOXALLCAPTION", ""), "(Todos)");
  EXPECT_TRUE(ini.ReadBool("Languages", "Active", false));  // a repeated section adds to the first
  EXPECT_EQ(ini.ReadString("Languages", "missing", "def"), "def");
  EXPECT_EQ(ini.ReadInteger("Languages", "Lang0", -1), -1);
  EXPECT_FALSE(ini.Find("nowhere", "x").has_value());
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Languages", "1046"}));
  EXPECT_EQ(ini.ReadSection("languages"),
            (std::vector<std::string>{"Count", "Lang0", "LANG1", "Active"}));
}

// A directory path cannot be read as a file, so it throws rtl::Exception, while a missing file
// reads as empty.
TEST(TIniFile, AMissingFileIsEmptyAnUnreadableOneIsAnError) {
  const rtl::TIniFile missing("/nonexistent/dir/traducaodevexpress.ini");
  EXPECT_TRUE(missing.ReadSections().empty());
  EXPECT_THROW(rtl::TIniFile(fs::temp_directory_path().string()), rtl::Exception);
}

// Unsetting in TearDown keeps a variable from a failed test from leaking into later tests.
class SettingsTest : public testing::Test {
 protected:
  void TearDown() override {
    ::unsetenv("VORNA_RTL_TEST_PASSWORD");
    ::unsetenv("VORNA_RTL_TEST_URL");
  }
};

// The environment is read on every Get rather than at construction: after the variable is removed,
// the same object returns the ini value. Key lookup ignores case.
TEST_F(SettingsTest, EnvironmentComesBeforeTheIniFile) {
  const TempFile file(
      "[settings]\nrtl_test_password = from-ini\nrtl_test_url=http://ini\n[other]\nx=1\n");
  ::setenv("VORNA_RTL_TEST_PASSWORD", "from-env", 1);
  const rtl::TSettings settings(file.path());
  EXPECT_EQ(settings.Get("rtl_test_password"), "from-env");
  EXPECT_EQ(settings.Get("RTL_TEST_URL"), "http://ini");
  EXPECT_FALSE(settings.Get("x").has_value());  // only [settings] counts
  EXPECT_FALSE(settings.Get("rtl_test_missing").has_value());
  ::unsetenv("VORNA_RTL_TEST_PASSWORD");
  EXPECT_EQ(settings.Get("rtl_test_password"), "from-ini");
}

TEST_F(SettingsTest, WithoutAFileOnlyTheEnvironment) {
  const rtl::TSettings settings;
  EXPECT_FALSE(settings.Get("rtl_test_url").has_value());
  ::setenv("VORNA_RTL_TEST_URL", "", 1);  // set but empty is still set
  EXPECT_EQ(settings.Get("rtl_test_url"), "");
  // The environment name is the key in upper case with '.' turned into '_' and a prefix added.
  EXPECT_EQ(rtl::TSettings::EnvironmentName("cipher.key"), "VORNA_CIPHER_KEY");
  const rtl::TSettings noFile("/nonexistent/vorna.ini");
  EXPECT_FALSE(noFile.Get("rtl_test_password").has_value());
}

}  // namespace
