// ConsisteIE: what reaches the checker, its result, the failures, and that the checker is loaded
// only from the folder it names and freed after every call.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "TempDir.h"
#include "U_RotinasGeraisIE.h"
#include "rtl/SysUtils.h"

namespace {

namespace fs = std::filesystem;

const std::string kNaoCarregada = "DllInscE32.Dll Checagem Inscrição Estadual não carregada";
const std::string kSemEntrada =
    "Entrada ConsisteInscricaoEstadual não encontrada em DllInscE32.Dll";

class ConsisteIETest : public ::testing::Test {
 protected:
  void SetUp() override { setenv("VORNA_IE_RECORD", record_.c_str(), 1); }
  void TearDown() override {
    frame::SetCheckerFolderForTests("");
    unsetenv("VORNA_PLUGIN_DIR");
    unsetenv("VORNA_IE_RECORD");
  }
  static void Folder(const std::string& dir) { frame::SetCheckerFolderForTests(dir); }
  // What the recording checker was given, one call a line.
  std::string Recorded() const {
    std::ifstream in(record_, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static bool Mapped(const std::string& dir) {
    void* h = dlopen((dir + "/libDllInscE32.so").c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (h) dlclose(h);
    return h != nullptr;
  }
  static std::string Erro(const std::string& ie, const std::string& uf) {
    try {
      frame::ConsisteIE(ie, uf);
    } catch (const rtl::Exception& e) {
      return e.Message();
    }
    return "";
  }

  vorna::test::TempDir tmp_;
  vorna::test::TempDir empty_;
  std::string record_ = tmp_.path() + "/record";
};

TEST_F(ConsisteIETest, IsentoNeedsNoLibrary) {
  Folder(empty_.path());
  EXPECT_EQ(frame::ConsisteIE("ISENTO", "SP"), 0);
  EXPECT_EQ(frame::ConsisteIE("ISENTO", ""), 0);
  EXPECT_EQ(Erro("ISENTO ", "SP"), kNaoCarregada);
}

TEST_F(ConsisteIETest, TheCheckerGetsTheTextWithoutDotsAndItsResultComesBack) {
  Folder(VORNA_IE_RECORDER_DIR);
  EXPECT_EQ(frame::ConsisteIE("isento", "SP"), 7);
  EXPECT_FALSE(Mapped(VORNA_IE_RECORDER_DIR));
  EXPECT_EQ(frame::ConsisteIE("12.345.678/9-0", "MS"), 7);
  EXPECT_FALSE(Mapped(VORNA_IE_RECORDER_DIR));
  // Texts in the ANSI code page: "ç" and "€" have a byte there; a CJK character becomes "?".
  EXPECT_EQ(frame::ConsisteIE("ç€中", "SÃ"), 7);
  EXPECT_EQ(Recorded(),
            "isento|SP\n"
            "12345678/9-0|MS\n"
            "\xE7\x80?|S\xC3\n");
}

TEST_F(ConsisteIETest, FailuresSayWhatFailedAndLeaveNothingLoaded) {
  Folder(empty_.path());
  EXPECT_EQ(Erro("110042490114", "SP"), kNaoCarregada);
  Folder(VORNA_IE_NOENTRY_DIR);
  EXPECT_EQ(Erro("110042490114", "SP"), kSemEntrada);
  EXPECT_FALSE(Mapped(VORNA_IE_NOENTRY_DIR));
}

// A library planted in the working directory, or a folder given as a relative path, is never
// loaded.
TEST_F(ConsisteIETest, OnlyTheNamedFolderIsSearched) {
  const fs::path before = fs::current_path();
  fs::current_path(VORNA_IE_RECORDER_DIR);
  Folder(empty_.path());
  EXPECT_EQ(Erro("1", "SP"), kNaoCarregada);
  Folder(".");
  EXPECT_EQ(Erro("1", "SP"), kNaoCarregada);
  fs::current_path(before);
  EXPECT_EQ(Recorded(), "");
}

// Unless a test names a folder, the checker is the one in the folder of the library that carries
// ConsisteIE; no variable in the environment moves it.
TEST_F(ConsisteIETest, ThePluginsOwnFolder) {
  setenv("VORNA_PLUGIN_DIR", VORNA_IE_NOENTRY_DIR, 1);
  struct Close {
    void operator()(void* h) const { dlclose(h); }
  };
  std::unique_ptr<void, Close> plugin(dlopen(VORNA_IE_PLUGIN, RTLD_NOW | RTLD_LOCAL));
  ASSERT_TRUE(plugin) << dlerror();
  auto call =
      reinterpret_cast<int (*)(const char*, const char*)>(dlsym(plugin.get(), "PluginConsisteIE"));
  ASSERT_TRUE(call);
  EXPECT_EQ(call("28.345.671-0", "MS"), 7);
  unsetenv("VORNA_PLUGIN_DIR");
  EXPECT_EQ(Recorded(), "28345671-0|MS\n");
  EXPECT_FALSE(Mapped(VORNA_IE_RECORDER_DIR));
}

TEST_F(ConsisteIETest, TheRealChecker) {
  Folder(VORNA_IE_CHECKER_DIR);
  EXPECT_EQ(frame::ConsisteIE("110.042.490.114", "SP"), 0);
  EXPECT_EQ(frame::ConsisteIE("110.042.490.115", "SP"), 1);
  EXPECT_EQ(frame::ConsisteIE("isento", "SP"), 1);
  EXPECT_EQ(frame::ConsisteIE("283.456.710", "ms"), 1);
  EXPECT_FALSE(Mapped(VORNA_IE_CHECKER_DIR));
}

}  // namespace
