// The REST client against the fiscal web-service stand-in, run in-process.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "FiscalWs.h"
#include "TempDir.h"
#include "TestCertificate.h"
#include "rest/REST.h"

namespace {

using rest::TRESTErrorKind;

constexpr const char* kPassword = "s3cr3t-fiscal";
constexpr const char* kCodes = R"({"result":[[{"codigo_beneficio":"GO822003"}]]})";

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A port nothing listens on: bound, then closed.
int ClosedPort() {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  close(s);
  return ntohs(a.sin_port);
}

struct Outcome {
  std::optional<TRESTErrorKind> error;
  std::string message;
  int status = 0;
  std::string content;
  std::string contentType;
};

class RESTClientTest : public ::testing::Test {
 protected:
  void SetUp() override { WriteFile(dir_.path() + "/GO.json", kCodes); }

  void Serve(bool tls = false, const std::string& logFile = {}) {
    fiscalws::TServerOptions o;
    o.fixtures = dir_.path();
    o.password = kPassword;
    o.logFile = logFile;
    if (tls) {
      vorna::test::MakeTestCertificates(dir_.path());
      o.certFile = dir_.path() + "/cert.pem";
      o.keyFile = dir_.path() + "/key.pem";
    }
    server_ = std::make_unique<fiscalws::TFiscalWsServer>(o);
    server_->Start();
  }

  void Reply(const std::string& uf, const std::string& keys) {
    WriteFile(dir_.path() + "/" + uf + ".reply", keys);
  }

  std::string Address(const std::string& uf) const {
    return server_->BaseURL() + fiscalws::kPathPrefix + uf;
  }

  Outcome Fetch(const std::string& url, const std::string& password = kPassword,
                const std::string& caFile = {}) {
    rtl::TComponent owner(nullptr);
    auto* client = new rest::TRESTClient(&owner);
    auto* request = new rest::TRESTRequest(&owner);
    auto* response = new rest::TRESTResponse(&owner);
    auto* auth = new rest::THTTPBasicAuthenticator(&owner);
    request->SetClient(client);
    request->SetResponse(response);
    client->SetBaseURL(url);
    client->SetContentType("application/json");
    client->SetConnectTimeout(1000);
    client->SetReadTimeout(1000);
    client->SetCAFile(caFile);
    client->SetProxy(proxy_);
    auth->SetUsername(fiscalws::kUser);
    auth->SetPassword(password);
    client->SetAuthenticator(auth);
    request->AddBody("", "application/json");
    Outcome o;
    try {
      request->Execute();
    } catch (const rest::ERESTException& e) {
      o.error = e.Kind();
      o.message = e.Message();
      EXPECT_EQ(o.message.find(kPassword), std::string::npos);
    }
    o.status = response->StatusCode();
    o.content = response->Content();
    o.contentType = response->ContentType();
    return o;
  }

  vorna::test::TempDir dir_;
  std::unique_ptr<fiscalws::TFiscalWsServer> server_;
  std::string proxy_;
};

// Bytes as Base64, for a request written by hand.
std::string Base64(const std::string& in) {
  static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  unsigned buf = 0;
  int bits = 0;
  for (unsigned char c : in) {
    buf = (buf << 8) | c;
    bits += 8;
    while (bits >= 6) out += k[(buf >> (bits -= 6)) & 0x3F];
  }
  if (bits > 0) out += k[(buf << (6 - bits)) & 0x3F];
  while (out.size() % 4) out += '=';
  return out;
}

// A client that keeps no limit: it sends a GET for `path` and reads until the server closes
// or stays silent for `quiet`; the number of bytes read.
std::size_t ReadToTheEnd(int port, const std::string& path, std::chrono::milliseconds quiet) {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    close(s);
    return 0;
  }
  timeval tv{};
  tv.tv_sec = static_cast<long>(quiet.count() / 1000);
  tv.tv_usec = static_cast<long>(quiet.count() % 1000) * 1000;
  setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  const std::string req = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Basic " +
                          Base64(std::string(fiscalws::kUser) + ":" + kPassword) +
                          "\r\nConnection: close\r\n\r\n";
  (void)!write(s, req.data(), req.size());
  std::size_t total = 0;
  char buf[65536];
  for (ssize_t n; (n = read(s, buf, sizeof buf)) > 0;) total += static_cast<std::size_t>(n);
  close(s);
  return total;
}

