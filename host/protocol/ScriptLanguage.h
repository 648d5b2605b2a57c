// The language of erp-host's scripts (docs/erp-host-script.md): one table of commands, each
// with where it runs, its arguments, its handler and one line of help, and the one parser that
// both the plug-in (the lines up to "at unload") and the host (the lines after it) use.
#pragma once

#include <istream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace hostscript {

// Plugin: runs in the plug-in only; Both: also after "at unload", in the host; Host: only after
// "at unload", in the host.
enum class TWhere { Plugin, Both, Host };

// How a text argument is compared: exactly, or as a part that must (not) occur.
enum class TMatch { Exact, Contains, Lacks };

struct TArg {
  std::string Text;  // unquoted and unescaped
  TMatch Match = TMatch::Exact;
  // Whether `got` satisfies the argument, and the argument as a message shows it.
  bool Matches(const std::string& got) const;
  std::string Describe() const;
};

struct TArgs {
  std::vector<TArg> Items;  // in the order of the syntax's names
  const std::string& operator[](std::size_t i) const { return Items.at(i).Text; }
  const TArg& Arg(std::size_t i) const { return Items.at(i); }
};

class TRunner;
using THandler = void (TRunner::*)(const TArgs&);

struct TCommand {
  std::string_view Name;
  TWhere Where;
  // The arguments by name, as the documentation writes them; "=" and "->" separate parts.
  std::string_view Syntax;
  THandler Handler;
  std::string_view Help;
};

// Every command of the language, in the order the documentation lists them.
std::span<const TCommand> Commands();
const TCommand* FindCommand(std::string_view name);

struct TLine {
  int Number = 0;
  const TCommand* Command = nullptr;
  TArgs Args;
  std::string Source;  // the line as written, trimmed
  bool Is(std::string_view name) const { return Command && Command->Name == name; }
};

// A line that does not follow its command's syntax; Line() is its number in the file.
class TSyntaxError : public std::runtime_error {
 public:
  TSyntaxError(int line, const std::string& what) : std::runtime_error(what), line_(line) {}
  int Line() const { return line_; }

 private:
  int line_;
};

// One line of a script (not blank, not a comment); throws TSyntaxError.
TLine ParseLine(int number, const std::string& text);

// A script file split at "at unload": the plug-in's lines before it, the host's after it.
struct TScript {
  std::vector<TLine> Plugin;
  std::vector<TLine> Host;
};
// Throws TSyntaxError for the first line that does not parse, or that runs in the plug-in only
// but stands after "at unload".
TScript ParseScript(std::istream& in);

// Text as a message shows it: line breaks and tabs as their escapes.
std::string Escape(const std::string& s);
// "true"/"yes" and "false"/"no", in any case; throws std::invalid_argument otherwise.
bool ParseBool(const std::string& s);
// "A|B|C" as its parts; an empty text has none.
std::vector<std::string> SplitList(const std::string& s);

// The side that runs a script's lines: each command's handler is one of these. A handler the
// side does not run throws std::logic_error (the parser keeps such lines from the host).
class TRunner {
 public:
  virtual ~TRunner() = default;

