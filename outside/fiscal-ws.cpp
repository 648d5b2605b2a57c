// fiscal-ws: the fiscal web-service stand-in as a program of its own.
//   fiscal-ws --fixtures DIR [--listen ADDR:PORT] [--log FILE] [--tls CERT,KEY]
// The password it expects is the setting FISCAL_WS_PASSWORD (VORNA_FISCAL_WS_PASSWORD in the
// environment, or [settings] of its settings files: vorna.ini beside it in a build tree, else
// ~/.config/vorna/vorna.ini and /etc/vorna/vorna.ini).
#include <pthread.h>

#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>

#include "FiscalWs.h"
#include "rtl/Installation.h"

namespace {

int Usage() {
  std::cerr << "usage: fiscal-ws --fixtures DIR [--listen ADDR:PORT] [--log FILE] "
               "[--tls CERT,KEY]\n";
  return 64;
}

}  // namespace

int main(int argc, char** argv) {
  fiscalws::TServerOptions opt;
  opt.port = 8088;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) return Usage();
    const std::string v = argv[++i];
    if (a == "--fixtures") {
      opt.fixtures = v;
    } else if (a == "--listen") {
      const auto colon = v.rfind(':');
      if (colon == std::string::npos) return Usage();
      opt.host = v.substr(0, colon);
      opt.port = std::atoi(v.c_str() + colon + 1);
      if (opt.port <= 0 || opt.port > 65535) return Usage();
    } else if (a == "--log") {
      opt.logFile = v;
    } else if (a == "--tls") {
      const auto comma = v.find(',');
      if (comma == std::string::npos) return Usage();
      opt.certFile = v.substr(0, comma);
      opt.keyFile = v.substr(comma + 1);
    } else {
      return Usage();
    }
  }
  if (opt.fixtures.empty()) return Usage();
  std::optional<std::string> password;
  try {
    password = rtl::ProgramSettings().Get("fiscal_ws_password");
  } catch (const std::exception& e) {
    std::cerr << "fiscal-ws: " << e.what() << "\n";
    return 2;
  }
  if (!password || password->empty()) {
    std::cerr << "fiscal-ws: the setting FISCAL_WS_PASSWORD is missing (VORNA_FISCAL_WS_PASSWORD "
                 "in the environment, or fiscal_ws_password in [settings] of "
              << rtl::SettingsFilesText(rtl::SettingsFiles(rtl::ProgramFolder())) << ")\n";
    return 2;
  }
  opt.password = *password;
  // The server's threads inherit the blocked signals; this thread waits for them.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  fiscalws::TFiscalWsServer server(opt);
  try {
    server.Start();
  } catch (const std::exception& e) {
    std::cerr << "fiscal-ws: " << e.what() << "\n";
    return 2;
  }
  std::cout << "fiscal-ws: serving " << opt.fixtures << " at " << server.BaseURL() << std::endl;
  int sig = 0;
  sigwait(&stop, &sig);
  server.Stop();
  return 0;
}