struct StatusCase {
  const char* name;
  const char* reply;  // GO.reply, none when empty
  const char* uf;
  int status;
  const char* content;  // nullptr: not checked
  std::optional<TRESTErrorKind> error;
};

TEST_F(RESTClientTest, StatusesAndFailures) {
  Serve();
  const StatusCase cases[] = {
      {"200", "", "GO", 200, kCodes, {}},
      {"same-origin 302", "redirect_hops=1", "GO", 200, kCodes, {}},
      {"403 empty", "status=403\nbody=", "GO", 403, "", {}},
      {"403 blank", "status=403\nbody=   ", "GO", 403, "   ", {}},
      {"403 with body", "status=403\nbody=Acesso negado", "GO", 403, "Acesso negado", {}},
      {"404", "", "XX", 404, nullptr, {}},
      {"500", "status=500\nbody=Falha interna", "GO", 500, "Falha interna", {}},
      {"late headers within the time-out", "delay_headers_ms=200", "GO", 200, kCodes, {}},
      {"late headers past the time-out", "delay_headers_ms=3000", "GO", 0, "",
       TRESTErrorKind::Unreachable},
      {"stall", "stall_after=5", "GO", 0, "", TRESTErrorKind::Unreachable},
      {"cut", "cut_after=5", "GO", 0, "", TRESTErrorKind::Unreachable},
      {"oversize with a length", "oversize=length", "GO", 0, "", TRESTErrorKind::TooLarge},
      {"oversize streamed", "oversize=stream", "GO", 0, "", TRESTErrorKind::TooLarge},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(dir_.path() + "/GO.reply");
    if (*c.reply) Reply("GO", c.reply);
    const Outcome o = Fetch(Address(c.uf));
    EXPECT_EQ(o.error, c.error) << o.message;
    EXPECT_EQ(o.status, c.status);
    if (c.content) {
      EXPECT_EQ(o.content, c.content);
    }
  }
}

TEST_F(RESTClientTest, CredentialsHeadersAndTheLog) {
  Serve();
  const Outcome ok = Fetch(Address("GO"));
  EXPECT_EQ(ok.status, 200);
  EXPECT_EQ(ok.contentType, "application/json");
  const Outcome wrong = Fetch(Address("GO"), "not-it");
  EXPECT_EQ(wrong.status, 401);
  EXPECT_EQ(wrong.content, "Unauthorized");
  const Outcome notFound = Fetch(server_->BaseURL() + "/other");
  EXPECT_EQ(notFound.status, 404);
  EXPECT_NE(notFound.content.find("<html>"), std::string::npos);

  const auto log = server_->RequestLog();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(
      log[0],
      "{\"method\":\"GET\",\"path\":\"/datasnap/rest/TBrivantoFiscal/BeneficioICMS/GO\","
      "\"host\":\"127.0.0.1:" +
          std::to_string(server_->Port()) +
          "\",\"content_type\":\"application/json\",\"accept\":\"application/json\","
          "\"user\":\"BrivantoDesktopApplication\",\"authentication\":\"ok\",\"status\":200}");
  EXPECT_NE(log[1].find("\"authentication\":\"wrong\",\"status\":401"), std::string::npos);
  for (const auto& line : log) EXPECT_EQ(line.find("not-it"), std::string::npos) << line;
  for (const auto& line : log) EXPECT_EQ(line.find(kPassword), std::string::npos) << line;
}

// A GET with the Authorization header as given, which the client would never send; the
// status line of the reply.
std::string RawGet(int port, const std::string& path, const std::string& authorization) {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  std::string reply;
  if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
    const std::string request = "GET " + path +
                                " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: " + authorization +
                                "\r\nConnection: close\r\n\r\n";
    if (write(s, request.data(), request.size()) == static_cast<ssize_t>(request.size())) {
      char buf[512];
      for (ssize_t n; (n = read(s, buf, sizeof buf)) > 0;)
        reply.append(buf, static_cast<size_t>(n));
    }
  }
  close(s);
  return reply.substr(0, reply.find("\r\n"));
}

