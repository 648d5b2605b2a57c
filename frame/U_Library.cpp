#include "U_Library.h"

#include <cstdlib>
#include <memory>

#include "HostProtocol.h"
#include "HostScript.h"
#include "U_RotinasGerais.h"
#include "vcl/Application.h"
#include "vcl/Dialogs.h"

namespace frame {

TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;
TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;
TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;
TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;
TDataModule_Library* DataModule_Library = nullptr;

namespace {

std::unique_ptr<vcl::TApplication> application;
std::unique_ptr<THostScript> hostScript;
bool loaded = false;

void ReportToHost(const std::string& message) {
  setenv(hostproto::kPluginError, message.c_str(), 1);
}

template <class T>
void FreeGlobal(T*& global) {
  T* object = global;
  global = nullptr;
  delete object;
}

}  // namespace

void LibInit() {
  vcl::Application().CreateForm(&F_PesquisaGlobal);
  vcl::Application().CreateForm(&F_PesquisaGlobal2);
  vcl::Application().CreateForm(&F_PesquisaGlobal5);
  vcl::Application().CreateForm(&F_PesquisaGlobal5Report);
  vcl::Application().CreateForm(&F_Erro);
  DataModule_Library = new TDataModule_Library(&vcl::Application());
  rtl::FormatSettings().ShortDateFormat = "dd/mm/yyyy";
  // The host's script mode drives this plug-in's own screen layer, which the host cannot reach.
  if (const char* path = std::getenv(hostproto::kHostScriptVariable); path && *path)
    hostScript = std::make_unique<THostScript>(
        vcl::Application(), path,
        THostScriptFrame{[]() -> const rtl::TStringList* {
                           return DataModule_Library ? &DataModule_Library->Database1->Params()
                                                     : nullptr;
                         },
                         [] {
                           return DataModule_Library
                                      ? DataModule_Library->siLangDispatcher_Main->ActiveLanguage()
                                      : 1;
                         }});
  if (hostScript) hostScript->Event("load");
}

void DBSync(ora::Connection* handle) {
  vcl::Application().CreateHandle();
  vcl::Application().OnException = [](rtl::TObject* s, rtl::Exception& e) {
    F_Erro->Translate(s, e);
  };
  bde::TDatabase* db = DataModule_Library->Database1;
  db->CloseDataSets();
  db->Close();
  std::shared_ptr<ora::Connection> host = handle ? handle->shared_from_this() : nullptr;
  db->SetHandle(host);
  std::string parametros;
  ParametrosBDE(parametros);
  db->SetHandle(nullptr);
  db->SetParamsText(parametros);
  db->SetHandle(host);
  const auto language = rtl::StrToIntDef(db->Params().Values("LANGUAGE"), 1);
  DataModule_Library->siLangDispatcher_Main->SetActiveLanguage(static_cast<int>(language));
}

void AbreFormulario(vcl::TForm* form, bool modal) {
  const rtl::TDateTime servidor = DataHoraServidor();
  const rtl::TDateTime local = rtl::Now();
  if (modal) {
    // The form is the application's until freed here, also when showing it fails.
    std::unique_ptr<vcl::TForm> owned(form);
    if (servidor - 0.125 > local || servidor + 0.125 < local)
      vcl::MessageDlg("Data/hora do servidor é muito diferente do computador local.",
                      vcl::mtWarning, vcl::mbOK, 0);
    else
      form->ShowModal();
  } else {
    form->Show();
  }
}

void LibExit() {
  FreeGlobal(F_PesquisaGlobal);
  FreeGlobal(F_PesquisaGlobal2);
  FreeGlobal(F_PesquisaGlobal5);
  FreeGlobal(F_Erro);
  FreeGlobal(DataModule_Library);
}

void LibraryLoad(std::span<const rtl::UnitEntry> units) {
  unsetenv(hostproto::kPluginError);
  bool initialized = false;
  try {
    rtl::RunInitializations(units);
    initialized = true;
    application = std::make_unique<vcl::TApplication>();
    LibInit();
    loaded = true;
  } catch (const std::exception& e) {
    ReportToHost(std::string("The plug-in could not start: ") + e.what());
    hostScript.reset();
    application.reset();
    if (initialized) {
      try {
        rtl::RunFinalizations(units);
      } catch (...) {
        // The first failure is the one the host needs to hear of.
      }
    }
  }
}

void LibraryUnload(std::span<const rtl::UnitEntry> units) {
  if (!loaded) return;
  loaded = false;
  try {
    if (hostScript) hostScript->Finish();
    hostScript.reset();
    // A screen left open (modeless) and F_PesquisaGlobal5Report go with the application.
    application.reset();
    F_PesquisaGlobal5Report = nullptr;
    rtl::RunFinalizations(units);
  } catch (const std::exception& e) {
    ReportToHost(std::string("The plug-in did not unload cleanly: ") + e.what());
  }
}

bool LibraryLoaded() {
  return loaded;
}

void ExportBarrier(const char* what, const char* event, const std::function<void()>& body) {
  unsetenv(hostproto::kPluginError);
  if (!loaded) {
    ReportToHost(std::string(what) + ": the plug-in did not start");
    return;
  }
  try {
    body();
  } catch (const rtl::EAbort&) {
    // The silent abort has already told the user.
  } catch (const std::exception& e) {
    ReportToHost(std::string(what) + ": " + e.what());
  } catch (...) {
    ReportToHost(std::string(what) + ": an unknown failure");
  }
  if (hostScript) hostScript->Event(event);
}

}  // namespace frame
