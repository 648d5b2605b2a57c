// The plug-in's one data module: "Data_Base", the language dispatcher the translated screens
// follow, and the grid texts' language list.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/Database.h"
#include "lang/siComp.h"
#include "rtl/Classes.h"

namespace frame {

class TDataModule_Library : public rtl::TComponent {
  RTL_CLASS(TDataModule_Library, rtl::TComponent)
 public:
  // Runs the create step; a translation file that exists but cannot be read raises here.
  explicit TDataModule_Library(rtl::TComponent* AOwner);
  ~TDataModule_Library() override;

  bde::TDatabase* Database1 = nullptr;
  lang::TsiLangDispatcher* siLangDispatcher_Main = nullptr;

  void SetEmpresa(double empresa);

  // The grid texts' languages read from "traducaodevexpress.ini" and the one selected; empty
  // and -1 when the file is absent. The localizer of the grids takes them over once it exists.
  const std::vector<std::string>& LocalizerLanguages() const { return localizerLanguages_; }
  int LocalizerLanguage() const { return localizerLanguage_; }

  // The folder of the process's executable (the host's, never the plug-in's).
  static std::string HostDirectory();
  // The languages of a grid translation file (its sections) and the index chosen: 1, clamped
  // to the last; -1 without a file or a language. A file that cannot be read raises.
  static int ReadLocalizerFile(const std::string& path, std::vector<std::string>& languages);
  // The stored parameters of a connection of its own, the login and alias from the settings.
  static void StoredParams(bde::TDatabase& db);

 private:
  void DataModuleCreate(rtl::TObject* Sender);
  void Database1AfterConnect(rtl::TObject* Sender);
  std::vector<std::string> localizerLanguages_;
  int localizerLanguage_ = -1;
};

// The plug-in's settings: the environment, then vorna.ini beside the host.
std::optional<std::string> Setting(std::string_view name);

}  // namespace frame
