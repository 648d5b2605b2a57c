#include "Json.h"

#include "rtl/Utf8.h"

namespace rest {

namespace {

const std::string kTrue = "true";
const std::string kFalse = "false";
const std::string kNull = "null";
const std::string kEmpty;

class Parser {
 public:
  explicit Parser(std::string_view s) : s_(s) {}

  TJSONValue Document() {
    SkipBlanks();
    TJSONValue v = Value(1);
    SkipBlanks();
    if (i_ != s_.size()) Fail("text after the JSON value");
    return v;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw EJSONException("Invalid JSON at offset " + std::to_string(i_) + ": " + what);
  }

  bool AtEnd() const { return i_ >= s_.size(); }
  char Peek() const { return AtEnd() ? '\0' : s_[i_]; }

  void SkipBlanks() {
    while (!AtEnd() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r')) ++i_;
  }

  void Expect(char c) {
    if (Peek() != c) Fail(std::string("expected '") + c + "'");
    ++i_;
  }

  void Literal(std::string_view word) {
    if (s_.substr(i_, word.size()) != word) Fail("unknown literal");
    i_ += word.size();
  }

  TJSONValue Value(int depth) {
    if (AtEnd()) Fail("unexpected end of text");
    switch (s_[i_]) {
      case '{':
        return Object(depth);
      case '[':
        return Array(depth);
      case '"':
        return TJSONValue(TJSONKind::String, String());
      case 't':
        Literal("true");
        return TJSONValue(TJSONKind::True);
      case 'f':
        Literal("false");
        return TJSONValue(TJSONKind::False);
      case 'n':
        Literal("null");
        return TJSONValue(TJSONKind::Null);
      default:
        return TJSONValue(TJSONKind::Number, Number());
    }
  }

  void Deeper(int depth) const {
    if (depth > kJSONMaxDepth)
      Fail("nesting deeper than " + std::to_string(kJSONMaxDepth) + " levels");
  }

  TJSONValue Array(int depth) {
    Deeper(depth);
    TJSONValue v(TJSONKind::Array);
    ++i_;
    SkipBlanks();
    if (Peek() == ']') {
      ++i_;
      return v;
    }
    for (;;) {
      SkipBlanks();
      v.AddItem(Value(depth + 1));
      SkipBlanks();
      if (Peek() == ',') {
        ++i_;
        continue;
      }
      Expect(']');
      return v;
    }
  }

  TJSONValue Object(int depth) {
    Deeper(depth);
    TJSONValue v(TJSONKind::Object);
    ++i_;
    SkipBlanks();
    if (Peek() == '}') {
      ++i_;
      return v;
    }
    for (;;) {
      SkipBlanks();
      if (Peek() != '"') Fail("expected a member name");
      std::string name = String();
      SkipBlanks();
      Expect(':');
      SkipBlanks();
      TJSONValue member = Value(depth + 1);
      v.AddMember(std::move(name), std::move(member));
      SkipBlanks();
      if (Peek() == ',') {
        ++i_;
        continue;
      }
      Expect('}');
      return v;
    }
  }

  unsigned Hex4() {
    if (i_ + 4 > s_.size()) Fail("short \\u escape");
    unsigned u = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = s_[i_++];
      u <<= 4;
      if (c >= '0' && c <= '9')
        u |= static_cast<unsigned>(c - '0');
      else if (c >= 'a' && c <= 'f')
        u |= static_cast<unsigned>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F')
        u |= static_cast<unsigned>(c - 'A' + 10);
      else
        Fail("bad hexadecimal digit in \\u escape");
    }
    return u;
  }

  std::string String() {
    ++i_;  // the opening quote
    std::string out;
    for (;;) {
      if (AtEnd()) Fail("unterminated string");
      const auto c = static_cast<unsigned char>(s_[i_]);
      if (c == '"') {
        ++i_;
        return out;
      }
      if (c < 0x20) Fail("control character in a string");
      if (c == '\\') {
        ++i_;
        Escape(out);
        continue;
      }
      if (c < 0x80) {
        out += static_cast<char>(c);
        ++i_;
        continue;
      }
      const std::size_t start = i_;
      if (rtl::utf8::Next(s_, i_) >= rtl::utf8::kRawByte) {
        i_ = start;
        Fail("text that is not UTF-8");
      }
      out.append(s_.substr(start, i_ - start));
    }
  }

  void Escape(std::string& out) {
    if (AtEnd()) Fail("unterminated escape");
    const char e = s_[i_++];
    switch (e) {
      case '"':
      case '\\':
      case '/':
        out += e;
        return;
      case 'b':
        out += '\b';
        return;
      case 'f':
        out += '\f';
        return;
      case 'n':
        out += '\n';
        return;
      case 'r':
        out += '\r';
        return;
      case 't':
        out += '\t';
        return;
      case 'u':
        break;
      default:
        Fail("unknown escape");
    }
    char32_t cp = Hex4();
    if (cp >= 0xDC00 && cp <= 0xDFFF) Fail("lone low surrogate");
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      if (s_.substr(i_, 2) != "\\u") Fail("high surrogate without its pair");
      i_ += 2;
      const char32_t low = Hex4();
      if (low < 0xDC00 || low > 0xDFFF) Fail("high surrogate without its pair");
      cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
    }
    rtl::utf8::Append(out, cp);
  }

  static bool Digit(char c) { return c >= '0' && c <= '9'; }

  std::string Number() {
    const std::size_t start = i_;
    if (Peek() == '-') ++i_;
    if (Peek() == '0') {
      ++i_;
    } else if (Digit(Peek())) {
      while (Digit(Peek())) ++i_;
    } else {
      Fail("unexpected character");
    }
    if (Peek() == '.') {
      ++i_;
      if (!Digit(Peek())) Fail("digits expected after the decimal point");
      while (Digit(Peek())) ++i_;
    }
    if (Peek() == 'e' || Peek() == 'E') {
      ++i_;
      if (Peek() == '+' || Peek() == '-') ++i_;
      if (!Digit(Peek())) Fail("digits expected in the exponent");
      while (Digit(Peek())) ++i_;
    }
    return std::string(s_.substr(start, i_ - start));
  }

  std::string_view s_;
  std::size_t i_ = 0;
};

}  // namespace

const std::string& TJSONValue::Value() const {
  switch (kind_) {
    case TJSONKind::Null:
      return kNull;
    case TJSONKind::True:
      return kTrue;
    case TJSONKind::False:
      return kFalse;
    case TJSONKind::Number:
    case TJSONKind::String:
      return text_;
    default:
      return kEmpty;
  }
}

const TJSONValue* TJSONValue::Find(std::string_view name) const {
  for (const auto& [n, v] : members_)
    if (n == name) return &v;
  return nullptr;
}

std::size_t TJSONValue::Count(std::string_view name) const {
  std::size_t n = 0;
  for (const auto& m : members_)
    if (m.first == name) ++n;
  return n;
}

TJSONValue ParseJSON(std::string_view text) {
  return Parser(text).Document();
}

}  // namespace rest
