#include "SqlScript.h"

#include <algorithm>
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
  Splitter(std::string_view script, SplitAt at) : script_(script), at_(at) {}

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
  // A line may hold several statements: each part after one that ended is read on its own.
  void takeLine(std::string_view line, int lineNo) {
    for (std::size_t rest = takePart(line, lineNo); rest != std::string_view::npos;
         rest = takePart(line, lineNo)) {
      line.remove_prefix(rest);
      line.remove_prefix(std::min(line.size(), line.find_first_not_of(" \t")));
    }
  }

  // Reads a line, or its part up to the ";" that ends a statement within it: returns where the
  // rest of the line begins then, npos when the whole line was taken.
  std::size_t takePart(std::string_view line, int lineNo) {
    if (!inComment_ && !inQuote_ && Trimmed(line) == "/") {
      finish();
      return std::string_view::npos;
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
      if (c == ';' && at_ == SplitAt::EverySemicolon && depth_ <= 0 && (!isBlock_ || opened_)) {
        current_.erase(isBlock_ ? base + i + 1 : base + i);
        finish();
        return i + 1;
      }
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
      return std::string_view::npos;
    }
    // Comment lines before a statement are not part of it.
    if (!hasCode_) current_.clear();
    return std::string_view::npos;
  }

  void takeWord(std::string_view word) {
    bool first = !hasCode_;
    markCode();
    if (first && (SameWord(word, "BEGIN") || SameWord(word, "DECLARE"))) isBlock_ = true;
    if (SameWord(word, "BEGIN") || SameWord(word, "CASE")) {
      if (!(SameWord(word, "CASE") && afterEnd_)) ++depth_;
      opened_ = opened_ || SameWord(word, "BEGIN");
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
    bool blank = current_.find_first_not_of(" \t\r\n") == std::string::npos;
    if (hasCode_ && !blank) out_.push_back({current_, startLine_});
    current_.clear();
    hasCode_ = false;
    isBlock_ = false;
    opened_ = false;
    depth_ = 0;
    afterEnd_ = false;
    inQuote_ = false;
    inComment_ = false;
  }

  std::string_view script_;
  SplitAt at_;
  std::vector<ScriptStatement> out_;
  std::string current_;
  int startLine_ = 0;
  bool hasCode_ = false;
  bool isBlock_ = false;
  bool opened_ = false;  // a block's BEGIN has been read
  int depth_ = 0;
  bool afterEnd_ = false;
  bool inQuote_ = false;
  char quote_ = 0;
  bool inComment_ = false;
};

}  // namespace

std::vector<ScriptStatement> SplitStatements(std::string_view script, SplitAt at) {
  return Splitter(script, at).run();
}

}  // namespace erpdb
