/*
 * Turns the text of erp-host scripts into parsed lines by the command table kCommands, whose
 * Syntax strings name each command's arguments and whose handlers are TRunner member pointers that
 * TRunner::Run later calls. ParseScript reads the file line by line, and ParseLine finds the
 * command by its first word. ParseArgs splits the rest at the syntax's "=" or "->" separator, and
 * ParsePart reads each side by the kind each argument name implies. Argument faults surface as
 * std::invalid_argument and become TSyntaxError with the line number in ParseLine. ParseScript
 * then splits the lines at "at unload" into the plug-in's list and the host's, rejecting commands
 * placed on the wrong side.
 */
#include "ScriptLanguage.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace hostscript {

namespace {

using R = TRunner;
// Short aliases that keep the table's Where column narrow; R lets each row name its handler as
// &R::Method.
constexpr TWhere P = TWhere::Plugin, B = TWhere::Both, H = TWhere::Host;

// clang-format off
constexpr TCommand kCommands[] = {
  {"at", P, "POINT", &R::At, "the following lines run when the plug-in reaches that point: load (after LibInit), dbsync (after DBSync returns), export (after the screen export returns), exit (after LibExit); after unload the rest of the file runs in the host, after dlclose"},
  {"wait-form", P, "FORM", &R::WaitForm, "the form shows modally (or, modeless, is on the screen): the lines up to \"close FORM\" act in it; * is any form"},
  {"close", P, "FORM", &R::Close, "ends the form's lines; a form still open gets its close box"},
  {"expect-box", P, "KIND BOXTEXT -> ANSWER", &R::ExpectBox, "the next box is of KIND (warning, error, information, confirmation, custom) and its text contains BOXTEXT (or is it whole, with = before it); the button ANSWER (OK, Cancel, Yes, No, Abort, Retry, Ignore) is pressed"},
  {"expect-box-caption", P, "MATCH", &R::ExpectBoxCaption, "right after expect-box: that box's title"},
  {"expect-box-buttons", P, "LIST", &R::ExpectBoxButtons, "right after expect-box: the captions of that box's buttons, left to right (&Sim|&Não)"},
  {"expect-file", P, "FILE", &R::ExpectFile, "the next file dialog comes and is answered with FILE (a path, relative to the working folder), or cancelled with cancel"},
  {"click", P, "PATH", &R::Click, "clicks a control or a menu item"},
  {"dblclick", P, "PATH", &R::DblClick, "double-clicks a control; on a data grid, its current row"},
  {"click-title", P, "GRID TITLE", &R::ClickTitle, "clicks the title of the grid's column captioned TITLE"},
  {"type", P, "PATH TEXT", &R::Type, "types TEXT into the control"},
  {"press", P, "PATH KEYS", &R::Press, "a key with modifiers (Enter, Ctrl+C, F2) on the control"},
  {"expect-caption", P, "PATH MATCH", &R::ExpectCaption, "the control's or menu item's caption"},
  {"expect-text", P, "PATH MATCH", &R::ExpectText, "the text the control shows"},
  {"expect-hint", P, "PATH MATCH", &R::ExpectHint, "the control's hint"},
  {"expect-enabled", P, "PATH BOOL", &R::ExpectEnabled, "whether the control or menu item is enabled (true or false)"},
  {"expect-visible", P, "PATH BOOL", &R::ExpectVisible, "whether the control or menu item is visible (true or false); of a tab sheet, whether its tab shows"},
  {"expect-page", P, "PATH SHEET", &R::ExpectPage, "the page control's active sheet is SHEET (a PATH)"},
  {"expect-readonly", P, "PATH BOOL", &R::ExpectReadOnly, "whether the control is read-only (true or false)"},
  {"expect-color", P, "PATH COLOR", &R::ExpectColor, "the control's colour (of a DevExpress editor, its style's): clWindow, clMenu, clBtnFace, clWhite or a number"},
  {"expect-focus", P, "PATH", &R::ExpectFocus, "the control has the focus of its form"},
  {"expect-items", P, "PATH LIST", &R::ExpectItems, "the items of a combo box or list box, in order"},
  {"expect-clipboard", P, "MATCH", &R::ExpectClipboard, "what the clipboard holds"},
  {"expect-present", P, "PATH", &R::ExpectPresent, "the form or component exists"},
  {"expect-absent", P, "PATH", &R::ExpectAbsent, "the form or component does not exist (or was freed)"},
  {"expect-columns", P, "GRID LIST", &R::ExpectColumns, "the titles of the grid's visible columns, in order"},
  {"expect-column-widths", P, "GRID LIST", &R::ExpectColumnWidths, "the widths of the grid's visible columns, in order"},
  {"expect-title-alignments", P, "GRID LIST", &R::ExpectTitleAlignments, "the title alignment of the grid's visible columns, in order (left, right, center)"},
  {"expect-footer", P, "GRID TITLE = MATCH", &R::ExpectFooter, "the footer under the column titled TITLE, as computed over the rows the grid shows"},
  {"expect-rows", P, "DATASET N", &R::ExpectRows, "the dataset has N rows"},
  {"select-page", P, "PAGES SHEET", &R::SelectPage, "chooses the page SHEET (a PATH) of the page control PAGES, as a click on its tab does"},
  {"focus-cell", P, "GRID ROW FIELD", &R::FocusCell, "moves to the cell of FIELD in row ROW (0 is the first row shown), as a click on it does: the row left is posted"},
  {"type-cell", P, "GRID ROW FIELD LEAVE TEXT", &R::TypeCell, "types TEXT into that cell and leaves it with LEAVE: enter, tab, or stay (the cell stays open)"},
  {"press-cell", P, "GRID ROW FIELD KEYS", &R::PressCell, "moves to that cell and presses a key there (F3, Delete, Esc)"},
  {"click-cell-button", P, "GRID ROW FIELD", &R::ClickCellButton, "clicks the button drawn at the right of that cell (a button edit's), as the mouse does"},
  {"expect-row", P, "GRID ROW LIST", &R::ExpectRow, "the cells of row ROW as shown, under the visible columns"},
  {"expect-cell-error", P, "GRID ROW FIELD MATCH", &R::ExpectCellError, "the text of that cell's error icon (\"\" for none)"},
  {"locate", P, "DATASET FIELD VALUE", &R::Locate, "moves the dataset (and the grids on it) to the first row whose FIELD is VALUE"},
  {"set-field", P, "DATASET FIELD TEXT", &R::SetField, "gives the current row's field TEXT, for a field no control of the screen edits"},
  {"expect-field", P, "DATASET FIELD MATCH", &R::ExpectField, "the current row's field as shown (its display format applied)"},
  {"expect-format", P, "DATASET FIELD TEXT", &R::ExpectFormat, "the field's display format is TEXT"},
  {"expect-mask", P, "DATASET FIELD TEXT", &R::ExpectMask, "the field's edit mask is TEXT"},
  {"expect-param", P, "PARAMETER = VALUE", &R::ExpectParam, "Data_Base's parameter (an empty VALUE: absent)"},
  {"expect-param-count", P, "N", &R::ExpectParamCount, "Data_Base has N parameters"},
  {"expect-language", P, "N", &R::ExpectLanguage, "the active language is N"},
  {"expect-call", P, "QUESTION ARG = VALUE", &R::ExpectCall, "a question the plug-in answers for scripts gives VALUE"},
  {"open-lookup2", P, "RESULT FIELD OPERATOR STYLE STATEMENT", &R::OpenLookup2, "opens F_PesquisaGlobal2 on the statement (STYLE single or word-search); the lines that follow act in it"},
  {"open-lookup5", P, "RESULT FIELD OPERATOR STYLE ORDER STATEMENT", &R::OpenLookup5, "opens F_PesquisaGlobal5 on the statement ordered by ORDER (\"\" for none); the lines that follow act in it"},
  {"open-dialog", P, "CLASS", &R::OpenDialog, "shows a new OK/Cancel shell (TFilter or TFilter5) modally; the lines that follow act in it"},
  {"expect-result", P, "MATCH", &R::ExpectResult, "what the last opened dialog gave: a lookup's value as text, a shell's modal result (OK, Cancel)"},
  {"expect-result-null", P, "BOOL", &R::ExpectResultNull, "whether the last lookup gave Null"},
  {"sql", B, "STATEMENT", &R::Sql, "runs a statement"},
  {"expect-sql", B, "STATEMENT = MATCH", &R::ExpectSql, "the first column of the first row, as text"},
  {"wait-sql", P, "STATEMENT = MATCH", &R::WaitSql, "runs the statement again until the first column of its first row is MATCH, at most every 50 ms and for at most 30 s: waits for what another desktop does"},
  {"raise-sql", P, "STATEMENT", &R::RaiseSql, "runs a statement that must fail and hands the failure to the application's exception handler, as a screen's event handler would"},
  {"trace-sql", P, "", &R::TraceSql, "starts the statement trace afresh: the statements the plug-in's data layer runs from here on are kept, as written, without their bound values"},
  {"expect-trace", P, "MATCH", &R::ExpectTrace, "the next statement of the trace, in the order they ran"},
  {"expect-trace-count", P, "N", &R::ExpectTraceCount, "the trace holds N statements"},
  {"raise", P, "TEXT", &R::Raise, "an error with this message reaches the exception handler"},
  {"screenshot", P, "FILE", &R::Screenshot, "renders the active form to a PNG"},
  {"outline", P, "FORM", &R::Outline, "prints the form's controls with captions and states (a password edit as *)"},
  {"echo", B, "TEXT", &R::Echo, "prints TEXT"},
  {"expect-ws-count", H, "N", &R::ExpectWsCount, "after at unload: the fiscal web-service stand-in of --fiscal-ws answered N requests"},
  {"expect-ws-request", H, "N MATCH", &R::ExpectWsRequest, "after at unload: the request log line of the stand-in's Nth request (from 1)"},
  {"expect-preview", P, "MATCH -> ACTION FILE", &R::ExpectPreview, "the next interaction is a print preview whose window caption is MATCH; ACTION close, save FILE (\"Salvar\" into FILE) or print FILE (\"Imprimir\": the printed pages into FILE as PDF); then it closes"},
  {"expect-print", P, "MATCH -> ACTION FILE", &R::ExpectPrint, "the next interaction is a print job to the default printer of a document titled MATCH; ACTION pdf FILE (the printed pages into FILE as PDF) or no-printer (none is installed)"},
  {"expect-pages", P, "N", &R::ExpectPages, "right after expect-preview or expect-print: the document has N pages"},
  {"expect-orientation", P, "ORIENTATION", &R::ExpectOrientation, "right after expect-preview or expect-print: the pages are portrait or landscape"},
  // Input boxes, lists, check boxes and grid rows, for the filter builder and the lookups.
  {"expect-input", P, "TITLE -> VALUE", &R::ExpectInput, "the next input box has the caption TITLE; VALUE is typed into it and OK pressed"},
  {"cancel-input", P, "TITLE", &R::CancelInput, "the next input box has the caption TITLE and is cancelled"},
  {"choose", P, "PATH TEXT", &R::Choose, "chooses the item TEXT of a combo box, list box or radio group, as a click on it"},
  {"tick", P, "PATH BOOL", &R::Tick, "ticks (true) or clears (false) a check box, as a click would"},
  {"tick-cell", P, "GRID ROW FIELD BOOL", &R::TickCell, "ticks or clears the check box in the field's cell of row ROW (0 is the first row shown)"},
  {"expect-has-item", P, "PATH TEXT = BOOL", &R::ExpectHasItem, "whether the combo box or list box holds the item TEXT"},
  {"expect-column", P, "GRID TITLE = LIST", &R::ExpectColumn, "the cells of the grid's column titled TITLE, top to bottom"},
  {"expect-font-color", P, "GRID ROW COLOR", &R::ExpectFontColor, "the text colour of row ROW (0 is the first row shown) as the grid draws it: black, white or red"},
  // The window's own close box, for a form whose closing asks or refuses.
  {"close-box", P, "FORM", &R::CloseBox, "presses the close box of FORM, the form being acted on; its lines go on, so the boxes its closing shows and a refused close can be checked"},
  // Text that reaches an edit without passing its key filter.
  {"paste", P, "PATH TEXT", &R::Paste, "pastes TEXT into a one-line edit over its selection, as Ctrl+V would: no key reaches it, so a number field's filter lets it through"},
};
// clang-format on

enum class Kind { Word, Text, Match, Raw };

// How a syntax name is read: Raw takes the rest of the part as written; Match and Text take the
// rest, quoted or unescaped, and Match also reads a leading comparison word. Every other name
// (PATH, FORM, GRID, ROW, N, BOOL and so on) is one blank-delimited word.
Kind KindOf(std::string_view name) {
  if (name == "STATEMENT") return Kind::Raw;
  if (name == "MATCH" || name == "BOXTEXT") return Kind::Match;
  if (name == "TEXT" || name == "VALUE" || name == "ARG" || name == "TITLE" ||
      name == "PARAMETER" || name == "FILE" || name == "LIST")
    return Kind::Text;
  return Kind::Word;
}

// '\r' counts as blank so that a CRLF file's lines, which getline leaves with a trailing '\r',
// trim clean; '\n' never reaches here because getline strips it.
bool Blank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

std::string Trim(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && Blank(s[b])) ++b;
  while (e > b && Blank(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

char Unescaped(char c) {
  return c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
}

// A lone backslash at the very end has nothing to escape and is kept as it is. Example: the text
// a\tb (four characters) becomes a, a tab, b.
std::string Unescape(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i)
    out += s[i] == '\\' && i + 1 < s.size() ? Unescaped(s[++i]) : s[i];
  return out;
}

// A quoted text starting at s[at] == '"': its content, and `at` moved past the closing quote;
// nullopt when it is not closed.
std::optional<std::string> Quoted(std::string_view s, std::size_t& at) {
  std::string out;
  for (std::size_t i = at + 1; i < s.size(); ++i) {
    if (s[i] == '"') {
      at = i + 1;
      return out;
    }
    // An escaped quote never closes the text. Example: s = "a\"b" x with at = 0 gives the content
    // a"b and moves at to 6, the blank after the closing quote.
    out += s[i] == '\\' && i + 1 < s.size() ? Unescaped(s[++i]) : s[i];
  }
  return std::nullopt;
}

// The arguments of one part, plus whether its final argument came from a quoted text, which
// ParseArgs uses to pick the right separator.
struct Parsed {
  std::vector<TArg> args;
  bool lastQuoted = false;  // the part's last argument was a quoted text
};

// One part of a line (the whole line, or one side of "=" or "->") by its names.
Parsed ParsePart(std::string_view text, const std::vector<std::string_view>& names,
                 const std::string& command) {
  // Names are consumed left to right from `at`; a Word stops at the next blank, while Raw, Text
  // and Match consume everything left, so they must be the part's last name.
  Parsed out;
  std::size_t at = 0;
  auto skip = [&] {
    while (at < text.size() && Blank(text[at])) ++at;
  };
  for (std::size_t n = 0; n < names.size(); ++n) {
    skip();
    const Kind kind = KindOf(names[n]);
    const bool last = n + 1 == names.size();
    TArg arg;
    bool quoted = false;
    // A statement is kept exactly as written, only trimmed: its quotes and backslashes reach the
    // database unchanged.
    if (kind == Kind::Raw) {
      arg.Text = Trim(text.substr(at));
      at = text.size();
    } else if (kind == Kind::Word) {
      // A quoted word may hold blanks, e.g. a PATH or FORM with spaces in it.
      if (at < text.size() && text[at] == '"') {
        auto q = Quoted(text, at);
        if (!q)
          throw std::invalid_argument("the quoted " + std::string(names[n]) + " is not closed");
        arg.Text = *q;
        quoted = true;
        // Text glued to the closing quote, as in "a"b, is rejected rather than read as a second
        // argument.
        if (at < text.size() && !Blank(text[at]))
          throw std::invalid_argument("a blank must follow the quoted " + std::string(names[n]));
      } else {
        const std::size_t b = at;
        while (at < text.size() && !Blank(text[at])) ++at;
        arg.Text = std::string(text.substr(b, at - b));
      }
      // An empty quoted word ("") is accepted; an empty unquoted word means the line ran out of
      // text.
      if (arg.Text.empty() && !quoted)
        throw std::invalid_argument(std::string(names[n]) + " is missing");
      // BOOL is checked here only for the error it throws, so a bad value is reported with its
      // line; the value itself is parsed again by the handler.
      if (names[n] == "BOOL") ParseBool(arg.Text);
      // N allows digits only, so signs, spaces and decimal points are all rejected.
      if (names[n] == "N" && !std::all_of(arg.Text.begin(), arg.Text.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c));
          }))
        throw std::invalid_argument("N must be a whole number, not \"" + arg.Text + "\"");
    } else {
      std::string_view rest = text.substr(at);
      if (kind == Kind::Match) {
        // A box's text is looked for in the box unless "=" asks for the whole text.
        const bool caixa = names[n] == "BOXTEXT";
        if (caixa) arg.Match = TMatch::Contains;
        const auto words =
            caixa ? std::vector{std::pair{std::string_view("= "), TMatch::Exact}}
                  : std::vector{std::pair{std::string_view("contains "), TMatch::Contains},
                                std::pair{std::string_view("does not contain "), TMatch::Lacks}};
        // Each prefix includes its trailing blank, so "containsabc" stays an exact match of that
        // whole word; the first prefix that fits wins.
        for (const auto& [word, match] : words)
          if (rest.substr(0, word.size()) == word) {
            arg.Match = match;
            rest.remove_prefix(word.size());
            while (!rest.empty() && Blank(rest.front())) rest.remove_prefix(1);
            break;
          }
      }
      const std::string trimmed = Trim(rest);
      // A quoted value must span the whole rest: "a b" keeps its inner blanks and escapes, while
      // text after the closing quote is an error. Unquoted values are unescaped as they stand.
      if (!trimmed.empty() && trimmed.front() == '"') {
        std::size_t q = 0;
        auto content = Quoted(trimmed, q);
        if (!content)
          throw std::invalid_argument("the quoted " + std::string(names[n]) + " is not closed");
        if (q != trimmed.size())
          throw std::invalid_argument("nothing may follow the quoted " + std::string(names[n]));
        arg.Text = *content;
        // Only Text and Match values set this; a quoted Word does not.
        out.lastQuoted = true;
      } else {
        arg.Text = Unescape(trimmed);
      }
      at = text.size();
    }
    // This is std::logic_error, not invalid_argument, so neither ParseArgs' retry nor ParseLine's
    // catch takes it: it reports a table syntax with a text name before its end, not a bad script
    // line.
    if ((kind == Kind::Raw || kind == Kind::Text || kind == Kind::Match) && !last)
      throw std::logic_error("the syntax of \"" + command + "\" has a text before its end");
    out.args.push_back(std::move(arg));
  }
  // Leftover text can remain only when every name was a Word; a final Text, Match or Raw has
  // already consumed everything.
  skip();
  if (at != text.size()) throw std::invalid_argument("too many arguments");
  return out;
}

