// The library data module on its own: the connection it opens by itself before DBSync, and the
// grid translation file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "HostProtocol.h"
#include "TestDatabase.h"
#include "U_Datamodule_Library.h"
#include "U_Library.h"
#include "U_RotinasGerais.h"
#include "db/Fields.h"
#include "db/Query.h"
#include "vcl/Application.h"

namespace {

using erpdb::test::TempDir;

const erpdb::Credentials kLogin{"VORNA_APP", "login_secret_1", "role_secret_2"};

class DataModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    erpdb::Create(dir_.path(), {kLogin, true});
    setenv("VORNA_DATABASE_DIR", dir_.path().c_str(), 1);
    setenv("VORNA_DB_USER", kLogin.user.c_str(), 1);
    setenv("VORNA_DB_PASSWORD", kLogin.password.c_str(), 1);
    setenv("VORNA_ROLE_PASSWORD", kLogin.rolePassword.c_str(), 1);
  }
  void TearDown() override {
    for (const char* v :
         {"VORNA_DATABASE_DIR", "VORNA_DB_USER", "VORNA_DB_PASSWORD", "VORNA_ROLE_PASSWORD"})
      unsetenv(v);
  }
  TempDir dir_;
};

// "DEFAULT COMPANY" as the connection's parameters hold it, and the company set after connect.
TEST_F(DataModuleTest, OwnConnectSetsRoleNlsAndDefaultCompany) {
  const struct {
    const char* value;
    double empresa;
  } cases[] = {{"", 1}, {"abc", 1}, {"3", 3}, {"2,0", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("DEFAULT COMPANY=") + c.value);
    frame::TDataModule_Library dm(nullptr);
    EXPECT_EQ(dm.Database1->DatabaseName(), "Data_Base");
    EXPECT_FALSE(dm.Database1->Connected());
    dm.Database1->SetParam("DEFAULT COMPANY", c.value);
    EXPECT_EQ(frame::EmpresaAtual().ToDouble(), c.empresa);
    EXPECT_FALSE(dm.Database1->HandleShared());
    // The role and the NLS settings of the session: a table of the role and a Brazilian number.
    bde::TQuery q(nullptr);
    q.SetDatabaseName("Data_Base");
    q.SQL().Add("SELECT TO_CHAR(1.5) N FROM DUAL");
    q.Open();
    EXPECT_EQ(q.FieldByName("N")->AsString(), "1,5");
  }
}

TEST_F(DataModuleTest, StoredParametersTakeTheLoginFromTheSettings) {
  frame::TDataModule_Library dm(nullptr);
  const rtl::TStringList& p = dm.Database1->Params();
  EXPECT_EQ(p.Count(), 21);
  EXPECT_EQ(p.Values("SERVER NAME"), dir_.path());
  EXPECT_EQ(p.Values("USER NAME"), kLogin.user);
  EXPECT_EQ(p.Values("SQLPASSTHRU MODE"), "SHARED AUTOCOMMIT");
  EXPECT_EQ(p.Values("DEFAULT COMPANY"), "1");
  EXPECT_EQ(dm.siLangDispatcher_Main->ActiveLanguage(), 1);
  EXPECT_EQ(dm.siLangDispatcher_Main->LangNames(),
            (std::vector<std::string>{"Portuguese", "Spanish", "English"}));
}

// The rule of erp-sql and erp-host: any printable password works, as it is bound; an empty one
// or one with control characters is refused as a setting, and never shown.
TEST_F(DataModuleTest, RolePasswordOfAnyPrintableCharactersOpensOthersAreRefusedUnshown) {
  const std::string printable = "r\xc3\xb4le' OR 'x\" -- $1 ;";
  {
    TempDir other;
    erpdb::Create(other.path(), {{kLogin.user, kLogin.password, printable}, false});
    setenv("VORNA_DATABASE_DIR", other.path().c_str(), 1);
    setenv("VORNA_ROLE_PASSWORD", printable.c_str(), 1);
    frame::TDataModule_Library dm(nullptr);
    EXPECT_NO_THROW(dm.Database1->Open());
    bde::TQuery q(nullptr);
    q.SetDatabaseName("Data_Base");
    q.SQL().Add("SELECT COUNT(*) N FROM VORNA.CONFIG_VORNA");
    q.Open();
    EXPECT_EQ(q.FieldByName("N")->AsInteger(), 1);
  }
  setenv("VORNA_DATABASE_DIR", dir_.path().c_str(), 1);
  for (const char* bad : {"role\tsecret", "role\x7f", "role\rsecret"}) {
    SCOPED_TRACE(bad);
    setenv("VORNA_ROLE_PASSWORD", bad, 1);
    frame::TDataModule_Library dm(nullptr);
    try {
      dm.Database1->Open();
      ADD_FAILURE() << "the connect did not fail";
    } catch (const std::exception& e) {
      const std::string m = e.what();
      EXPECT_NE(m.find("ROLE_PASSWORD"), std::string::npos) << m;
      EXPECT_EQ(m.find(bad), std::string::npos) << m;
    }
  }
  setenv("VORNA_ROLE_PASSWORD", "wrong_password", 1);
  frame::TDataModule_Library dm(nullptr);
  try {
    dm.Database1->Open();
    ADD_FAILURE() << "a wrong role password was taken";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()).find("wrong_password"), std::string::npos) << e.what();
  }
}

