// A plug-in of the test's own that carries ConsisteIE, built into the folder of a stand-in
// checker: loaded by its full path, it must find that checker beside itself.
#include "U_RotinasGeraisIE.h"

extern "C" __attribute__((visibility("default"))) int PluginConsisteIE(const char* ie,
                                                                       const char* uf) {
  try {
    return frame::ConsisteIE(ie, uf);
  } catch (...) {
    return -1;
  }
}