// The log file is its owner's alone, an earlier run's too, and no credential without its colon
// is taken for a user name: the whole of it may be the password.
TEST_F(RESTClientTest, TheLogFileIsPrivateAndNamesNoPassword) {
  const std::string logFile = dir_.path() + "/requests.log";
  WriteFile(logFile, "");
  ASSERT_EQ(chmod(logFile.c_str(), 0644), 0);
  Serve(false, logFile);
  const std::string path = std::string(fiscalws::kPathPrefix) + "GO";
  EXPECT_EQ(RawGet(server_->Port(), path, "Basic czNjcjN0LWZpc2NhbA=="),  // "s3cr3t-fiscal"
            "HTTP/1.1 401 Unauthorized");
  EXPECT_EQ(Fetch(Address("GO")).status, 200);
  server_->Stop();
  struct stat st {};
  ASSERT_EQ(stat(logFile.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  std::ifstream in(logFile);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto log = server_->RequestLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(text, log[0] + "\n" + log[1] + "\n");
  EXPECT_NE(log[0].find("\"user\":\"\",\"authentication\":\"wrong\""), std::string::npos) << log[0];
  EXPECT_EQ(text.find(kPassword), std::string::npos) << text;

  // A new file is made private too.
  const std::string fresh = dir_.path() + "/fresh.log";
  Serve(false, fresh);
  ASSERT_EQ(stat(fresh.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(RESTClientTest, RefusedPortIsUnreachable) {
  const Outcome o = Fetch("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/x");
  EXPECT_EQ(o.error, TRESTErrorKind::Unreachable);
}

TEST_F(RESTClientTest, PlainHttpElsewhereIsRefusedUnconnected) {
  // 192.0.2.0/24 is reserved for documentation: a connect would hang until the time-out.
  for (const char* url : {"http://192.0.2.1/x", "http://example.com:80/x", "HTTP://10.0.0.1/x"}) {
    SCOPED_TRACE(url);
    EXPECT_EQ(Fetch(url).error, TRESTErrorKind::SchemeRefused);
  }
  for (const char* url : {"ftp://127.0.0.1/x", "file:///etc/passwd", "127.0.0.1/x", "",
                          "http://user:pw@127.0.0.1/x"}) {
    SCOPED_TRACE(url);
    EXPECT_EQ(Fetch(url).error, TRESTErrorKind::BadAddress);
  }
}

TEST_F(RESTClientTest, LoopbackHosts) {
  for (const char* h : {"127.0.0.1", "127.255.0.9", "::1", "localhost", "LOCALHOST"})
    EXPECT_TRUE(rest::IsLoopbackHost(h)) << h;
  for (const char* h : {"128.0.0.1", "10.0.0.1", "::2", "localhost.example.com", "0.0.0.0"})
    EXPECT_FALSE(rest::IsLoopbackHost(h)) << h;
}

TEST_F(RESTClientTest, TlsIsVerifiedAndTheCaFileAddsAnAuthority) {
  Serve(true);
  ASSERT_EQ(server_->BaseURL().rfind("https://", 0), 0u);
  const Outcome refused = Fetch(Address("GO"));
  EXPECT_EQ(refused.error, TRESTErrorKind::Unreachable);
  EXPECT_EQ(server_->RequestCount(), 0u);
  const Outcome accepted = Fetch(Address("GO"), kPassword, dir_.path() + "/ca.pem");
  EXPECT_FALSE(accepted.error) << accepted.message;
  EXPECT_EQ(accepted.status, 200);
  EXPECT_EQ(accepted.content, kCodes);
}

TEST_F(RESTClientTest, RedirectsKeepTheRules) {
  Serve();
  ASSERT_NE(server_->OtherPort(), 0);
  // Another host gets the request without the credentials.
  Reply("GO", "redirect={other}{path}");
  const Outcome other = Fetch(Address("GO"));
  EXPECT_FALSE(other.error);
  EXPECT_EQ(other.status, 401);
  auto log = server_->RequestLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_NE(log[0].find("\"authentication\":\"ok\",\"status\":302"), std::string::npos);
  EXPECT_NE(log[1].find("\"host\":\"127.0.0.2:"), std::string::npos) << log[1];
  EXPECT_NE(log[1].find("\"user\":\"\",\"authentication\":\"none\""), std::string::npos) << log[1];

  // A redirect back to an address already asked is a loop, told as one.
  for (const char* loop : {"redirect={self}{path}", "redirect={self}{path}?hop=0"}) {
    SCOPED_TRACE(loop);
    Reply("GO", loop);
    server_->ClearLog();
    const Outcome o = Fetch(Address("GO"));
    EXPECT_EQ(o.error, TRESTErrorKind::RedirectLoop) << o.message;
    EXPECT_LE(server_->RequestCount(), 3u);
  }

  Reply("GO", "redirect_hops=10");
  EXPECT_EQ(Fetch(Address("GO")).status, 200);
  Reply("GO", "redirect_hops=11");
  server_->ClearLog();
  EXPECT_EQ(Fetch(Address("GO")).error, TRESTErrorKind::RedirectRefused);
  EXPECT_EQ(server_->RequestCount(), 11u);

  for (const char* away : {"http://192.0.2.1/x", "ftp://127.0.0.1/x", "http://u:p@127.0.0.1/x"}) {
    SCOPED_TRACE(away);
    Reply("GO", std::string("redirect=") + away);
    EXPECT_EQ(Fetch(Address("GO")).error, TRESTErrorKind::RedirectRefused);
  }
}

TEST_F(RESTClientTest, BodyIsDecodedByItsCharset) {
  Serve();
  struct Case {
    const char* type;
    std::string raw;
    std::string text;
  } cases[] = {
      {"application/json; charset=ISO-8859-1", "\"caf\xE9\"", "\"caf\xC3\xA9\""},
      {"application/json; charset=\"latin1\"", "\xE9", "\xC3\xA9"},
      {"application/json; charset=utf-8", "\"caf\xC3\xA9\"", "\"caf\xC3\xA9\""},
      {"application/json", "\"caf\xC3\xA9\"", "\"caf\xC3\xA9\""},
      {"application/json; charset=klingon", "\xC3\xA9", "\xC3\xA9"},
      {"application/json; charset=utf-8",
       "a\xFF"
       "b",
       "a\xEF\xBF\xBD"
       "b"},
      {"text/plain; charset=us-ascii", "a\xE9", "a\xEF\xBF\xBD"},
      // UTF-16 by its name or its byte-order mark; the mark is no part of the text.
      {"application/json; charset=UTF-16LE", std::string("\"\0\xE9\0\"\0", 6), "\"\xC3\xA9\""},
      {"application/json; charset=utf-16be", std::string("\0\"\0\xE9\0\"", 6), "\"\xC3\xA9\""},
      {"application/json; charset=utf-16", std::string("\xFF\xFE\xE9\0", 4), "\xC3\xA9"},
      {"application/json; charset=utf-16", std::string("\xFE\xFF\0\xE9", 4), "\xC3\xA9"},
      {"application/json; charset=utf-16", std::string("\0\xE9", 2), "\xC3\xA9"},
      {"application/json; charset=utf-16le", std::string("\x3D\xD8\x00\xDE", 4),
       "\xF0\x9F\x98\x80"},
      {"application/json; charset=utf-16le",
       std::string("\x00\xD8"
                   "a\0",
                   4),
       "\xEF\xBF\xBD"
       "a"},
      {"application/json; charset=utf-16le", std::string("a\0b", 3), "a\xEF\xBF\xBD"},
      {"application/json; charset=windows-1252",
       "\x93"
       "caf\xE9\x94 \x80",
       "\xE2\x80\x9C"
       "caf\xC3\xA9\xE2\x80\x9D \xE2\x82\xAC"},
      {"application/json; charset=utf-8", "\xEF\xBB\xBF{}", "{}"},
      {"application/json", "\xEF\xBB\xBF{}", "{}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    WriteFile(dir_.path() + "/GO.json", c.raw);
    Reply("GO", std::string("content_type=") + c.type);
    const Outcome o = Fetch(Address("GO"));
    EXPECT_EQ(o.status, 200);
    EXPECT_EQ(o.content, c.text);
  }
}

TEST_F(RESTClientTest, FixtureDatesFollowTheServingDay) {
  WriteFile(dir_.path() + "/GO.json", "[\"{today}\",\"{today-30}\",\"{today+1}\",\"{tomorrow}\"]");
  Serve();
  const Outcome o = Fetch(Address("GO"));
  ASSERT_EQ(o.status, 200);
  std::time_t now = std::time(nullptr);
  auto day = [&](int offset) {
    std::time_t t = now + offset * 86400;
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
    return std::string(buf);
  };
  EXPECT_EQ(o.content,
            "[\"" + day(0) + "\",\"" + day(-30) + "\",\"" + day(1) + "\",\"{tomorrow}\"]");
}

TEST_F(RESTClientTest, TheStandInEncodesAsTold) {
  const std::string text = "{\"nome\":\"Paran\xC3\xA1 \xE2\x80\x9C\xE2\x82\xAC\xE2\x80\x9D\"}";
  WriteFile(dir_.path() + "/GO.json", text);
  Serve();
  for (const char* charset : {"utf-16le", "utf-16be", "utf-16", "windows-1252", "utf-8-bom"}) {
    SCOPED_TRACE(charset);
    Reply("GO", std::string("encode=") + charset);
    const Outcome o = Fetch(Address("GO"));
    EXPECT_EQ(o.status, 200);
    EXPECT_EQ(o.content, text);
  }
}

TEST_F(RESTClientTest, TheTimeOutsBoundTheWholeExchange) {
  Serve();
  // Never silent for a second, and a byte every 250 ms for about twelve seconds: given up when
  // the two time-outs (2 s) have passed, give or take a loaded machine.
  Reply("GO", "trickle_ms=250");
  const auto start = std::chrono::steady_clock::now();
  const Outcome o = Fetch(Address("GO"));
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(o.error, TRESTErrorKind::Unreachable);
  EXPECT_LT(took, std::chrono::seconds(6));
  // A slow reply that ends within the bound is a reply.
  WriteFile(dir_.path() + "/GO.json", "[]");
  Reply("GO", "trickle_ms=100");
  const Outcome slow = Fetch(Address("GO"));
  EXPECT_FALSE(slow.error) << slow.message;
  EXPECT_EQ(slow.content, "[]");
}

// Sets an environment variable for the scope of a test.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* v = std::getenv(name)) old_ = v;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST_F(RESTClientTest, NoProxyButTheOneNamed) {
  Serve();
  ASSERT_NE(server_->OtherPort(), 0);
  const std::string proxy = "http://127.0.0.2:" + std::to_string(server_->OtherPort());
  {
    // The environment's proxies are not used: the request, with its credentials, goes to the
    // server alone.
    ScopedEnv http("http_proxy", proxy), https("https_proxy", proxy), all("all_proxy", proxy),
        none("no_proxy", "");
    const Outcome o = Fetch(Address("GO"));
    EXPECT_FALSE(o.error) << o.message;
    EXPECT_EQ(o.status, 200);
    const auto log = server_->RequestLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("\"host\":\"127.0.0.1:"), std::string::npos) << log[0];
    EXPECT_NE(log[0].find("\"authentication\":\"ok\",\"status\":200"), std::string::npos);
  }
  // A proxy named by the client is used, as a tunnel: the stand-in refuses to tunnel, so the
  // request reaches neither listener as a request.
  server_->ClearLog();
  proxy_ = proxy;
  const Outcome o = Fetch(Address("GO"));
  EXPECT_EQ(o.error, TRESTErrorKind::Unreachable);
  EXPECT_EQ(server_->RequestCount(), 0u);
}

TEST_F(RESTClientTest, NoFailureModeEndsTheServer) {
  Serve();
  const std::string path = std::string(fiscalws::kPathPrefix) + "GO";
  const char* modes[] = {"oversize=length",       "oversize=stream",       "cut_after=5",
                         "stall_after=5",         "trickle_ms=5",          "status=500\nbody=x",
                         "redirect={self}{path}", "redirect_hops=2",       "delay_headers_ms=50",
                         "encode=utf-16",         "content_type=text/html"};
  for (const char* mode : modes) {
    SCOPED_TRACE(mode);
    Reply("GO", mode);
    // Read as far as the server sends, past the client's limits.
    const std::size_t n = ReadToTheEnd(server_->Port(), path, std::chrono::milliseconds(1500));
    EXPECT_GT(n, 0u);
    if (std::string(mode) == "oversize=length") {
      EXPECT_GT(n, 16u * 1024u * 1024u);
    }
  }
  std::filesystem::remove(dir_.path() + "/GO.reply");
  const Outcome o = Fetch(Address("GO"));
  EXPECT_EQ(o.status, 200);
  EXPECT_EQ(o.content, kCodes);
}

}  // namespace
