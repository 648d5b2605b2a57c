#include "rtl/Installation.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "TempDir.h"
#include "rtl/SysUtils.h"

namespace {

namespace fs = std::filesystem;
using vorna::test::TempDir;

// The variables the lookup reads, put back as they were after each test.
class InstallationTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* v : kVariables) {
      const char* value = std::getenv(v);
      saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
      ::unsetenv(v);
    }
  }
  void TearDown() override {
    for (std::size_t i = 0; i < std::size(kVariables); ++i) {
      if (saved_[i])
        ::setenv(kVariables[i], saved_[i]->c_str(), 1);
      else
        ::unsetenv(kVariables[i]);
    }
  }
  static void Set(const char* name, const char* value) {
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  // A program folder "DIR/prefix/bin", under a CMake build folder or not.
  static std::string Program(const TempDir& dir, bool buildTree) {
    const fs::path bin = fs::path(dir.path()) / "prefix" / "bin";
    fs::create_directories(bin);
    if (buildTree) std::ofstream(fs::path(dir.path()) / "CMakeCache.txt") << "# build\n";
    return bin.string();
  }
  std::string Write(const std::string& name, const std::string& text, fs::perms mode) {
    const fs::path p = fs::path(tmp_.path()) / name;
    std::ofstream(p) << text;
    fs::permissions(p, mode, fs::perm_options::replace);
    return p.string();
  }

  static constexpr const char* kVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                                               "VORNA_RTL_ORDER"};
  TempDir tmp_;
  std::vector<std::optional<std::string>> saved_;
};