// The create step loads "traducaodevexpress.ini" from the host's folder (here the test hook's)
// and activates language index 1, clamped to what the file holds.
TEST(LocalizerFileTest, CreateStepLoadsTheFileAndSelectsLanguageOneClamped) {
  TempDir dir;
  setenv("VORNA_HOST_DIR", dir.path().c_str(), 1);
  const std::string path = dir.path() + "/traducaodevexpress.ini";
  {
    frame::TDataModule_Library dm(nullptr);
    EXPECT_FALSE(dm.cxLocalizer->Active()) << "no file: the built-in texts stay";
    EXPECT_EQ(dm.cxLocalizer->Translate("sdxGridNoDataInfoText", "<No data>"), "<No data>");
    EXPECT_EQ(dm.Main_StyleRepository->StyleCount(), 23);
    EXPECT_EQ(dm.Main_StyleRepository->StyleSheetCount(), 2);
  }
  const struct {
    const char* text;
    int index;
    const char* shown;
  } cases[] = {
      {"[1046]\nsdxGridNoDataInfoText=<Sem dados>\n", 0, "<Sem dados>"},
      {"[1046]\nsdxGridNoDataInfoText=<Sem dados>\n[1034]\nsdxGridNoDataInfoText=<Sin datos>\n", 1,
       "<Sin datos>"},
      {"[1046]\nA=a\n[1034]\nsdxGridNoDataInfoText=<Sin datos>\n[1033]\nA=c\n", 1, "<Sin datos>"},
      {"", -1, "<No data>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::ofstream(path) << c.text;
    frame::TDataModule_Library dm(nullptr);
    EXPECT_EQ(dm.cxLocalizer->FileName(), path);
    EXPECT_TRUE(dm.cxLocalizer->Active());
    EXPECT_EQ(dm.cxLocalizer->LanguageIndex(), c.index);
    EXPECT_EQ(dm.cxLocalizer->Translate("sdxGridNoDataInfoText", "<No data>"), c.shown);
  }
  // A file that is there but cannot be read: the create step fails and says which file.
  std::filesystem::remove(path);
  std::filesystem::create_directory(path);
  try {
    frame::TDataModule_Library dm(nullptr);
    ADD_FAILURE() << "the module was created";
  } catch (const rtl::Exception& e) {
    EXPECT_NE(e.Message().find("traducaodevexpress.ini"), std::string::npos) << e.Message();
  }
  unsetenv("VORNA_HOST_DIR");
}

std::vector<std::string> unitLog;

// Load runs the units in order, then LibInit; a failing unit leaves a message and no plug-in.
TEST(LibraryLoadTest, UnitsRunInOrderAndAFailureLeavesAMessage) {
  static const rtl::UnitEntry good[] = {
      {"A", [] { unitLog.push_back("init A"); }, [] { unitLog.push_back("final A"); }},
      {"B", [] { unitLog.push_back("init B"); }, [] { unitLog.push_back("final B"); }},
  };
  unitLog.clear();
  frame::LibraryLoad(good);
  ASSERT_TRUE(frame::LibraryLoaded());
  EXPECT_EQ(std::getenv(hostproto::kPluginError), nullptr);
  ASSERT_NE(frame::F_Erro, nullptr);
  EXPECT_EQ(frame::F_Erro->Owner(), &vcl::Application());
  EXPECT_EQ(frame::DataModule_Library->Owner(), &vcl::Application());
  EXPECT_EQ(rtl::FormatSettings().ShortDateFormat, "dd/mm/yyyy");
  frame::ExportBarrier("LibExit", "exit", [] { frame::LibExit(); });
  EXPECT_EQ(frame::F_Erro, nullptr);
  EXPECT_NE(frame::F_PesquisaGlobal5Report, nullptr);
  frame::LibraryUnload(good);
  EXPECT_FALSE(vcl::ApplicationExists());
  EXPECT_EQ(unitLog, (std::vector<std::string>{"init A", "init B", "final B", "final A"}));

  static const rtl::UnitEntry bad[] = {
      {"A", [] { unitLog.push_back("init A"); }, [] { unitLog.push_back("final A"); }},
      {"Quebrada", [] { throw rtl::Exception("registro duplicado"); }, nullptr},
  };
  unitLog.clear();
  frame::LibraryLoad(bad);
  EXPECT_FALSE(frame::LibraryLoaded());
  const char* message = std::getenv(hostproto::kPluginError);
  ASSERT_NE(message, nullptr);
  EXPECT_NE(std::string(message).find("registro duplicado"), std::string::npos) << message;
  EXPECT_EQ(unitLog, (std::vector<std::string>{"init A", "final A"}));
  // The exports of a plug-in that did not start do nothing but say so.
  bool ran = false;
  frame::ExportBarrier("DBSync", "dbsync", [&] { ran = true; });
  EXPECT_FALSE(ran);
  EXPECT_NE(std::string(std::getenv(hostproto::kPluginError)).find("did not start"),
            std::string::npos);
  unsetenv(hostproto::kPluginError);
}

}  // namespace
