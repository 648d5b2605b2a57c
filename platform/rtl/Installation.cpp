#include "Installation.h"

#include <grp.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "SysUtils.h"

#ifndef VORNA_INSTALL_LIBDIR
#define VORNA_INSTALL_LIBDIR "lib/vorna"
#endif

namespace rtl {
namespace {

namespace fs = std::filesystem;

// An XDG base folder: the variable when it holds an absolute path (a relative one is ignored,
// as the XDG base-directory rules say), else the folder under HOME; empty when neither is known.
fs::path XdgFolder(const char* variable, const char* underHome) {
  const char* v = std::getenv(variable);
  if (v && fs::path(v).is_absolute()) return v;
  const char* home = std::getenv("HOME");
  if (home && fs::path(home).is_absolute()) return fs::path(home) / underHome;
  return {};
}

std::string Octal(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

}  // namespace

std::string ProgramFolder() {
  const std::string dir = ExecutableDirectory();
  return dir.empty() ? fs::current_path().string() : dir;
}

bool IsBuildTree(const std::string& programFolder) {
  std::error_code ec;
  for (fs::path p = fs::absolute(programFolder, ec).parent_path();; p = p.parent_path()) {
    if (fs::exists(p / "CMakeCache.txt", ec)) return true;
    if (p == p.parent_path()) return false;
  }
}

std::string LibraryDirectory(const std::string& programFolder) {
  const fs::path up = fs::path(programFolder).parent_path();
  return (IsBuildTree(programFolder) ? up / "lib" : up / VORNA_INSTALL_LIBDIR).string();
}

std::string DefaultDataDirectory(const std::string& programFolder) {
  if (IsBuildTree(programFolder))
    return (fs::path(programFolder).parent_path() / "var" / "erpdb").lexically_normal().string();
  const fs::path data = XdgFolder("XDG_DATA_HOME", ".local/share");
  return data.empty() ? std::string() : (data / "vorna").string();
}

std::vector<TSettingsFile> SettingsFiles(const std::string& programFolder) {
  if (IsBuildTree(programFolder)) return {{(fs::path(programFolder) / "vorna.ini").string()}};
  std::vector<TSettingsFile> files;
  if (const fs::path config = XdgFolder("XDG_CONFIG_HOME", ".config"); !config.empty())
    files.push_back({(config / "vorna" / "vorna.ini").string()});
  files.push_back({"/etc/vorna/vorna.ini", true});
  return files;
}

std::string SettingsFilesText(const std::vector<TSettingsFile>& files) {
  std::string text;
  for (std::size_t i = 0; i < files.size(); ++i)
    text += (i == 0 ? "" : i + 1 == files.size() ? " or " : ", ") + files[i].path;
  return text;
}

bool IsSecretSetting(std::string_view name) {
  const std::string upper = UpperCase(name);
  const auto endsWith = [&](std::string_view end) {
    return upper.size() >= end.size() &&
           upper.compare(upper.size() - end.size(), end.size(), end) == 0;
  };
  return endsWith("PASSWORD") || endsWith("KEY");
}

std::string SettingsFileRefusal(const TSettingsFile& file, const TFileAccess& access,
                                std::optional<gid_t> settingsGroup) {
  const std::string mode = Octal(access.mode);
  if (!file.system) {
    if ((access.mode & (S_IRGRP | S_IROTH)) == 0) return {};
    return "The settings file " + file.path +
           " holds a password and other users may read it (mode " + mode +
           "): make it readable by its owner only (chmod 600 " + file.path + ").";
  }
  const bool groupMayRead = access.group == 0 || (settingsGroup && access.group == *settingsGroup);
  if (access.owner == 0 && (access.mode & S_IROTH) == 0 &&
      ((access.mode & S_IRGRP) == 0 || groupMayRead))
    return {};
  return "The settings file " + file.path +
         " holds a password and users other than root and the group " + kSettingsGroup +
         " may read it (owner " + std::to_string(access.owner) + ", group " +
         std::to_string(access.group) + ", mode " + mode +
         "): make it root's, readable by the group " + kSettingsGroup +
         " at most (chown root:" + kSettingsGroup + " " + file.path + "; chmod 640 " + file.path +
         ").";
}

TSettings ReadSettings(const std::vector<TSettingsFile>& files) {
  std::vector<TIniFile> read;
  for (const TSettingsFile& file : files) {
    TIniFile ini(file.path);  // a missing file reads as empty
    bool secret = false;
    for (const std::string& key : ini.ReadSection("settings"))
      secret = secret || IsSecretSetting(key);
    if (secret) {
      struct stat st {};
      if (::stat(file.path.c_str(), &st) != 0)
        throw Exception("Cannot read the file \"" + file.path + "\": " + std::strerror(errno));
      std::optional<gid_t> group;
      struct group entry {};
      struct group* found = nullptr;
      std::vector<char> buffer(16384);
      if (::getgrnam_r(kSettingsGroup, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        group = found->gr_gid;
      const std::string refusal =
          SettingsFileRefusal(file, {st.st_uid, st.st_gid, st.st_mode}, group);
      if (!refusal.empty()) throw Exception(refusal);
    }
    read.push_back(std::move(ini));
  }
  return TSettings(std::move(read));
}

TSettings ProgramSettings() {
  return ReadSettings(SettingsFiles(ProgramFolder()));
}

}  // namespace rtl
