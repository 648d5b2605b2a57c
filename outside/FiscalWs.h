// The fiscal web service as a small stand-in server for tests and the demo: it serves the ICMS
// benefit codes of a state from a fixtures folder, checks HTTP Basic credentials, can fail in
// the ways a real server does, and keeps a log of the requests it answered.
//
// GET /datasnap/rest/TBrivantoFiscal/BeneficioICMS/<UF> serves DIR/<UF>.json, read at each
// request, with {today}, {today+N} and {today-N} replaced by dates around the serving day
// (yyyy-mm-dd). DIR/<UF>.reply (key=value lines) makes that state's reply fail:
//   status=N             the status (the fixture, or the body below, still follows)
//   body=TEXT            the body instead of the fixture (\n, \r, \t, \\ are escapes)
//   content_type=TEXT    instead of "application/json; charset=utf-8"
//   delay_headers_ms=N   wait before answering
//   stall_after=N        send N bytes of the body, then nothing more
//   cut_after=N          send N bytes of the body, then close the connection
//   redirect=LOCATION    a 302 to LOCATION; {self} is this server's address, {other} the
//                        second listener's (http://127.0.0.2:PORT), {path} the request's path
//   redirect_hops=N      302s to the same path N times (?hop=1 ... ?hop=N), then the reply
//   oversize=length|stream  a body one byte over 16 MiB, with or without Content-Length
//   trickle_ms=N         send the body one byte at a time, each N ms after the last
//   encode=CHARSET       send the body in utf-16le, utf-16be, utf-16 (with its byte-order
//                        mark), windows-1252 or utf-8-bom, named so in the Content-Type
// Other paths get 404 with an HTML page; missing or wrong credentials get 401 "Unauthorized".
// The second listener also stands for a proxy: a request sent to it as to one (an absolute
// address) gets 502 "Proxy", so a client that went through a proxy shows in the log; a tunnel
// (CONNECT) is refused unlogged.
// No failure mode ends the server: a reply that fails closes its connection only.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace fiscalws {

inline constexpr const char* kUser = "BrivantoDesktopApplication";
inline constexpr const char* kPathPrefix = "/datasnap/rest/TBrivantoFiscal/BeneficioICMS/";

struct TServerOptions {
  std::string fixtures;  // the folder of <UF>.json and <UF>.reply
  std::string host = "127.0.0.1";
  int port = 0;                   // 0: any free port
  std::string logFile;            // JSON lines appended per request; none when empty
  std::string certFile, keyFile;  // TLS when both are set
  std::string password;           // the expected Basic password; empty accepts nobody
  bool secondListener = true;     // also listen on 127.0.0.2 (plain http), for redirects
};

class TFiscalWsServer {
 public:
  explicit TFiscalWsServer(TServerOptions options);
  ~TFiscalWsServer();  // stops
  TFiscalWsServer(const TFiscalWsServer&) = delete;
  TFiscalWsServer& operator=(const TFiscalWsServer&) = delete;

  // Binds and serves on threads of its own; std::runtime_error when it cannot bind.
  void Start();
  void Stop();

  int Port() const;
  int OtherPort() const;        // the 127.0.0.2 listener's, 0 when none
  std::string BaseURL() const;  // "http://127.0.0.1:PORT" (https with TLS)

  // One JSON object per request answered, in order: method, path, host, content_type,
  // accept, user, authentication ("ok", "wrong", "none"), status. Never the password.
  std::vector<std::string> RequestLog() const;
  std::size_t RequestCount() const;
  void ClearLog();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace fiscalws
