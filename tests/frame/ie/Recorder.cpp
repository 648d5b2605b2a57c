// A stand-in checker that writes down the bytes it is given, one call a line ("ie|uf"), in the
// file named by VORNA_IE_RECORD, and answers 7, so a test sees its result passed on unchanged.
#include <cstdio>
#include <cstdlib>

extern "C" __attribute__((visibility("default"))) int ConsisteInscricaoEstadual(const char* ie,
                                                                                const char* uf) {
  const char* path = std::getenv("VORNA_IE_RECORD");
  if (!path) return -1;
  std::FILE* f = std::fopen(path, "ab");
  if (!f) return -1;
  std::fprintf(f, "%s|%s\n", ie, uf);
  std::fclose(f);
  return 7;
}