  // The order of the lines (which the runner's own loop handles where they belong).
  virtual void At(const TArgs&) { NotHere("at"); }
  virtual void WaitForm(const TArgs&) { NotHere("wait-form"); }
  virtual void Close(const TArgs&) { NotHere("close"); }
  virtual void ExpectBox(const TArgs&) { NotHere("expect-box"); }
  virtual void ExpectBoxCaption(const TArgs&) { NotHere("expect-box-caption"); }
  virtual void ExpectBoxButtons(const TArgs&) { NotHere("expect-box-buttons"); }
  virtual void ExpectFile(const TArgs&) { NotHere("expect-file"); }
  // Acting on controls.
  virtual void Click(const TArgs&) { NotHere("click"); }
  virtual void DblClick(const TArgs&) { NotHere("dblclick"); }
  virtual void ClickTitle(const TArgs&) { NotHere("click-title"); }
  virtual void Type(const TArgs&) { NotHere("type"); }
  virtual void Press(const TArgs&) { NotHere("press"); }
  // What a person reads.
  virtual void ExpectCaption(const TArgs&) { NotHere("expect-caption"); }
  virtual void ExpectText(const TArgs&) { NotHere("expect-text"); }
  virtual void ExpectHint(const TArgs&) { NotHere("expect-hint"); }
  virtual void ExpectEnabled(const TArgs&) { NotHere("expect-enabled"); }
  virtual void ExpectVisible(const TArgs&) { NotHere("expect-visible"); }
  virtual void ExpectPage(const TArgs&) { NotHere("expect-page"); }
  virtual void ExpectReadOnly(const TArgs&) { NotHere("expect-readonly"); }
  virtual void ExpectColor(const TArgs&) { NotHere("expect-color"); }
  virtual void ExpectFocus(const TArgs&) { NotHere("expect-focus"); }
  virtual void ExpectItems(const TArgs&) { NotHere("expect-items"); }
  virtual void ExpectClipboard(const TArgs&) { NotHere("expect-clipboard"); }
  virtual void ExpectPresent(const TArgs&) { NotHere("expect-present"); }
  virtual void ExpectAbsent(const TArgs&) { NotHere("expect-absent"); }
  // Grids.
  virtual void ExpectColumns(const TArgs&) { NotHere("expect-columns"); }
  virtual void ExpectColumnWidths(const TArgs&) { NotHere("expect-column-widths"); }
  virtual void ExpectTitleAlignments(const TArgs&) { NotHere("expect-title-alignments"); }
  virtual void ExpectFooter(const TArgs&) { NotHere("expect-footer"); }
  virtual void SelectPage(const TArgs&) { NotHere("select-page"); }
  virtual void FocusCell(const TArgs&) { NotHere("focus-cell"); }
  virtual void TypeCell(const TArgs&) { NotHere("type-cell"); }
  virtual void PressCell(const TArgs&) { NotHere("press-cell"); }
  virtual void ClickCellButton(const TArgs&) { NotHere("click-cell-button"); }
  virtual void ExpectRow(const TArgs&) { NotHere("expect-row"); }
  virtual void ExpectCellError(const TArgs&) { NotHere("expect-cell-error"); }
  // Datasets.
  virtual void ExpectRows(const TArgs&) { NotHere("expect-rows"); }
  virtual void Locate(const TArgs&) { NotHere("locate"); }
  virtual void SetField(const TArgs&) { NotHere("set-field"); }
  virtual void ExpectField(const TArgs&) { NotHere("expect-field"); }
  virtual void ExpectFormat(const TArgs&) { NotHere("expect-format"); }
  virtual void ExpectMask(const TArgs&) { NotHere("expect-mask"); }
  // The library's session and the plug-in's questions.
  virtual void ExpectParam(const TArgs&) { NotHere("expect-param"); }
  virtual void ExpectParamCount(const TArgs&) { NotHere("expect-param-count"); }
  virtual void ExpectLanguage(const TArgs&) { NotHere("expect-language"); }
  virtual void ExpectCall(const TArgs&) { NotHere("expect-call"); }
  // The shared dialogs.
  virtual void OpenLookup2(const TArgs&) { NotHere("open-lookup2"); }
  virtual void OpenLookup5(const TArgs&) { NotHere("open-lookup5"); }
  virtual void OpenDialog(const TArgs&) { NotHere("open-dialog"); }
  virtual void ExpectResult(const TArgs&) { NotHere("expect-result"); }
  virtual void ExpectResultNull(const TArgs&) { NotHere("expect-result-null"); }
  // Statements.
  virtual void Sql(const TArgs&) { NotHere("sql"); }
  virtual void ExpectSql(const TArgs&) { NotHere("expect-sql"); }
  virtual void WaitSql(const TArgs&) { NotHere("wait-sql"); }
  virtual void RaiseSql(const TArgs&) { NotHere("raise-sql"); }
  virtual void TraceSql(const TArgs&) { NotHere("trace-sql"); }
  virtual void ExpectTrace(const TArgs&) { NotHere("expect-trace"); }
  virtual void ExpectTraceCount(const TArgs&) { NotHere("expect-trace-count"); }
  // The rest.
  virtual void Raise(const TArgs&) { NotHere("raise"); }
  virtual void Screenshot(const TArgs&) { NotHere("screenshot"); }
  virtual void Outline(const TArgs&) { NotHere("outline"); }
  virtual void Echo(const TArgs&) { NotHere("echo"); }
  // The fiscal web-service stand-in that the host ran (--fiscal-ws).
  virtual void ExpectWsCount(const TArgs&) { NotHere("expect-ws-count"); }
  virtual void ExpectWsRequest(const TArgs&) { NotHere("expect-ws-request"); }
  // Print previews and print jobs.
  virtual void ExpectPreview(const TArgs&) { NotHere("expect-preview"); }
  virtual void ExpectPrint(const TArgs&) { NotHere("expect-print"); }
  virtual void ExpectPages(const TArgs&) { NotHere("expect-pages"); }
  virtual void ExpectOrientation(const TArgs&) { NotHere("expect-orientation"); }
  // Input boxes, lists, check boxes and grid rows.
  virtual void ExpectInput(const TArgs&) { NotHere("expect-input"); }
  virtual void CancelInput(const TArgs&) { NotHere("cancel-input"); }
  virtual void Choose(const TArgs&) { NotHere("choose"); }
  virtual void Tick(const TArgs&) { NotHere("tick"); }
  virtual void TickCell(const TArgs&) { NotHere("tick-cell"); }
  virtual void ExpectHasItem(const TArgs&) { NotHere("expect-has-item"); }
  virtual void ExpectColumn(const TArgs&) { NotHere("expect-column"); }
  virtual void ExpectFontColor(const TArgs&) { NotHere("expect-font-color"); }
  // The window's close box.
  virtual void CloseBox(const TArgs&) { NotHere("close-box"); }
  // Text pasted into an edit.
  virtual void Paste(const TArgs&) { NotHere("paste"); }

  // Runs the line's handler.
  void Run(const TLine& line) { (this->*line.Command->Handler)(line.Args); }

 private:
  [[noreturn]] static void NotHere(const char* command) {
    throw std::logic_error(std::string("\"") + command + "\" does not run here");
  }
};

}  // namespace hostscript
