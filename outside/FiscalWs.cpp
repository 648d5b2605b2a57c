#include "FiscalWs.h"

#include <fcntl.h>
#include <httplib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "rtl/Utf8.h"

namespace fiscalws {

namespace {

constexpr std::size_t kOversize = 16u * 1024u * 1024u + 1u;
constexpr auto kStallLimit = std::chrono::seconds(20);  // a stall ends by then in any case

std::string JsonString(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

std::string Base64Decode(const std::string& in) {
  auto val = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  std::string out;
  unsigned buf = 0;
  int bits = 0;
  for (char c : in) {
    if (c == '=') break;
    const int v = val(c);
    if (v < 0) return {};
    buf = (buf << 6) | static_cast<unsigned>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((buf >> bits) & 0xFF);
    }
  }
  return out;
}

bool SameText(const std::string& a, const std::string& b) {
  if (b.empty() || a.size() != b.size()) return false;
  // Compares every byte, so the time taken does not tell where they differ.
  unsigned diff = 0;
  for (std::size_t i = 0; i < a.size(); ++i)
    diff |= static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(b[i]);
  return diff == 0;
}

std::string Unescape(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      const char n = s[++i];
      out += n == 'n' ? '\n' : n == 'r' ? '\r' : n == 't' ? '\t' : n;
    } else {
      out += s[i];
    }
  }
  return out;
}