// The places where `sep` stands as a word of its own (a blank or the end on either side).
std::vector<std::size_t> SeparatorsAt(std::string_view text, std::string_view sep) {
  // A separator counts only as a word of its own. Example: in a=b = c the = at index 1 touches 'a'
  // and is skipped; only index 4 is returned.
  std::vector<std::size_t> out;
  // The search resumes one past each hit, so no occurrence is missed, even adjacent ones.
  for (std::size_t at = text.find(sep); at != std::string_view::npos; at = text.find(sep, at + 1)) {
    const bool before = at == 0 || Blank(text[at - 1]);
    const std::size_t end = at + sep.size();
    const bool after = end == text.size() || Blank(text[end]);
    if (before && after) out.push_back(at);
  }
  return out;
}

// Splits on spaces only, as the syntax strings are written. An empty syntax (trace-sql) gives no
// names, so its line must have nothing after the command.
std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t at = 0;
  while (at < s.size()) {
    while (at < s.size() && s[at] == ' ') ++at;
    const std::size_t b = at;
    while (at < s.size() && s[at] != ' ') ++at;
    if (at > b) out.push_back(s.substr(b, at - b));
  }
  return out;
}

// A syntax without a separator reads the whole rest as one part. Otherwise the names before the
// separator read the text before it, and the names after read the text after.
TArgs ParseArgs(const TCommand& c, const std::string& rest) {
  const std::vector<std::string_view> names = Words(c.Syntax);
  const std::string command(c.Name);
  // Only the first "=" or "->" of the syntax divides it; each syntax in the table has at most one.
  const auto sepName = std::find_if(names.begin(), names.end(),
                                    [](std::string_view w) { return w == "=" || w == "->"; });
  TArgs out;
  if (sepName == names.end()) {
    out.Items = ParsePart(rest, names, command).args;
    return out;
  }
  const std::vector<std::string_view> left(names.begin(), sepName), right(sepName + 1, names.end());
  const std::vector<std::size_t> at = SeparatorsAt(rest, *sepName);
  if (at.empty())
    throw std::invalid_argument("the separator \"" + std::string(*sepName) + "\" is missing");
  // The last separator divides, unless the line ends in a quoted text holding a separator.
  const bool endsQuoted = !Trim(rest).empty() && Trim(rest).back() == '"';
  std::string firstError;
  // Separators are tried from the last back to the first; the first whose right and left sides
  // both parse wins. Example: expect-footer Grid1 Total = "x = y". The last = leaves y" on the
  // right, which is unquoted, so it is skipped. The earlier = leaves the quoted x = y on the right
  // and Grid1, Total on the left.
  for (auto it = at.rbegin(); it != at.rend(); ++it) {
    try {
      Parsed r = ParsePart(std::string_view(rest).substr(*it + sepName->size()), right, command);
      if (endsQuoted && !r.lastQuoted) continue;
      out.Items = ParsePart(std::string_view(rest).substr(0, *it), left, command).args;
      for (auto& a : r.args) out.Items.push_back(std::move(a));
      return out;
    } catch (const std::invalid_argument& e) {
      if (firstError.empty()) firstError = e.what();
    }
  }
  throw std::invalid_argument(firstError.empty() ? "no quoted text follows the last separator"
                                                 : firstError);
}

}  // namespace

