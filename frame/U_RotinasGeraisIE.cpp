#include "U_RotinasGeraisIE.h"

#include <dlfcn.h>

#include <filesystem>
#include <memory>

#include "rtl/SysUtils.h"
#include "rtl/Utf8.h"

namespace frame {
namespace {

constexpr const char* kLibrary = "libDllInscE32.so";
constexpr const char* kEntry = "ConsisteInscricaoEstadual";

using Entry = int (*)(const char*, const char*);

struct Unload {
  void operator()(void* handle) const { dlclose(handle); }
};
using Library = std::unique_ptr<void, Unload>;

std::string& TestFolder() {
  static std::string folder;
  return folder;
}

// The plug-in's own folder, found from the address of this code: never the working directory nor
// the loader's search path, where a planted file would run inside the host.
std::string LibraryFolder() {
  if (!TestFolder().empty()) return TestFolder();
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&ConsisteIE), &info) || !info.dli_fname) return {};
  return std::filesystem::path(info.dli_fname).parent_path().string();
}

}  // namespace

void SetCheckerFolderForTests(const std::string& folder) {
  TestFolder() = folder;
}

int ConsisteIE(const std::string& ie, const std::string& uf) {
  if (ie == "ISENTO") return 0;
  std::string semPontos;
  for (char c : ie)
    if (c != '.') semPontos += c;
  const std::filesystem::path folder = LibraryFolder();
  // Only a full path is loaded by that path; a relative one would be looked up again.
  Library library;
  if (folder.is_absolute())
    library.reset(dlopen((folder / kLibrary).c_str(), RTLD_NOW | RTLD_LOCAL));
  if (!library) throw rtl::Exception("DllInscE32.Dll Checagem Inscrição Estadual não carregada");
  auto entry = reinterpret_cast<Entry>(dlsym(library.get(), kEntry));
  if (!entry) {
    library.reset();
    throw rtl::Exception(std::string("Entrada ") + kEntry + " não encontrada em DllInscE32.Dll");
  }
  return entry(rtl::utf8::ToCp1252(semPontos).c_str(), rtl::utf8::ToCp1252(uf).c_str());
}

}  // namespace frame
