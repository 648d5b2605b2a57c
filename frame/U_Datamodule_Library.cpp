#include "U_Datamodule_Library.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "ErpDatabase.h"
#include "U_RotinasGerais.h"
#include "db/DBError.h"
#include "db/Query.h"
#include "rtl/Installation.h"
#include "rtl/SysUtils.h"
#include "vcl/Builder.h"

namespace frame {

std::optional<std::string> Setting(std::string_view name) {
  std::optional<std::string> v = rtl::ProgramSettings().Get(name);
  if (v && v->empty()) return std::nullopt;
  return v;
}

std::string TDataModule_Library::HostDirectory() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string(".") : exe.parent_path().string();
}

void TDataModule_Library::StoredParams(bde::TDatabase& db) {
  const std::pair<const char*, std::string> stored[] = {
      {"SERVER NAME", erpdb::ServerAddress().value_or(Setting("DATABASE_DIR").value_or(""))},
      {"NET PROTOCOL", "TNS"},
      {"OPEN MODE", "READ/WRITE"},
      {"SCHEMA CACHE SIZE", "8"},
      {"LANGDRIVER", "BLLT1PT0"},
      {"SQLQRYMODE", "SERVER"},
      {"SQLPASSTHRU MODE", "SHARED AUTOCOMMIT"},
      {"SCHEMA CACHE TIME", "-1"},
      {"MAX ROWS", "-1"},
      {"BATCH COUNT", "200"},
      {"ENABLE SCHEMA CACHE", "FALSE"},
      {"SCHEMA CACHE DIR", ""},
      {"ENABLE BCD", "FALSE"},
      {"ENABLE INTEGERS", "FALSE"},
      {"LIST SYNONYMS", "NONE"},
      {"ROWSET SIZE", "20"},
      {"BLOBS TO CACHE", "6144"},
      {"BLOB SIZE", "8192"},
      {"USER NAME", Setting("DB_USER").value_or("")},
      {"PASSWORD", Setting("DB_PASSWORD").value_or("")},
      {"DEFAULT COMPANY", "1"},
  };
  std::string text;
  for (const auto& [name, value] : stored) text += std::string(name) + "=" + value + "\r\n";
  db.SetParamsText(text);
}

TDataModule_Library::TDataModule_Library(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {
  SetName("DataModule_Library");
  Database1 = vcl::Make<bde::TDatabase>(this, "Database1");
  Database1->SetDatabaseName(kDataBase);
  Database1->SetDriverName("ORACLE");
  Database1->SetLoginPrompt(false);
  Database1->SetSessionName("Default");
  StoredParams(*Database1);
  vcl::Bind(Database1->AfterConnect, this, &TDataModule_Library::Database1AfterConnect);
  siLangDispatcher_Main = vcl::Make<lang::TsiLangDispatcher>(this, "siLangDispatcher_Main");
  siLangDispatcher_Main->SetLangNames({"Portuguese", "Spanish", "English"});
  siLangDispatcher_Main->SetActiveLanguage(1);
  cxLocalizer = vcl::Make<vcl::TcxLocalizer>(this, "cxLocalizer");
  Main_StyleRepository = vcl::Make<vcl::TcxStyleRepository>(this, "Main_StyleRepository");
  for (int i = 1; i <= 23; ++i) Main_StyleRepository->CreateStyle("cxStyle" + std::to_string(i));
  Main_StyleRepository->AddStyleSheet("Default", "Windows Standard", false);
  Main_StyleRepository->AddStyleSheet("Default2", "Windows Standard", true);
  DataModuleCreate(this);
}

TDataModule_Library::~TDataModule_Library() {
  // The database goes first, so no dataset of another owner still looks for it.
  DestroyComponents();
}

std::string TDataModule_Library::TranslationDirectory() {
  const char* hook = std::getenv("VORNA_HOST_DIR");
  return hook && *hook ? std::string(hook) : HostDirectory();
}

void TDataModule_Library::DataModuleCreate(rtl::TObject*) {
  const std::string path = TranslationDirectory() + "/traducaodevexpress.ini";
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return;  // the controls keep their built-in texts
  cxLocalizer->LoadFromFile(path);  // a file that cannot be read raises out of the create step
  cxLocalizer->SetLanguageIndex(1);
  cxLocalizer->SetActive(true);
}

void TDataModule_Library::Database1AfterConnect(rtl::TObject* Sender) {
  auto* db = dynamic_cast<bde::TDatabase*>(Sender);
  const std::string role = Setting("ROLE_PASSWORD").value_or("");
  // The database's own rule, so a mistyped setting is named as such rather than as a failed
  // login.
  if (!erpdb::IsAcceptablePassword(role))
    bde::DatabaseError(
        "The role password setting (ROLE_PASSWORD) is missing or holds control characters");
  auto setRole = NovaQuery({"SET ROLE VORNA_USER IDENTIFIED BY :password"});
  setRole->ParamByName("password")->SetAsString(role);
  setRole->ExecSQL();
  NovaQuery({"BEGIN VORNA.SET_NLS_PARAMETERS; END;"})->ExecSQL();
  double empresa = 1;
  if (db) empresa = rtl::StrToFloatDef(db->Params().Values("DEFAULT COMPANY"), 1);
  SetEmpresa(empresa);
}

void TDataModule_Library::SetEmpresa(double empresa) {
  auto q = NovaQuery({"BEGIN VORNA.PKG_VORNA.SET_EMPRESA(:empresa); END;"});
  q->ParamByName("empresa")->SetAsFloat(empresa);
  q->ExecSQL();
}

}  // namespace frame