// With an empty Text, Contains always holds and Lacks never does, since find("") returns 0.
bool TArg::Matches(const std::string& got) const {
  switch (Match) {
    case TMatch::Exact:
      return got == Text;
    case TMatch::Contains:
      return got.find(Text) != std::string::npos;
    case TMatch::Lacks:
      return got.find(Text) == std::string::npos;
  }
  // Reached only by a Match value outside the three enumerators.
  return false;
}

// The text is escaped so that line breaks and tabs show on one line. Example: Contains with a,
// newline, b gives text containing "a\nb".
std::string TArg::Describe() const {
  const std::string quoted = "\"" + Escape(Text) + "\"";
  return Match == TMatch::Exact      ? quoted
         : Match == TMatch::Contains ? "text containing " + quoted
                                     : "text without " + quoted;
}

// The span views the static table, so it stays valid for the whole program.
std::span<const TCommand> Commands() {
  return kCommands;
}

// An exact, case-sensitive linear search; an unknown name gives nullptr.
const TCommand* FindCommand(std::string_view name) {
  for (const TCommand& c : kCommands)
    if (c.Name == name) return &c;
  return nullptr;
}

// The command name runs up to the first blank or tab; the argument text starts one character after
// it, and ParsePart skips any further blanks.
TLine ParseLine(int number, const std::string& text) {
  TLine line;
  line.Number = number;
  line.Source = Trim(text);
  const std::size_t sp = line.Source.find_first_of(" \t");
  const std::string name = line.Source.substr(0, sp);
  line.Command = FindCommand(name);
  if (!line.Command) throw TSyntaxError(number, "unknown command \"" + name + "\"");
  try {
    line.Args = ParseArgs(*line.Command,
                          sp == std::string::npos ? std::string() : line.Source.substr(sp + 1));
  } catch (const std::invalid_argument& e) {
    throw TSyntaxError(number, name + " " + std::string(line.Command->Syntax) + ": " + e.what());
  }
  return line;
}

