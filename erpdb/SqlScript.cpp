#include "SqlScript.h"

#include <cctype>

namespace erpdb {
namespace {

bool IsWordChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#' ||
         static_cast<unsigned char>(c) >= 0x80;
}

bool SameWord(std::string_view word, std::string_view upper) {
  if (word.size() != upper.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(word[i])) != upper[i]) return false;
  return true;
}

std::string_view Trimmed(std::string_view s) {
  std::size_t b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// Reads one script line by line, tracking literals, comments and block depth across lines.
class Splitter {
 public:
  explicit Splitter(std::string_view script) : script_(script) {}

  std::vector<ScriptStatement> run() {
    std::size_t pos = 0;
    int lineNo = 0;
    while (pos < script_.size()) {
      std::size_t end = script_.find('\n', pos);
      if (end == std::string_view::npos) end = script_.size();
      std::string_view line = script_.substr(pos, end - pos);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      ++lineNo;
      takeLine(line, lineNo);
      pos = end + 1;
    }
    finish();
    return std::move(out_);
  }

 private:
  void takeLine(std::string_view line, int lineNo) {
    if (!inComment_ && !inQuote_ && Trimmed(line) == "/") {
      finish();
      return;
    }
    if (current_.empty()) startLine_ = lineNo;
    if (!current_.empty()) current_ += '\n';
    std::size_t base = current_.size();
    current_ += line;
    // Position in current_ of the last ";" outside quotes and comments on this line, if it is
    // the last code character of the line.
    std::size_t lastSemicolon = std::string::npos;
    bool codeAfterSemicolon = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
      char c = line[i];
      if (inComment_) {
        if (c == '*' && i + 1 < line.size() && line[i + 1] == '/') {
          inComment_ = false;
          ++i;
        }
        continue;
      }
      if (inQuote_) {
        if (c == quote_) inQuote_ = false;  // a doubled quote reopens at the next character
        continue;
      }
      if (c == '-' && i + 1 < line.size() && line[i + 1] == '-') break;
      if (c == '/' && i + 1 < line.size() && line[i + 1] == '*') {
        inComment_ = true;
        ++i;
        continue;
      }
      if (std::isspace(static_cast<unsigned char>(c))) continue;
      if (c == '\'' || c == '"') {
        inQuote_ = true;
        quote_ = c;
        markCode();
        codeAfterSemicolon = lastSemicolon != std::string::npos;
        continue;
      }
      if (IsWordChar(c)) {
        std::size_t j = i;
        while (j < line.size() && IsWordChar(line[j])) ++j;
        takeWord(line.substr(i, j - i));
        i = j - 1;
        codeAfterSemicolon = lastSemicolon != std::string::npos;
        continue;
      }
      markCode();
      if (c == ';') {
        lastSemicolon = base + i;
        codeAfterSemicolon = false;
      } else {
        codeAfterSemicolon = lastSemicolon != std::string::npos;
      }
    }
    if (lastSemicolon != std::string::npos && !codeAfterSemicolon && !inQuote_ && !inComment_ &&
        depth_ <= 0) {
      // A plain statement loses its ";"; a block keeps the one after its END.
      if (!isBlock_) current_.erase(lastSemicolon);
      finish();
      return;
    }
    // Comment lines before a statement are not part of it.
    if (!hasCode_) current_.clear();
  }

  void takeWord(std::string_view word) {
    bool first = !hasCode_;
    markCode();
    if (first && (SameWord(word, "BEGIN") || SameWord(word, "DECLARE"))) isBlock_ = true;
    if (SameWord(word, "BEGIN") || SameWord(word, "CASE")) {
      if (!(SameWord(word, "CASE") && afterEnd_)) ++depth_;
      afterEnd_ = false;
      return;
    }
    if (afterEnd_ && (SameWord(word, "IF") || SameWord(word, "LOOP"))) {
      // "END IF" and "END LOOP" close no block: undo the END counted just before.
      ++depth_;
    }
    afterEnd_ = SameWord(word, "END");
    if (afterEnd_) --depth_;
  }

  void markCode() { hasCode_ = true; }

  void finish() {
    if (hasCode_) out_.push_back({current_, startLine_});
    current_.clear();
    hasCode_ = false;
    isBlock_ = false;
    depth_ = 0;
    afterEnd_ = false;
    inQuote_ = false;
    inComment_ = false;
  }

  std::string_view script_;
  std::vector<ScriptStatement> out_;
  std::string current_;
  int startLine_ = 0;
  bool hasCode_ = false;
  bool isBlock_ = false;
  int depth_ = 0;
  bool afterEnd_ = false;
  bool inQuote_ = false;
  char quote_ = 0;
  bool inComment_ = false;
};

}  // namespace

std::vector<ScriptStatement> SplitStatements(std::string_view script) {
  return Splitter(script).run();
}

}  // namespace erpdb
