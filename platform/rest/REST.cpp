#include "REST.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

#include "rtl/Utf8.h"

namespace rest {

namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::string Trim(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r' || s[b] == '\n')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n'))
    --e;
  return std::string(s.substr(b, e - b));
}

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct UrlDeleter {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;
struct EasyDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;
struct ListDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
using HeaderList = std::unique_ptr<curl_slist, ListDeleter>;

// A part of a parsed address, or none.
bool Part(CURLU* u, CURLUPart what, std::string& out, unsigned flags = 0) {
  char* p = nullptr;
  if (curl_url_get(u, what, &p, flags) != CURLUE_OK || !p) return false;
  out = p;
  curl_free(p);
  return true;
}

bool PartsOf(CURLU* u, TURLParts& parts) {
  std::string scheme, host, port, ignored;
  if (!Part(u, CURLUPART_SCHEME, scheme) || !Part(u, CURLUPART_HOST, host)) return false;
  parts.scheme = Lower(scheme);
  if (parts.scheme != "http" && parts.scheme != "https") return false;
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  parts.host = Lower(host);
  if (parts.host.empty()) return false;
  if (!Part(u, CURLUPART_PORT, port, CURLU_DEFAULT_PORT)) return false;
  parts.port = std::atoi(port.c_str());
  parts.userInfo = Part(u, CURLUPART_USER, ignored) || Part(u, CURLUPART_PASSWORD, ignored) ||
                   Part(u, CURLUPART_OPTIONS, ignored);
  parts.query = Part(u, CURLUPART_QUERY, ignored);
  parts.fragment = Part(u, CURLUPART_FRAGMENT, ignored);
  return true;
}

UrlHandle Parsed(const std::string& url) {
  UrlHandle u(curl_url());
  if (!u || curl_url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return nullptr;
  return u;
}

bool SameOrigin(const TURLParts& a, const TURLParts& b) {
  return a.scheme == b.scheme && a.host == b.host && a.port == b.port;
}

bool SchemeAllowed(const TURLParts& p, bool allowHttp) {
  return p.scheme == "https" || allowHttp || IsLoopbackHost(p.host);
}

bool IsRedirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

const THeader* FindHeader(const std::vector<THeader>& headers, std::string_view name) {
  for (const auto& h : headers)
    if (Lower(h.name) == name) return &h;
  return nullptr;
}

// What one exchange with the server gave.
struct Exchange {
  CURL* handle = nullptr;
  int status = 0;
  std::vector<THeader> headers;
  std::string body;
  bool tooLarge = false;
  bool idle = false;
  std::chrono::milliseconds idleLimit{0};
  std::optional<std::chrono::steady_clock::time_point> lastByte;  // set once connected
  void Heard() { lastByte = std::chrono::steady_clock::now(); }
};

size_t OnBody(char* data, size_t size, size_t n, void* user) {
  auto* ex = static_cast<Exchange*>(user);
  const size_t len = size * n;
  if (ex->body.size() + len > kMaxReplyBytes) {
    ex->tooLarge = true;
    return 0;  // stops the transfer
  }
  ex->body.append(data, len);
  ex->Heard();
  return len;
}

size_t OnHeader(char* data, size_t size, size_t n, void* user) {
  auto* ex = static_cast<Exchange*>(user);
  const size_t len = size * n;
  const std::string_view line(data, len);
  ex->Heard();
  if (line.rfind("HTTP/", 0) == 0) {
    ex->headers.clear();  // an interim reply (100 Continue) is followed by the real one
    return len;
  }
  const auto colon = line.find(':');
  if (colon != std::string_view::npos)
    ex->headers.push_back({Trim(line.substr(0, colon)), Trim(line.substr(colon + 1))});
  return len;
}

// The idle-read time-out: the reply may stay silent for idleLimit after the connection is made
// or after its last byte, however long the whole exchange takes.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* ex = static_cast<Exchange*>(user);
  curl_off_t connected = 0;
  curl_easy_getinfo(ex->handle, CURLINFO_CONNECT_TIME_T, &connected);
  if (connected <= 0) return 0;  // still connecting: the connect time-out governs
  const auto now = std::chrono::steady_clock::now();
  if (!ex->lastByte) ex->lastByte = now;
  if (now - *ex->lastByte > ex->idleLimit) {
    ex->idle = true;
    return 1;  // aborts the transfer
  }
  return 0;
}

CURLcode OnSslContext(CURL*, void* sslctx, void* user) {
  const auto* caFile = static_cast<const std::string*>(user);
  X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslctx));
  if (!store || X509_STORE_load_locations(store, caFile->c_str(), nullptr) != 1)
    return CURLE_SSL_CACERT_BADFILE;
  return CURLE_OK;
}

