// The plug-in's one data module: "Data_Base", the language dispatcher the translated screens
// follow, and the localizer of the grid and editor texts.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "db/Database.h"
#include "lang/siComp.h"
#include "rtl/Classes.h"
#include "vcl/cxLocalizer.h"
#include "vcl/cxStyles.h"

namespace frame {

class TDataModule_Library : public rtl::TComponent {
  RTL_CLASS(TDataModule_Library, rtl::TComponent)
 public:
  // Runs the create step; a translation file that exists but cannot be read raises here.
  explicit TDataModule_Library(rtl::TComponent* AOwner);
  ~TDataModule_Library() override;

  bde::TDatabase* Database1 = nullptr;
  lang::TsiLangDispatcher* siLangDispatcher_Main = nullptr;
  // Loaded from "traducaodevexpress.ini" when the host has one; inactive otherwise.
  vcl::TcxLocalizer* cxLocalizer = nullptr;
  // Carried as the screens had it; nothing refers to it.
  vcl::TcxStyleRepository* Main_StyleRepository = nullptr;

  void SetEmpresa(double empresa);

  // The folder of the process's executable (the host's, never the plug-in's).
  static std::string HostDirectory();
  // Where "traducaodevexpress.ini" is looked for: the host's folder. Test hook: the environment
  // variable VORNA_HOST_DIR replaces it, so a test can stage its own file without touching the
  // folder other runs of the host share.
  static std::string TranslationDirectory();
  // The stored parameters of a connection of its own, the login and alias from the settings.
  static void StoredParams(bde::TDatabase& db);

 private:
  void DataModuleCreate(rtl::TObject* Sender);
  void Database1AfterConnect(rtl::TObject* Sender);
};

// The plug-in's settings: the environment, then the host program's settings files
// (rtl/Installation.h).
std::optional<std::string> Setting(std::string_view name);

}  // namespace frame
