// Where the running program finds what is not built into it. A program inside a CMake build
// folder (CMakeCache.txt in a folder above it) keeps everything in the tree, as ./run.sh and the
// tests use it; an installed one reads its settings and keeps its data where a desktop program's
// go: the XDG folders of the user, then /etc/vorna.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Settings.h"

namespace rtl {

// The running program's folder (the working folder when it cannot be known).
std::string ProgramFolder();

// Whether a program in `programFolder` runs from a build tree.
bool IsBuildTree(const std::string& programFolder);

// The folder of the libraries only the host loads (the plug-ins, the engine, the outside
// libraries): ../lib in a build tree, installed the library folder of the package (for /usr/bin,
// /usr/lib/<multiarch>/vorna).
std::string LibraryDirectory(const std::string& programFolder);

// The folder of the ERP database a program uses when no setting names one: ../var/erpdb in a
// build tree; installed $XDG_DATA_HOME/vorna, else ~/.local/share/vorna. Empty when neither
// variable gives a folder.
std::string DefaultDataDirectory(const std::string& programFolder);

// The group that may read /etc/vorna/vorna.ini besides root.
inline constexpr const char* kSettingsGroup = "vorna";

struct TSettingsFile {
  std::string path;
  bool system = false;  // /etc/vorna/vorna.ini: root's, readable by its group at most
};

// The settings files of a program in `programFolder`, in the order they are read after the
// environment: vorna.ini beside it in a build tree; else $XDG_CONFIG_HOME/vorna/vorna.ini (else
// ~/.config/vorna/vorna.ini), then /etc/vorna/vorna.ini.
std::vector<TSettingsFile> SettingsFiles(const std::string& programFolder);
// "A or B", for a message that says where a setting was looked for.
std::string SettingsFilesText(const std::vector<TSettingsFile>& files);

// Whether a setting holds a secret: its name ends in PASSWORD or KEY.
bool IsSecretSetting(std::string_view name);

// Who owns a file and who may read it.
struct TFileAccess {
  uid_t owner = 0;
  gid_t group = 0;
  mode_t mode = 0;
};

// Why a settings file that holds a secret must not be used, in a sentence that says how to mend
// it; empty when it may. A user's file must be its owner's alone; the system's must belong to
// root and be readable at most by the group root or `settingsGroup` (the gid of kSettingsGroup,
// when that group exists).
std::string SettingsFileRefusal(const TSettingsFile& file, const TFileAccess& access,
                                std::optional<gid_t> settingsGroup);

// The environment, then the files in turn. A file that cannot be read, or that holds a secret
// others may read, raises Exception naming the file; a missing one is skipped.
TSettings ReadSettings(const std::vector<TSettingsFile>& files);
// The settings of the running program: ReadSettings of its SettingsFiles.
TSettings ProgramSettings();

}  // namespace rtl