TEST_F(InstallationTest, SettingsFilesFollowWhereTheProgramRuns) {
  struct Case {
    const char* name;
    bool buildTree;
    const char* xdgConfigHome;
    const char* home;
    std::vector<std::string> files;  // "BIN" stands for the program's folder
  };
  const Case cases[] = {
      {"build tree: beside the binary only", true, "/x/config", "/home/u", {"BIN/vorna.ini"}},
      {"installed: XDG_CONFIG_HOME, then /etc",
       false,
       "/x/config",
       "/home/u",
       {"/x/config/vorna/vorna.ini", "/etc/vorna/vorna.ini"}},
      {"installed: ~/.config without XDG_CONFIG_HOME",
       false,
       nullptr,
       "/home/u",
       {"/home/u/.config/vorna/vorna.ini", "/etc/vorna/vorna.ini"}},
      {"installed: a relative XDG_CONFIG_HOME is ignored",
       false,
       "config",
       "/home/u",
       {"/home/u/.config/vorna/vorna.ini", "/etc/vorna/vorna.ini"}},
      {"installed: no home at all", false, nullptr, nullptr, {"/etc/vorna/vorna.ini"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TempDir dir;
    const std::string bin = Program(dir, c.buildTree);
    Set("XDG_CONFIG_HOME", c.xdgConfigHome);
    Set("HOME", c.home);
    std::vector<std::string> got;
    for (const rtl::TSettingsFile& f : rtl::SettingsFiles(bin))
      got.push_back(rtl::StringReplaceAll(f.path, bin, "BIN") + (f.system ? " (system)" : ""));
    std::vector<std::string> want = c.files;
    if (!c.buildTree) want.back() += " (system)";
    EXPECT_EQ(got, want);
    EXPECT_EQ(rtl::IsBuildTree(bin), c.buildTree);
  }
}

TEST_F(InstallationTest, DataAndLibraryFoldersFollowWhereTheProgramRuns) {
  const std::string built = Program(tmp_, true);
  const fs::path prefix = fs::path(built).parent_path();
  EXPECT_EQ(rtl::DefaultDataDirectory(built), (prefix / "var" / "erpdb").string());
  EXPECT_EQ(rtl::LibraryDirectory(built), (prefix / "lib").string());
  fs::remove(fs::path(tmp_.path()) / "CMakeCache.txt");
  ::setenv("HOME", "/home/u", 1);
  EXPECT_EQ(rtl::DefaultDataDirectory(built), "/home/u/.local/share/vorna");
  ::setenv("XDG_DATA_HOME", "/x/data", 1);
  EXPECT_EQ(rtl::DefaultDataDirectory(built), "/x/data/vorna");
  ::unsetenv("XDG_DATA_HOME");
  ::unsetenv("HOME");
  EXPECT_EQ(rtl::DefaultDataDirectory(built), "");
  const std::string lib = rtl::LibraryDirectory(built);
  EXPECT_EQ(lib.rfind((prefix / "lib").string() + "/", 0), 0u) << lib;
  EXPECT_EQ(fs::path(lib).filename(), "vorna") << lib;
}

// Each setting is taken from the first place that has it: the environment, the user's file,
// the system's file.
TEST_F(InstallationTest, SettingsAreReadInOrder) {
  struct Case {
    const char* name;
    const char* env;     // VORNA_RTL_ORDER, nullptr: unset
    const char* user;    // the user's file's value, nullptr: no key
    const char* system;  // the system file's value
    std::optional<std::string> value;
    std::string origin;  // what Origin says, "USER" and "SYSTEM" standing for the paths
  };
  const Case cases[] = {
      {"the environment first", "env", "user", "system", "env",
       "VORNA_RTL_ORDER in the environment"},
      {"set but empty in the environment", "", "user", "system", "",
       "VORNA_RTL_ORDER in the environment"},
      {"then the user's file", nullptr, "user", "system", "user",
       "rtl_order in [settings] of USER"},
      {"an empty value in the user's file", nullptr, "", "system", "",
       "rtl_order in [settings] of USER"},
      {"then the system's", nullptr, nullptr, "system", "system",
       "rtl_order in [settings] of SYSTEM"},
      {"missing everywhere", nullptr, nullptr, nullptr, std::nullopt, ""},
  };
  const auto text = [](const char* value) {
    return std::string("[settings]\nother=1\n") +
           (value ? std::string("rtl_order=") + value + "\n" : "");
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string user = Write("user.ini", text(c.user), fs::perms::owner_read);
    const std::string system = Write("system.ini", text(c.system), fs::perms::owner_read);
    Set("VORNA_RTL_ORDER", c.env);
    const rtl::TSettings s = rtl::ReadSettings({{user}, {system, true}});
    EXPECT_EQ(s.Get("RTL_ORDER"), c.value);
    std::string origin = rtl::StringReplaceAll(s.Origin("rtl_order"), user, "USER");
    EXPECT_EQ(rtl::StringReplaceAll(origin, system, "SYSTEM"), c.origin);
    fs::remove(user);
    fs::remove(system);
  }
  // A missing file is skipped.
  const rtl::TSettings none = rtl::ReadSettings({{tmp_.path() + "/none.ini"}});
  EXPECT_FALSE(none.Get("rtl_order").has_value());
}

TEST(SettingsSecrets, PasswordsAndKeysAreSecrets) {
  for (const char* secret : {"DB_PASSWORD", "role_password", "FISCAL_WS_PASSWORD", "cipher_key"})
    EXPECT_TRUE(rtl::IsSecretSetting(secret)) << secret;
  for (const char* plain : {"DB_USER", "DATABASE_DIR", "FISCAL_WS_TIMEOUT", "SOAP_NS_ARRAYS",
                            "PASSWORD_HINT_SHOWN", "KEYBOARD"})
    EXPECT_FALSE(rtl::IsSecretSetting(plain)) << plain;
}

TEST(SettingsSecrets, WhoMayReadAFileThatHoldsASecret) {
  constexpr gid_t kVorna = 1234, kOther = 1000;
  struct Case {
    bool system;
    uid_t owner;
    gid_t group;
    mode_t mode;
    std::optional<gid_t> vornaGroup;
    bool refused;
  };
  const Case cases[] = {
      // A user's file: its owner's alone.
      {false, 1000, kOther, 0600, kVorna, false},
      {false, 1000, kOther, 0400, kVorna, false},
      {false, 1000, kOther, 0620, kVorna, false},  // others may write it, not read it
      {false, 1000, kOther, 0640, kVorna, true},
      {false, 1000, kOther, 0604, kVorna, true},
      {false, 1000, kVorna, 0640, kVorna, true},  // the group vorna counts for /etc only
      // The system's: root's, readable by the group root or vorna at most.
      {true, 0, 0, 0600, kVorna, false},
      {true, 0, 0, 0640, kVorna, false},
      {true, 0, kVorna, 0640, kVorna, false},
      {true, 0, kOther, 0600, kVorna, false},
      {true, 0, kOther, 0640, kVorna, true},
      {true, 0, kVorna, 0640, std::nullopt, true},  // no group of that name on this machine
      {true, 0, kVorna, 0644, kVorna, true},
      {true, 1000, kOther, 0600, kVorna, true},  // its owner is not root
  };
  for (const Case& c : cases) {
    const std::string path = c.system ? "/etc/vorna/vorna.ini" : "/home/u/.config/vorna/vorna.ini";
    const std::string why =
        rtl::SettingsFileRefusal({path, c.system}, {c.owner, c.group, c.mode}, c.vornaGroup);
    SCOPED_TRACE(path + " " + std::to_string(c.owner) + ":" + std::to_string(c.group) + " " +
                 std::to_string(c.mode));
    EXPECT_EQ(!why.empty(), c.refused) << why;
    if (c.refused) {
      EXPECT_NE(why.find(path), std::string::npos) << why;
    }
  }
}

TEST_F(InstallationTest, AFileOthersMayReadIsRefusedOnlyWhenItHoldsASecret) {
  const std::string open = Write("open.ini", "[settings]\nDB_PASSWORD=pw-in-file-9\n",
                                 fs::perms::owner_read | fs::perms::owner_write |
                                     fs::perms::group_read | fs::perms::others_read);
  try {
    rtl::ReadSettings({{open}});
    ADD_FAILURE() << "a password readable by all was read";
  } catch (const rtl::Exception& e) {
    const std::string m = e.Message();
    EXPECT_NE(m.find(open), std::string::npos) << m;
    EXPECT_NE(m.find("mode 0644"), std::string::npos) << m;
    EXPECT_NE(m.find("chmod 600"), std::string::npos) << m;
    EXPECT_EQ(m.find("pw-in-file-9"), std::string::npos) << m;
  }
  const std::string plain = Write("plain.ini", "[settings]\nDB_USER=VORNA_APP\n",
                                  fs::perms::owner_read | fs::perms::others_read);
  EXPECT_EQ(rtl::ReadSettings({{plain}}).Get("DB_USER"), "VORNA_APP");
  const std::string own = Write("own.ini", "[settings]\nDB_PASSWORD=pw\n", fs::perms::owner_read);
  EXPECT_EQ(rtl::ReadSettings({{own}}).Get("db_password"), "pw");
  // A secret in another section is not a setting.
  const std::string other = Write("other.ini", "[grids]\nDB_PASSWORD=x\n",
                                  fs::perms::owner_read | fs::perms::others_read);
  EXPECT_FALSE(rtl::ReadSettings({{other}}).Get("db_password").has_value());
}

TEST_F(InstallationTest, AFileThatCannotBeReadIsNamed) {
  const std::string folder = tmp_.path() + "/vorna.ini";
  fs::create_directory(folder);
  try {
    rtl::ReadSettings({{folder}});
    ADD_FAILURE() << "a folder was read as settings";
  } catch (const rtl::Exception& e) {
    EXPECT_NE(e.Message().find(folder), std::string::npos) << e.Message();
  }
}

}  // namespace
