// The REST client components: a client with a base address and an authenticator, a request
// that runs on it, the response it fills. One exchange at a time, synchronous, on libcurl.
//
// Rules every exchange keeps, whatever the caller sets:
// - http only to a loopback host (127.0.0.0/8, ::1, localhost) unless AllowHttp is set; any
//   other scheme is refused;
// - TLS peers are always verified (CAFile adds a certificate authority to the system's);
// - redirects are followed here, at most kMaxRedirects, each hop under the rules above; the
//   credentials go only to the scheme, host and port of the base address;
// - no proxy unless the client names one (the environment's http_proxy is not read); a named
//   proxy only tunnels, so it never reads the request;
// - the whole exchange, redirects included, ends within the connect and read time-outs
//   together, however slowly the server trickles its reply;
// - a reply body larger than kMaxReplyBytes is refused;
// - nothing is logged, and no error text holds the password.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "rtl/Classes.h"
#include "rtl/SysUtils.h"

namespace rest {

inline constexpr int kMaxRedirects = 10;
inline constexpr std::size_t kMaxReplyBytes = 16u * 1024u * 1024u;

enum class TRESTErrorKind {
  BadAddress,       // not an http(s) address with a host, or with user info, query or fragment
  SchemeRefused,    // http to a host that is not loopback
  Unreachable,      // no connection, no reply, a time-out, a reply cut short, a TLS failure
  TooLarge,         // the body would pass kMaxReplyBytes
  RedirectRefused,  // a hop to an address the rules refuse, or more than kMaxRedirects hops
  RedirectLoop,     // a hop back to an address already asked
};

class ERESTException : public rtl::Exception {
 public:
  ERESTException(TRESTErrorKind kind, std::string message)
      : rtl::Exception(std::move(message)), kind_(kind) {}
  TRESTErrorKind Kind() const { return kind_; }
  const char* ClassName() const override { return "ERESTException"; }

 private:
  TRESTErrorKind kind_;
};

// The parts of an absolute address, as the client checks it.
struct TURLParts {
  std::string scheme;  // lower case
  std::string host;    // lower case, without brackets
  int port = 0;        // the scheme's default when none is written
  bool userInfo = false;
  bool query = false;
  bool fragment = false;
};
// False when the text is not an absolute http(s) address with a host.
bool ParseURL(const std::string& url, TURLParts& parts);
bool IsLoopbackHost(const std::string& host);

class THTTPBasicAuthenticator : public rtl::TComponent {
  RTL_CLASS(THTTPBasicAuthenticator, rtl::TComponent)
 public:
  using rtl::TComponent::TComponent;
  ~THTTPBasicAuthenticator() override;
  void ResetToDefaults();
  const std::string& Username() const { return username_; }
  void SetUsername(std::string u) { username_ = std::move(u); }
  void SetPassword(std::string p);
  const std::string& Password() const { return password_; }

 private:
  std::string username_;
  std::string password_;
};

class TRESTClient : public rtl::TComponent {
  RTL_CLASS(TRESTClient, rtl::TComponent)
 public:
  using rtl::TComponent::TComponent;
  void ResetToDefaults();

  const std::string& BaseURL() const { return baseURL_; }
  void SetBaseURL(std::string u) { baseURL_ = std::move(u); }
  const std::string& ContentType() const { return contentType_; }
  void SetContentType(std::string t) { contentType_ = std::move(t); }
  THTTPBasicAuthenticator* Authenticator() const { return authenticator_; }
  void SetAuthenticator(THTTPBasicAuthenticator* a) { authenticator_ = a; }

  // Connect time-out, and how long the reply may stay silent, in milliseconds; the two together
  // bound the whole exchange.
  int ConnectTimeout() const { return connectTimeout_; }
  void SetConnectTimeout(int ms) { connectTimeout_ = ms; }
  int ReadTimeout() const { return readTimeout_; }
  void SetReadTimeout(int ms) { readTimeout_ = ms; }
  bool AllowHttp() const { return allowHttp_; }
  void SetAllowHttp(bool b) { allowHttp_ = b; }
  const std::string& CAFile() const { return caFile_; }
  void SetCAFile(std::string f) { caFile_ = std::move(f); }
  // "host:port" or "http://host:port" of a proxy to tunnel through; empty: none.
  const std::string& Proxy() const { return proxy_; }
  void SetProxy(std::string p) { proxy_ = std::move(p); }

 private:
  std::string baseURL_;
  std::string contentType_;
  THTTPBasicAuthenticator* authenticator_ = nullptr;
  int connectTimeout_ = 30000;
  int readTimeout_ = 30000;
  bool allowHttp_ = false;
  std::string caFile_;
  std::string proxy_;
};

struct THeader {
  std::string name;
  std::string value;
};

class TRESTResponse : public rtl::TComponent {
  RTL_CLASS(TRESTResponse, rtl::TComponent)
 public:
  using rtl::TComponent::TComponent;
  void ResetToDefaults();

  int StatusCode() const { return statusCode_; }
  const std::string& ContentType() const { return contentType_; }
  // The charset the reply named ("" when none).
  const std::string& ContentEncoding() const { return charset_; }
  const std::vector<THeader>& Headers() const { return headers_; }
  const std::string& RawBytes() const { return raw_; }
  // The body decoded by the reply's charset (UTF-8 when it names none or one we do not know),
  // without a byte-order mark; malformed bytes become U+FFFD.
  const std::string& Content() const { return content_; }

  // Filled by the request.
  void Fill(int status, std::vector<THeader> headers, std::string raw);

 private:
  int statusCode_ = 0;
  std::string contentType_;
  std::string charset_;
  std::vector<THeader> headers_;
  std::string raw_;
  std::string content_;
};

enum class TRESTRequestMethod { rmGET };

class TRESTRequest : public rtl::TComponent {
  RTL_CLASS(TRESTRequest, rtl::TComponent)
 public:
  using rtl::TComponent::TComponent;
  // Also resets the response.
  void ResetToDefaults();

  TRESTClient* Client() const { return client_; }
  void SetClient(TRESTClient* c) { client_ = c; }
  TRESTResponse* Response() const { return response_; }
  void SetResponse(TRESTResponse* r) { response_ = r; }
  void SetMethod(TRESTRequestMethod m) { method_ = m; }
  // The body and its content type (a GET sends none, but the type still marks the request).
  void AddBody(std::string body, std::string contentType);

  // Runs the exchange against the client's base address and fills the response; any status
  // the server answers with is a reply, not an error. Raises ERESTException.
  void Execute();

 private:
  TRESTClient* client_ = nullptr;
  TRESTResponse* response_ = nullptr;
  TRESTRequestMethod method_ = TRESTRequestMethod::rmGET;
  std::string body_;
  std::string bodyType_;
};

// A body in `charset` as UTF-8 (exposed for tests): UTF-8, UTF-16 (LE, BE, or by its
// byte-order mark, big-endian without one), ISO-8859-1, windows-1252 and US-ASCII by their
// usual names; anything else as UTF-8. A leading byte-order mark is dropped.
std::string DecodeCharset(const std::string& raw, const std::string& charset);

}  // namespace rest
