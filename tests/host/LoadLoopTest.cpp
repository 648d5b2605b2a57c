// The plug-ins loaded as erp-host loads them: dlopen, DBSync with the host's connection, a
// screen, LibExit, dlclose; repeated, and both plug-ins side by side in one process.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "HostProtocol.h"
#include "TestDatabase.h"

namespace {

using erpdb::test::TempDir;

const erpdb::Credentials kLogin{"VORNA_APP", "login_secret_1", "role_secret_2"};

struct Plugin {
  explicit Plugin(const char* path) : handle(dlopen(path, RTLD_NOW | RTLD_LOCAL)) {}
  ~Plugin() { Close(); }
  void Close() {
    if (handle) dlclose(handle);
    handle = nullptr;
  }
  template <class F>
  F Get(const char* name) const {
    return reinterpret_cast<F>(dlsym(handle, name));
  }
  void* handle;
};

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "(unset)";
}

class PluginLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    erpdb::Create(dir_.path(), {kLogin, true});
    host_ = erpdb::Connect(dir_.path(), kLogin.user, kLogin.password);
    erpdb::StartSession(*host_, kLogin.rolePassword);
  }
  void TearDown() override { unsetenv(hostproto::kHostScriptVariable); }
  void LoadLoop(const char* path, const char* screenExport, const std::string& script);
  std::string WriteScript(const std::string& text, const std::string& name = "test.script") {
    const std::string path = dir_.path() + "/" + name;
    std::ofstream(path) << text;
    return path;
  }
  void SessionRow(const std::string& name, const std::string& value) {
    const ora::Value p[] = {ora::Value::text("*BDE*" + name), ora::Value::text(value)};
    host_->execute("INSERT INTO VORNA.VORNA_SESSION (NAME, C_VALUE, N_VALUE) VALUES (:1, :2, 1)",
                   p);
  }
  TempDir dir_;
  std::shared_ptr<ora::Connection> host_;
};

// Rounds of what erp-host does, each answering the script; the host's session keeps its company
// throughout. Fifty rounds show what runs out over many loads (handles, thread-local blocks); the
// sanitizer build, whose leak check sees a leak after one, runs ten.
void PluginLoadTest::LoadLoop(const char* path, const char* screenExport,
                              const std::string& script) {
  setenv(hostproto::kHostScriptVariable, WriteScript(script).c_str(), 1);
  const ora::Value one[] = {ora::Value::integer(1)};
  host_->execute("BEGIN VORNA.PKG_VORNA.SET_EMPRESA(:1); END;", one);
  for (int i = 0; i < VORNA_LOAD_ROUNDS; ++i) {
    SCOPED_TRACE("round " + std::to_string(i + 1));
    unsetenv(hostproto::kHostScriptResult);
    Plugin p(path);
    ASSERT_NE(p.handle, nullptr) << dlerror();
    ASSERT_EQ(Env(hostproto::kPluginError), "(unset)");
    p.Get<hostproto::TDBSyncExport>("DBSync")(nullptr, host_.get(), nullptr);
    p.Get<hostproto::TScreenExport>(screenExport)(nullptr, 0x101);  // only the low byte counts
    p.Get<hostproto::TLibExitExport>("LibExit")();
    ASSERT_EQ(Env(hostproto::kPluginError), "(unset)");
    p.Close();
    ASSERT_EQ(Env(hostproto::kHostScriptResult), "ok");
    EXPECT_EQ(host_->scalar("SELECT VORNA.PKG_VORNA.GET_EMPRESA FROM DUAL").asInteger(), 1);
  }
}

TEST_F(PluginLoadTest, LoadSyncScreenExitUnloadManyTimes) {
  LoadLoop(GALDERA_PATH, "ex_empresa",
           "wait-form F_Empresa\nexpect-rows F_Empresa.Q_Empresa 4\nclose F_Empresa\n");
}