TScript ParseScript(std::istream& in) {
  TScript out;
  bool host = false;
  int number = 0;
  // Every physical line is counted, including blanks and comments, so TSyntaxError numbers match
  // the file.
  for (std::string raw; std::getline(in, raw);) {
    ++number;
    const std::string text = Trim(raw);
    // A comment needs '#' as the first non-blank character; a '#' later in a line is part of its
    // arguments.
    if (text.empty() || text[0] == '#') continue;
    TLine line = ParseLine(number, text);
    if (line.Is("at")) {
      // Args[0] is the POINT word; the names checked are the points the runners know.
      const std::string& point = line.Args[0];
      if (point != "load" && point != "dbsync" && point != "export" && point != "exit" &&
          point != "unload")
        throw TSyntaxError(number,
                           "at: \"" + point + "\" is none of load, dbsync, export, exit, unload");
    }
    // The "at unload" line itself is not stored; it only switches the lines that follow to the
    // host's list. A second one changes nothing.
    if (line.Is("at") && line.Args[0] == "unload") {
      host = true;
      continue;
    }
    // The message lists the Both commands from the table, so it follows any change to the table.
    if (host && line.Command->Where == TWhere::Plugin) {
      std::string both;
      for (const TCommand& c : kCommands)
        if (c.Where == TWhere::Both) both += (both.empty() ? "" : ", ") + std::string(c.Name);
      throw TSyntaxError(number, "after \"at unload\" only " + both + " run (in the host)");
    }
    // Host-only commands check what the host saw after the plug-in unloaded, so they are refused
    // before "at unload".
    if (!host && line.Command->Where == TWhere::Host)
      throw TSyntaxError(
          number, std::string(line.Command->Name) + " runs only after \"at unload\" (in the host)");
    (host ? out.Host : out.Plugin).push_back(std::move(line));
  }
  return out;
}

// Reverses only the \n, \r and \t escapes; backslashes and quotes are copied unchanged.
std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s)
    out += c == '\n' ? "\\n" : c == '\r' ? "\\r" : c == '\t' ? "\\t" : std::string(1, c);
  return out;
}

// Case is folded through unsigned char so that bytes above 127 do not pass a negative value to
// tolower.
bool ParseBool(const std::string& s) {
  std::string l;
  for (char c : s) l += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (l == "true" || l == "yes") return true;
  if (l == "false" || l == "no") return false;
  throw std::invalid_argument("\"" + s + "\" is neither true nor false");
}

// Each bar divides, so empty parts survive. Example: A||B gives A, an empty part and B, and A|
// gives A and an empty part; only a wholly empty text gives no parts.
std::vector<std::string> SplitList(const std::string& s) {
  std::vector<std::string> out;
  if (s.empty()) return out;
  std::size_t from = 0;
  for (std::size_t bar; (bar = s.find('|', from)) != std::string::npos; from = bar + 1)
    out.push_back(s.substr(from, bar - from));
  out.push_back(s.substr(from));
  return out;
}

}  // namespace hostscript