void Wipe(std::string& s) {
  volatile char* p = s.data();
  for (std::size_t i = 0; i < s.size(); ++i) p[i] = 0;
  s.clear();
}

// The four bytes of one malformed sequence.
void AppendReplacement(std::string& out) {
  out += "\xEF\xBF\xBD";
}

}  // namespace

bool ParseURL(const std::string& url, TURLParts& parts) {
  GlobalInit();
  UrlHandle u = Parsed(url);
  return u && PartsOf(u.get(), parts);
}

bool IsLoopbackHost(const std::string& host) {
  const std::string h = Lower(host);
  if (h == "localhost" || h == "localhost.") return true;
  in_addr v4{};
  if (inet_pton(AF_INET, h.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  if (inet_pton(AF_INET6, h.c_str(), &v6) == 1)
    return std::memcmp(&v6, &in6addr_loopback, sizeof v6) == 0;
  return false;
}

THTTPBasicAuthenticator::~THTTPBasicAuthenticator() {
  Wipe(password_);
}

void THTTPBasicAuthenticator::ResetToDefaults() {
  username_.clear();
  Wipe(password_);
}

void THTTPBasicAuthenticator::SetPassword(std::string p) {
  Wipe(password_);
  password_ = std::move(p);
}

void TRESTClient::ResetToDefaults() {
  baseURL_.clear();
  contentType_.clear();
  authenticator_ = nullptr;
  connectTimeout_ = 30000;
  readTimeout_ = 30000;
  allowHttp_ = false;
  caFile_.clear();
  proxy_.clear();
}

void TRESTResponse::ResetToDefaults() {
  statusCode_ = 0;
  contentType_.clear();
  charset_.clear();
  headers_.clear();
  raw_.clear();
  content_.clear();
}

void TRESTResponse::Fill(int status, std::vector<THeader> headers, std::string raw) {
  statusCode_ = status;
  headers_ = std::move(headers);
  raw_ = std::move(raw);
  contentType_.clear();
  charset_.clear();
  if (const THeader* ct = FindHeader(headers_, "content-type")) {
    const std::string& v = ct->value;
    const auto semi = v.find(';');
    contentType_ = Trim(v.substr(0, semi));
    for (std::size_t at = semi; at != std::string::npos;) {
      const auto next = v.find(';', at + 1);
      const std::string param =
          Trim(v.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1));
      if (Lower(param.substr(0, 8)) == "charset=") {
        charset_ = Trim(param.substr(8));
        if (charset_.size() >= 2 && charset_.front() == '"' && charset_.back() == '"')
          charset_ = charset_.substr(1, charset_.size() - 2);
      }
      at = next;
    }
  }
  content_ = DecodeCharset(raw_, charset_);
}

std::string DecodeCharset(const std::string& raw, const std::string& charset) {
  const std::string cs = Lower(charset);
  std::string out;
  out.reserve(raw.size());
  if (cs == "utf-16" || cs == "utf-16le" || cs == "utf-16be") {
    // The byte-order mark decides where the charset leaves the order open; big-endian without.
    bool little = cs == "utf-16le";
    std::size_t i = 0;
    if (raw.size() >= 2 && cs == "utf-16") {
      const auto b0 = static_cast<unsigned char>(raw[0]), b1 = static_cast<unsigned char>(raw[1]);
      if ((b0 == 0xFF && b1 == 0xFE) || (b0 == 0xFE && b1 == 0xFF)) {
        little = b0 == 0xFF;
        i = 2;
      }
    }
    auto unit = [&raw, little](std::size_t at) {
      const auto a = static_cast<unsigned char>(raw[at]),
                 b = static_cast<unsigned char>(raw[at + 1]);
      return static_cast<char32_t>(little ? (b << 8 | a) : (a << 8 | b));
    };
    bool first = true;
    for (; i + 1 < raw.size(); i += 2) {
      char32_t c = unit(i);
      if (c >= 0xD800 && c <= 0xDBFF && i + 3 < raw.size()) {
        const char32_t low = unit(i + 2);
        if (low >= 0xDC00 && low <= 0xDFFF) {
          c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
          i += 2;
        }
      }
      if (c >= 0xD800 && c <= 0xDFFF)
        AppendReplacement(out);  // a surrogate without its pair
      else if (!(first && c == 0xFEFF))
        rtl::utf8::Append(out, c);
      first = false;
    }
    if (i < raw.size()) AppendReplacement(out);  // an odd last byte
    return out;
  }
  if (cs == "windows-1252" || cs == "cp1252" || cs == "x-cp1252") return rtl::utf8::FromCp1252(raw);
  if (cs == "iso-8859-1" || cs == "latin1" || cs == "iso_8859-1" || cs == "l1") {
    for (unsigned char c : raw) rtl::utf8::Append(out, c);
    return out;
  }
  if (cs == "us-ascii" || cs == "ascii") {
    for (unsigned char c : raw)
      if (c < 0x80)
        out += static_cast<char>(c);
      else
        AppendReplacement(out);
    return out;
  }
  // UTF-8, named or not; a byte-order mark before it is no part of the text.
  const std::size_t bom = raw.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
  for (std::size_t i = bom; i < raw.size();) {
    const std::size_t start = i;
    if (rtl::utf8::Next(raw, i) >= rtl::utf8::kRawByte)
      AppendReplacement(out);
    else
      out.append(raw, start, i - start);
  }
  return out;
}

void TRESTRequest::ResetToDefaults() {
  method_ = TRESTRequestMethod::rmGET;
  body_.clear();
  bodyType_.clear();
  if (response_) response_->ResetToDefaults();
}

void TRESTRequest::AddBody(std::string body, std::string contentType) {
  body_ = std::move(body);
  bodyType_ = std::move(contentType);
}

void TRESTRequest::Execute() {
  if (!client_ || !response_)
    throw ERESTException(TRESTErrorKind::BadAddress, "The request has no client or no response");
  GlobalInit();
  response_->ResetToDefaults();
  const TRESTClient& c = *client_;
  TURLParts base;
  if (!ParseURL(c.BaseURL(), base) || base.userInfo)
    throw ERESTException(TRESTErrorKind::BadAddress,
                         "The address is not an http or https address with a host");
  if (!SchemeAllowed(base, c.AllowHttp()))
    throw ERESTException(TRESTErrorKind::SchemeRefused,
                         "Plain http is allowed only to this computer: use https");

  const std::string contentType = bodyType_.empty() ? c.ContentType() : bodyType_;
  std::string url = c.BaseURL();
  TURLParts here = base;
  // The time-outs bound the whole exchange too: a server that trickles a byte now and then
  // keeps the idle limit from ever passing.
  const int limitMs = std::max(1, c.ConnectTimeout()) + std::max(1, c.ReadTimeout());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  auto tooLong = [limitMs] {
    return ERESTException(
        TRESTErrorKind::Unreachable,
        "The server did not finish its reply within " + std::to_string(limitMs) + " ms");
  };
  std::set<std::string> asked;  // the addresses of the hops so far, as libcurl writes them
  if (UrlHandle u = Parsed(url)) {
    std::string first;
    if (Part(u.get(), CURLUPART_URL, first)) asked.insert(first);
  }
  for (int hop = 0;; ++hop) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) throw tooLong();
    EasyHandle h(curl_easy_init());
    if (!h) throw ERESTException(TRESTErrorKind::Unreachable, "The HTTP client could not start");
    CURL* e = h.get();
    Exchange ex;
    char errbuf[CURL_ERROR_SIZE] = {0};
    HeaderList headers;
    auto addHeader = [&headers](const std::string& line) {
      curl_slist* l = curl_slist_append(headers.get(), line.c_str());
      if (!l)
        throw ERESTException(TRESTErrorKind::Unreachable, "The HTTP client ran out of memory");
      (void)headers.release();  // the same list, now one longer
      headers.reset(l);
    };
    if (!contentType.empty()) {
      addHeader("Content-Type: " + contentType);
      addHeader("Accept: " + contentType);
    }
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(std::max(1, c.ConnectTimeout())));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()));
    // An empty proxy turns off the environment's (http_proxy, https_proxy, all_proxy): a proxy
    // nobody named must not see the request and its credentials.
    curl_easy_setopt(e, CURLOPT_PROXY, c.Proxy().c_str());
    if (!c.Proxy().empty()) curl_easy_setopt(e, CURLOPT_HTTPPROXYTUNNEL, 1L);
    ex.handle = e;
    ex.idleLimit = std::chrono::milliseconds(std::max(1, c.ReadTimeout()));
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, &ex);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_CA_CACHE_TIMEOUT, 0L);
    if (!c.CAFile().empty()) {
      curl_easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, &OnSslContext);
      curl_easy_setopt(e, CURLOPT_SSL_CTX_DATA, &c.CAFile());
    }
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxReplyBytes));
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &ex);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &ex);
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    // The credentials go with the first request, and only to the base address's origin.
    const THTTPBasicAuthenticator* auth = c.Authenticator();
    curl_easy_setopt(e, CURLOPT_UNRESTRICTED_AUTH, 0L);
    if (auth && SameOrigin(here, base)) {
      curl_easy_setopt(e, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
      curl_easy_setopt(e, CURLOPT_USERNAME, auth->Username().c_str());
      curl_easy_setopt(e, CURLOPT_PASSWORD, auth->Password().c_str());
    }
    const CURLcode rc = curl_easy_perform(e);
    if (ex.tooLarge || rc == CURLE_FILESIZE_EXCEEDED)
      throw ERESTException(TRESTErrorKind::TooLarge, "The reply is larger than 16 MiB");
    if (ex.idle)
      throw ERESTException(
          TRESTErrorKind::Unreachable,
          "The server sent nothing for " + std::to_string(c.ReadTimeout()) + " ms");
    if (rc == CURLE_OPERATION_TIMEDOUT && std::chrono::steady_clock::now() >= deadline)
      throw tooLong();
    if (rc != CURLE_OK)
      throw ERESTException(TRESTErrorKind::Unreachable,
                           std::string("No reply from the server: ") +
                               (errbuf[0] ? errbuf : curl_easy_strerror(rc)));
    long status = 0;
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
    ex.status = static_cast<int>(status);

    const THeader* location = FindHeader(ex.headers, "location");
    if (!IsRedirect(ex.status) || !location) {
      response_->Fill(ex.status, std::move(ex.headers), std::move(ex.body));
      return;
    }
    if (hop == kMaxRedirects)
      throw ERESTException(TRESTErrorKind::RedirectRefused,
                           "More than " + std::to_string(kMaxRedirects) + " redirects");
    UrlHandle next = Parsed(url);
    TURLParts parts;
    if (!next || curl_url_set(next.get(), CURLUPART_URL, location->value.c_str(), 0) != CURLUE_OK ||
        !PartsOf(next.get(), parts) || parts.userInfo || !SchemeAllowed(parts, c.AllowHttp()))
      throw ERESTException(TRESTErrorKind::RedirectRefused,
                           "The server redirected to an address that is not allowed");
    std::string nextUrl;
    curl_url_set(next.get(), CURLUPART_FRAGMENT, nullptr, 0);
    Part(next.get(), CURLUPART_URL, nextUrl);
    if (!asked.insert(nextUrl).second)
      throw ERESTException(TRESTErrorKind::RedirectLoop,
                           "The server redirected in a loop, back to an address already asked");
    url = nextUrl;
    here = parts;
  }
}

}  // namespace rest