// Each round builds Tovrine's thirteen maps afresh and frees them at unload (the sanitizer
// build's leak check sees any entry left behind).
TEST_F(PluginLoadTest, TovrineLoadsAndUnloadsManyTimes) {
  LoadLoop(TOVRINE_PATH, "Ex_F_ParametrosTracebeef",
           "at load\nexpect-call Mapa.Count MapaBoletoConvenio = 15\n"
           "expect-call Mapa.Count MapaLoteAbate = 36\nexpect-call Mapa.Count MapaLadoCarcaca = 4\n"
           "wait-form *\nclose *\n");
}

TEST_F(PluginLoadTest, OnlyTheThreeExportsAreVisible) {
  Plugin galdera(GALDERA_PATH), tovrine(TOVRINE_PATH);
  ASSERT_NE(galdera.handle, nullptr) << dlerror();
  ASSERT_NE(tovrine.handle, nullptr) << dlerror();
  for (const Plugin* p : {&galdera, &tovrine}) {
    EXPECT_NE(p->Get<void*>("DBSync"), nullptr);
    EXPECT_NE(p->Get<void*>("LibExit"), nullptr);
    for (const char* hidden : {"_ZN5frame6F_ErroE", "_ZN5frame18DataModule_LibraryE",
                               "_ZN5frame7LibInitEv", "_ZN3vcl11ApplicationEv"})
      EXPECT_EQ(p->Get<void*>(hidden), nullptr) << hidden;
  }
  EXPECT_NE(galdera.Get<void*>("ex_empresa"), nullptr);
  EXPECT_EQ(galdera.Get<void*>("Ex_F_ParametrosTracebeef"), nullptr);
  EXPECT_NE(tovrine.Get<void*>("Ex_F_ParametrosTracebeef"), nullptr);
  for (Plugin* p : {&galdera, &tovrine}) p->Get<hostproto::TLibExitExport>("LibExit")();
}

// Galdera's DBSync (no rows left: Portuguese) and its unload leave Tovrine's Spanish alone.
TEST_F(PluginLoadTest, BothPluginsKeepTheirOwnGlobals) {
  setenv(hostproto::kHostScriptVariable,
         WriteScript("wait-form F_ParametrosTracebeef\n"
                     "expect-caption F_ParametrosTracebeef.Sair1 &Salir\n"
                     "expect-caption F_ParametrosTracebeef Parâmetros Integração Tracebeef\n"
                     "close F_ParametrosTracebeef\n")
             .c_str(),
         1);
  unsetenv(hostproto::kHostScriptResult);
  Plugin tovrine(TOVRINE_PATH);
  ASSERT_NE(tovrine.handle, nullptr) << dlerror();
  SessionRow("LANGUAGE", "2");
  tovrine.Get<hostproto::TDBSyncExport>("DBSync")(nullptr, host_.get(), nullptr);
  unsetenv(hostproto::kHostScriptVariable);
  {
    Plugin galdera(GALDERA_PATH);
    ASSERT_NE(galdera.handle, nullptr) << dlerror();
    galdera.Get<hostproto::TDBSyncExport>("DBSync")(nullptr, host_.get(), nullptr);
    galdera.Get<hostproto::TLibExitExport>("LibExit")();
  }
  tovrine.Get<hostproto::TScreenExport>("Ex_F_ParametrosTracebeef")(nullptr, 1);
  tovrine.Get<hostproto::TLibExitExport>("LibExit")();
  EXPECT_EQ(Env(hostproto::kPluginError), "(unset)");
  tovrine.Close();
  EXPECT_EQ(Env(hostproto::kHostScriptResult), "ok");
}