std::map<std::string, std::string> ReadReply(const std::string& path) {
  std::map<std::string, std::string> keys;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    keys[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return keys;
}

std::string ReadFile(const std::string& path, bool& found) {
  std::ifstream in(path, std::ios::binary);
  found = static_cast<bool>(in);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string DayText(int offsetDays) {
  const std::time_t t = std::time(nullptr) + static_cast<std::time_t>(offsetDays) * 86400;
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[16];
  std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
  return buf;
}

// {today}, {today+N}, {today-N}.
std::string WithDates(const std::string& s) {
  std::string out;
  std::size_t i = 0;
  while (i < s.size()) {
    const auto at = s.find("{today", i);
    if (at == std::string::npos) break;
    out.append(s, i, at - i);
    const auto close = s.find('}', at);
    if (close == std::string::npos) break;
    const std::string inner = s.substr(at + 6, close - at - 6);
    int offset = 0;
    bool ok = inner.empty();
    if (!ok && (inner[0] == '+' || inner[0] == '-') && inner.size() > 1 &&
        inner.find_first_not_of("0123456789", 1) == std::string::npos) {
      offset = std::stoi(inner.substr(1)) * (inner[0] == '-' ? -1 : 1);
      ok = true;
    }
    out += ok ? DayText(offset) : s.substr(at, close - at + 1);
    i = close + 1;
  }
  out.append(s, i, std::string::npos);
  return out;
}

bool ValidUf(const std::string& uf) {
  if (uf.empty() || uf.size() > 16) return false;
  for (char c : uf)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
  return true;
}

// The UTF-8 body in another charset, and the name the reply gives it ("" for unknown names).
std::string Encoded(const std::string& body, const std::string& charset, std::string& name) {
  auto utf16 = [&body](bool little, bool mark) {
    std::string out;
    auto unit = [&out, little](char32_t u) {
      const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
      out += little ? lo : hi;
      out += little ? hi : lo;
    };
    if (mark) unit(0xFEFF);
    for (std::size_t i = 0; i < body.size();) {
      char32_t c = rtl::utf8::Next(body, i);
      if (c >= rtl::utf8::kRawByte) c = 0xFFFD;
      if (c >= 0x10000) {
        c -= 0x10000;
        unit(0xD800 + (c >> 10));
        unit(0xDC00 + (c & 0x3FF));
      } else {
        unit(c);
      }
    }
    return out;
  };
  name = charset;
  if (charset == "utf-16le") return utf16(true, false);
  if (charset == "utf-16be") return utf16(false, false);
  if (charset == "utf-16") return utf16(true, true);  // little-endian, told by its mark
  if (charset == "windows-1252") return rtl::utf8::ToCp1252(body);
  if (charset == "utf-8-bom") {
    name = "utf-8";
    return "\xEF\xBB\xBF" + body;
  }
  name.clear();
  return body;
}

int Number(const std::map<std::string, std::string>& keys, const char* key, int fallback) {
  const auto it = keys.find(key);
  if (it == keys.end()) return fallback;
  try {
    return std::stoi(it->second);
  } catch (const std::exception&) {
    return fallback;
  }
}

}  // namespace

// A content provider that never lets an exception out: it would end the server's thread, and
// with it the process that runs the stand-in. A failure closes that connection only.
template <typename F>
auto Guarded(F f) {
  return [f = std::move(f)](auto&&... a) {
    try {
      return f(std::forward<decltype(a)>(a)...);
    } catch (...) {
      return false;
    }
  };
}

struct TFiscalWsServer::Impl {
  TServerOptions opt;
  std::unique_ptr<httplib::Server> main;
  std::unique_ptr<httplib::Server> other;
  std::thread mainThread, otherThread;
  int port = 0, otherPort = 0;
  mutable std::mutex mu;
  std::condition_variable stopCv;
  bool stopping = false;
  std::vector<std::string> log;
  int logFd = -1;  // the request log file, appended to; readable by its owner alone

  ~Impl() {
    if (logFd >= 0) ::close(logFd);
  }

  std::string Self() const {
    return std::string(opt.certFile.empty() ? "http" : "https") + "://" + opt.host + ":" +
           std::to_string(port);
  }

  // Waits up to `d`; false when the server is stopping.
  bool Pause(std::chrono::milliseconds d) {
    std::unique_lock<std::mutex> lock(mu);
    return !stopCv.wait_for(lock, d, [this] { return stopping; });
  }

  void Log(const httplib::Request& req, const std::string& user, const char* auth, int status) {
    const std::string line =
        "{\"method\":" + JsonString(req.method) + ",\"path\":" + JsonString(req.path) +
        ",\"host\":" + JsonString(req.get_header_value("Host")) +
        ",\"content_type\":" + JsonString(req.get_header_value("Content-Type")) +
        ",\"accept\":" + JsonString(req.get_header_value("Accept")) +
        ",\"user\":" + JsonString(user) + ",\"authentication\":\"" + auth +
        "\",\"status\":" + std::to_string(status) + "}";
    std::lock_guard<std::mutex> lock(mu);
    log.push_back(line);
    if (logFd >= 0) {
      const std::string out = line + '\n';
      for (std::size_t at = 0; at < out.size();) {
        const ssize_t n = ::write(logFd, out.data() + at, out.size() - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // a full disk costs the log line, never the reply
        at += static_cast<std::size_t>(n);
      }
    }
  }

  void Handle(const httplib::Request& req, httplib::Response& res, bool mainListener) {
    // The second listener stands for a proxy too: a request sent to it as to a proxy (an
    // absolute address) is answered 502, so a client that used one is seen. (The library
    // refuses a tunnel, CONNECT, before it reaches here.)
    if (!mainListener && req.target.rfind("http", 0) == 0) {
      res.status = 502;
      res.set_content("Proxy", "text/plain; charset=utf-8");
      Log(req, "", "none", res.status);
      return;
    }
    std::string user;
    const char* auth = "none";
    const std::string header = req.get_header_value("Authorization");
    if (header.rfind("Basic ", 0) == 0) {
      const std::string plain = Base64Decode(header.substr(6));
      // Without the colon there is no telling the user from the password: nothing of it is
      // logged.
      const auto colon = plain.find(':');
      if (colon != std::string::npos) user = plain.substr(0, colon);
      const std::string password = colon == std::string::npos ? "" : plain.substr(colon + 1);
      auth = colon != std::string::npos && user == kUser && SameText(password, opt.password)
                 ? "ok"
                 : "wrong";
    } else if (!header.empty()) {
      auth = "wrong";
    }

    const std::string prefix = kPathPrefix;
    const std::string uf =
        req.path.rfind(prefix, 0) == 0 ? req.path.substr(prefix.size()) : std::string();
    bool found = false;
    std::string body;
    if (req.method == "GET" && ValidUf(uf))
      body = ReadFile(opt.fixtures + "/" + uf + ".json", found);
    if (!found) {
      res.status = 404;
      res.set_content(
          "<html><head><title>404 Not Found</title></head><body><h1>Not Found</h1>"
          "</body></html>",
          "text/html; charset=utf-8");
      Log(req, user, auth, res.status);
      return;
    }
    if (std::string(auth) != "ok") {
      res.status = 401;
      res.set_header("WWW-Authenticate", "Basic realm=\"fiscal\"");
      res.set_content("Unauthorized", "text/plain; charset=utf-8");
      Log(req, user, auth, res.status);
      return;
    }

    const auto keys = mainListener ? ReadReply(opt.fixtures + "/" + uf + ".reply")
                                   : std::map<std::string, std::string>{};
    // A late reply is logged when the request arrives, so the log never lags behind a client
    // that gave up waiting.
    const int delay = Number(keys, "delay_headers_ms", 0);
    auto late = [&] { return delay <= 0 || Pause(std::chrono::milliseconds(delay)); };

    const int hops = Number(keys, "redirect_hops", 0);
    const int hop = req.has_param("hop") ? std::atoi(req.get_param_value("hop").c_str()) : 0;
    std::string location;
    if (hop < hops) {
      location = req.path + "?hop=" + std::to_string(hop + 1);
    } else if (auto it = keys.find("redirect"); it != keys.end() && hop == 0) {
      location = it->second;
      auto put = [&location](const std::string& what, const std::string& with) {
        for (auto at = location.find(what); at != std::string::npos;
             at = location.find(what, at + with.size()))
          location.replace(at, what.size(), with);
      };
      put("{self}", Self());
      put("{other}", "http://127.0.0.2:" + std::to_string(otherPort));
      put("{path}", req.path);
    }
    if (!location.empty()) {
      res.status = 302;
      res.set_header("Location", location);
      Log(req, user, auth, res.status);
      late();
      return;
    }

    if (auto it = keys.find("body"); it != keys.end()) body = Unescape(it->second);
    body = WithDates(body);
    res.status = Number(keys, "status", 200);
    std::string type = "application/json; charset=utf-8";
    if (auto it = keys.find("encode"); it != keys.end()) {
      std::string name;
      body = Encoded(body, it->second, name);
      type = "application/json" + (name.empty() ? std::string() : "; charset=" + name);
    }
    if (auto it = keys.find("content_type"); it != keys.end()) type = it->second;

    const int stallAfter = Number(keys, "stall_after", -1);
    const int cutAfter = Number(keys, "cut_after", -1);
    const int trickle = Number(keys, "trickle_ms", 0);
    const auto oversize = keys.find("oversize");
    Log(req, user, auth, res.status);
    if (!late()) return;
    if (oversize != keys.end()) {
      // A reply with a length ends by its length; only a streamed one is ended by done(), which
      // the library leaves unset for the other (calling it there would throw).
      const bool streamed = oversize->second == "stream";
      auto provider = [streamed](std::size_t offset, httplib::DataSink& sink) {
        static const std::string block(64 * 1024, ' ');
        const std::size_t n = std::min(block.size(), kOversize - offset);
        if (!sink.write(block.data(), n)) return false;
        if (streamed && offset + n >= kOversize) sink.done();
        return true;
      };
      if (streamed)
        res.set_chunked_content_provider(type, Guarded(provider));
      else
        res.set_content_provider(
            kOversize, type,
            Guarded([provider](std::size_t offset, std::size_t, httplib::DataSink& sink) {
              return provider(offset, sink);
            }));
      return;
    }
    if (stallAfter >= 0 || cutAfter >= 0) {
      const std::size_t n = static_cast<std::size_t>(stallAfter >= 0 ? stallAfter : cutAfter);
      const bool stall = stallAfter >= 0;
      res.set_content_provider(
          body.size() + 1, type,
          Guarded([this, body, n, stall](std::size_t offset, std::size_t, httplib::DataSink& sink) {
            if (offset < n && offset < body.size())
              return sink.write(body.data() + offset, std::min(n, body.size()) - offset);
            if (stall) Pause(kStallLimit);
            return false;  // closes the connection with the body unfinished
          }));
      return;
    }
    if (trickle > 0 && !body.empty()) {
      // One byte at a time, each after a pause: never silent for long, never done soon.
      res.set_content_provider(
          body.size(), type,
          Guarded([this, body, trickle](std::size_t offset, std::size_t, httplib::DataSink& sink) {
            if (!Pause(std::chrono::milliseconds(trickle))) return false;
            return sink.write(body.data() + offset, 1);
          }));
      return;
    }
    res.set_content(body, type);
  }
};

TFiscalWsServer::TFiscalWsServer(TServerOptions options) : impl_(std::make_unique<Impl>()) {
  impl_->opt = std::move(options);
}

TFiscalWsServer::~TFiscalWsServer() {
  Stop();
}

void TFiscalWsServer::Start() {
  Impl& m = *impl_;
  if (!m.opt.logFile.empty() && m.logFd < 0) {
    // The log names users and hosts: the owner's alone, a file of an earlier run included.
    m.logFd = ::open(m.opt.logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (m.logFd < 0 || ::fchmod(m.logFd, S_IRUSR | S_IWUSR) != 0)
      throw std::runtime_error("Cannot write the request log " + m.opt.logFile + ": " +
                               std::strerror(errno));
  }
  auto setUp = [&m](httplib::Server& s, bool mainListener) {
    auto h = [&m, mainListener](const httplib::Request& req, httplib::Response& res) {
      m.Handle(req, res, mainListener);
    };
    s.Get(".*", h);
    s.Post(".*", h);
    s.Put(".*", h);
    s.Delete(".*", h);
    s.set_keep_alive_max_count(1);
  };
  if (!m.opt.certFile.empty() && !m.opt.keyFile.empty())
    m.main = std::make_unique<httplib::SSLServer>(m.opt.certFile.c_str(), m.opt.keyFile.c_str());
  else
    m.main = std::make_unique<httplib::Server>();
  if (!m.main->is_valid()) throw std::runtime_error("Cannot load the TLS certificate or key");
  setUp(*m.main, true);
  if (m.opt.port == 0) {
    m.port = m.main->bind_to_any_port(m.opt.host);
    if (m.port <= 0) throw std::runtime_error("Cannot listen on " + m.opt.host);
  } else {
    if (!m.main->bind_to_port(m.opt.host, m.opt.port))
      throw std::runtime_error("Cannot listen on " + m.opt.host + ":" + std::to_string(m.opt.port));
    m.port = m.opt.port;
  }
  if (m.opt.secondListener) {
    m.other = std::make_unique<httplib::Server>();
    setUp(*m.other, false);
    m.otherPort = m.other->bind_to_any_port("127.0.0.2");
    if (m.otherPort <= 0) m.other.reset(), m.otherPort = 0;
  }
  m.mainThread = std::thread([&m] { m.main->listen_after_bind(); });
  if (m.other) m.otherThread = std::thread([&m] { m.other->listen_after_bind(); });
  // A stop before a listener runs would be lost (it would then accept forever): wait for both.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (httplib::Server* s : {m.main.get(), m.other.get()})
    while (s && !s->is_running()) {
      if (std::chrono::steady_clock::now() > limit) {
        Stop();
        throw std::runtime_error("The server did not start listening");
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void TFiscalWsServer::Stop() {
  Impl& m = *impl_;
  {
    std::lock_guard<std::mutex> lock(m.mu);
    m.stopping = true;
  }
  m.stopCv.notify_all();
  if (m.main) m.main->stop();
  if (m.other) m.other->stop();
  if (m.mainThread.joinable()) m.mainThread.join();
  if (m.otherThread.joinable()) m.otherThread.join();
}

int TFiscalWsServer::Port() const {
  return impl_->port;
}
int TFiscalWsServer::OtherPort() const {
  return impl_->otherPort;
}
std::string TFiscalWsServer::BaseURL() const {
  return impl_->Self();
}

std::vector<std::string> TFiscalWsServer::RequestLog() const {
  std::lock_guard<std::mutex> lock(impl_->mu);
  return impl_->log;
}

std::size_t TFiscalWsServer::RequestCount() const {
  std::lock_guard<std::mutex> lock(impl_->mu);
  return impl_->log.size();
}

void TFiscalWsServer::ClearLog() {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->log.clear();
}

}  // namespace fiscalws