// Each plug-in registers its own SOAP bindings at load and drops them at unload: Tovrine beside
// Galdera, and Galdera loaded again, each with its own counts and nothing registered twice.
TEST_F(PluginLoadTest, EachPluginHasItsOwnSoapRegistries) {
  const auto counts = [](const char* values) {
    std::string text = "at load\n";
    const char* names[] = {"interfaces", "operations",   "methodinfos", "paraminfos", "classes",
                           "arrays",     "enumerations", "stringtypes", "headers"};
    std::string v = values;
    for (const char* n : names) {
      const auto blank = v.find(' ');
      text += std::string("expect-call InvRegistry.count ") + n + " = " + v.substr(0, blank) + "\n";
      v = blank == std::string::npos ? "" : v.substr(blank + 1);
    }
    return text;
  };
  const std::string tovrineScript =
      WriteScript(counts("15 281 201 432 1101 223 235 2 0") +
                      "expect-call InvRegistry.style SiviraFullWebServiceHttpGet = rpc\n",
                  "tovrine.script");
  const std::string galderaScript =
      WriteScript(counts("16 283 201 432 1105 223 235 2 1"), "galdera.script");
  unsetenv(hostproto::kHostScriptResult);
  setenv(hostproto::kHostScriptVariable, tovrineScript.c_str(), 1);
  Plugin tovrine(TOVRINE_PATH);
  ASSERT_NE(tovrine.handle, nullptr) << dlerror();
  ASSERT_EQ(Env(hostproto::kPluginError), "(unset)");
  setenv(hostproto::kHostScriptVariable, galderaScript.c_str(), 1);
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE("Galdera, load " + std::to_string(round));
    Plugin galdera(GALDERA_PATH);
    ASSERT_NE(galdera.handle, nullptr) << dlerror();
    ASSERT_EQ(Env(hostproto::kPluginError), "(unset)");
    galdera.Get<hostproto::TLibExitExport>("LibExit")();
    galdera.Close();
    EXPECT_EQ(Env(hostproto::kHostScriptResult), "ok");
  }
  tovrine.Get<hostproto::TLibExitExport>("LibExit")();
  tovrine.Close();
  EXPECT_EQ(Env(hostproto::kHostScriptResult), "ok");
}

// The frame is linked into each plug-in with hidden symbols: unloading Galdera frees its own
// bank-slip maps and leaves Tovrine's, and Tovrine's ECOTRACE maps, as they were.
TEST_F(PluginLoadTest, GalderaUnloadLeavesTovrinesMaps) {
  std::string script = "at dbsync\n";
  for (const char* count :
       {"MapaBoletoTitulo = 58", "MapaBoletoImpressao = 1", "MapaBoletoCedente = 11",
        "MapaBoletoConta = 10", "MapaBoletoConvenio = 15", "MapaLoteAbate = 36",
        "MapaNotaFiscalProdutor = 3", "MapaCarcaca = 23", "MapaPesagemCarcaca = 5",
        "MapaPesagemCarcacaSemLote = 4", "MapaCarcacaSemPeso = 4", "MapaLoteFornecedor = 8",
        "MapaLadoCarcaca = 4"})
    script += std::string("expect-call Mapa.Count ") + count + "\n";
  setenv(hostproto::kHostScriptVariable, WriteScript(script).c_str(), 1);
  unsetenv(hostproto::kHostScriptResult);
  Plugin tovrine(TOVRINE_PATH);
  ASSERT_NE(tovrine.handle, nullptr) << dlerror();
  unsetenv(hostproto::kHostScriptVariable);
  {
    Plugin galdera(GALDERA_PATH);
    ASSERT_NE(galdera.handle, nullptr) << dlerror();
    galdera.Get<hostproto::TLibExitExport>("LibExit")();
  }
  tovrine.Get<hostproto::TDBSyncExport>("DBSync")(nullptr, host_.get(), nullptr);
  tovrine.Get<hostproto::TLibExitExport>("LibExit")();
  EXPECT_EQ(Env(hostproto::kPluginError), "(unset)");
  tovrine.Close();
  EXPECT_EQ(Env(hostproto::kHostScriptResult), "ok");
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
