// erp-host's script mode, on the plug-in's side. The host cannot reach the plug-in's own
// screen layer (each plug-in links its own), so it names the script file in the environment
// before loading; the lifecycle runs the file's lines here, in the plug-in's application. The
// language (its commands and its parser) is ScriptLanguage.h's; see docs/erp-host-script.md.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ScriptLanguage.h"
#include "rtl/Classes.h"
#include "rtl/Variant.h"
#include "vcl/Application.h"
#include "vcl/Script.h"

namespace frame {

// A question a script may put to the plug-in's code where no control shows the answer
// ("expect-call NAME ARG = VALUE"): the plug-in registers NAME with a function that answers
// ARG as text, from its unit list. A name registered again replaces the first.
using TScriptCall = std::function<std::string(const std::string& arg)>;
void RegisterScriptCall(const std::string& name, TScriptCall call);
void UnregisterScriptCall(const std::string& name);

// What a script reads of the library's data module, handed in by the plug-in's shell so that
// the script needs nothing of the shell: Data_Base's parameters (nullptr once the data module
// is gone) and the active language.
struct THostScriptFrame {
  std::function<const rtl::TStringList*()> DatabaseParams;
  std::function<int()> ActiveLanguage;
};

class THostScript : private hostscript::TRunner {
 public:
  // Installs itself as the application's interaction service until destroyed.
  THostScript(vcl::TApplication& app, const std::string& path, THostScriptFrame frame);
  ~THostScript() override;
  THostScript(const THostScript&) = delete;
  THostScript& operator=(const THostScript&) = delete;

  // A point of the lifecycle ("load", "dbsync", "export", "exit"): the lines after a matching
  // "at" line run now, up to one that waits for a screen or a box.
  void Event(const std::string& name);
  // Lines never reached are a failure; the result goes to the host.
  void Finish();
  // The first failure as "line N: what failed"; empty while all holds.
  const std::string& Failure() const { return failure_; }

 private:
  class Service;
  using Line = hostscript::TLine;
  using Args = hostscript::TArgs;

  void RunFree();
  void RunBlock(vcl::TForm& form, vcl::TModalFrame* frame);
  void Execute(const Line& l);
  int Box(const vcl::TMessageBoxRequest& r);
  void Modal(vcl::TModalFrame& frame);
  // A preview (caption given) or a print job straight to the printer.
  void PrintJob(const std::string* caption, const vcl::TPrintDocument& doc);
  // The answer of the file dialog from the script's next line; nullopt is a cancel.
  std::optional<std::string> File(const vcl::TOpenFileRequest& r);
  void Failed(const std::string& message);
  bool Check(bool ok, const std::string& message);
  // A text expectation: `got` against the argument, the failure naming `what`.
  bool CheckText(const std::string& what, const std::string& got, const hostscript::TArg& want);
  const Line* Next() const { return next_ < lines_.size() ? &lines_[next_] : nullptr; }
  bde::TField* DataSetField(const std::string& dataset, const std::string& field);

  // The commands (ScriptLanguage.h's table binds them).
  void At(const Args&) override;
  void WaitForm(const Args&) override;
  void Close(const Args&) override;
  void ExpectBox(const Args&) override;
  void ExpectBoxCaption(const Args&) override;
  void ExpectBoxButtons(const Args&) override;
  void Click(const Args&) override;
  void DblClick(const Args&) override;
  void ClickTitle(const Args&) override;
  void Type(const Args&) override;
  void Press(const Args&) override;
  void ExpectFile(const Args&) override;
  void ChooseRadio(rtl::TComponent* target, const Args& a);
  void ExpectPage(const Args&) override;
  void ExpectReadOnly(const Args&) override;
  void ExpectColor(const Args&) override;
  void ExpectCaption(const Args&) override;
  void ExpectText(const Args&) override;
  void ExpectHint(const Args&) override;
  void ExpectEnabled(const Args&) override;
  void ExpectVisible(const Args&) override;
  void ExpectFocus(const Args&) override;
  void ExpectItems(const Args&) override;
  void ExpectClipboard(const Args&) override;
  void ExpectPresent(const Args&) override;
  void ExpectAbsent(const Args&) override;
  void ExpectColumns(const Args&) override;
  void ExpectColumnWidths(const Args&) override;
  void ExpectTitleAlignments(const Args&) override;
  void ExpectFooter(const Args&) override;
  void SelectPage(const Args&) override;
  void FocusCell(const Args&) override;
  void TypeCell(const Args&) override;
  void PressCell(const Args&) override;
  void ClickCellButton(const Args&) override;
  void ExpectRow(const Args&) override;
  void ExpectCellError(const Args&) override;
  // The grid and the cell (row, field) of a cell command; nullptr after a failure.
  vcl::TCustomDBGrid* Cell(const Args& a, int& row);
  bool PressKeys(vcl::TWinControl* target, const std::string& keys);
  void ExpectRows(const Args&) override;
  void Locate(const Args&) override;
  void SetField(const Args&) override;
  void ExpectField(const Args&) override;
  void ExpectFormat(const Args&) override;
  void ExpectMask(const Args&) override;
  void ExpectParam(const Args&) override;
  void ExpectParamCount(const Args&) override;
  void ExpectLanguage(const Args&) override;
  void ExpectCall(const Args&) override;
  void OpenLookup2(const Args&) override;
  void OpenLookup5(const Args&) override;
  void OpenDialog(const Args&) override;
  void ExpectResult(const Args&) override;
  void ExpectResultNull(const Args&) override;
  void Sql(const Args&) override;
  void ExpectSql(const Args&) override;
  void WaitSql(const Args&) override;
  void RaiseSql(const Args&) override;
  void TraceSql(const Args&) override;
  void ExpectTrace(const Args&) override;
  void ExpectTraceCount(const Args&) override;
  void Raise(const Args&) override;
  void Screenshot(const Args&) override;
  void Outline(const Args&) override;
  void Echo(const Args&) override;
  void ExpectPreview(const Args&) override;
  void ExpectPrint(const Args&) override;
  void ExpectPages(const Args&) override;
  void ExpectOrientation(const Args&) override;
  void ExpectInput(const Args&) override;
  void CancelInput(const Args&) override;
  void Choose(const Args&) override;
  void Tick(const Args&) override;
  void TickCell(const Args&) override;
  void ExpectHasItem(const Args&) override;
  void ExpectColumn(const Args&) override;
  void ExpectFontColor(const Args&) override;
  void CloseBox(const Args&) override;
  void Paste(const Args&) override;
  // An input box the plug-in shows: answered by the next line.
  std::optional<std::string> Input(const std::string& caption);
  // The questions the frame answers itself: its lookups that no screen opens.
  std::optional<std::string> FrameCall(const std::string& name, const std::string& arg);

  vcl::TApplication& app_;
  THostScriptFrame frame_;
  std::vector<Line> lines_;
  std::size_t next_ = 0;
  int current_ = 0;  // the line being run, for the failure text
  std::string failure_;
  std::string clipboard_;
  std::optional<rtl::Variant> result_;  // what the last dialog a script opened gave
  std::size_t traceChecked_ = 0;        // the statements of the trace checked so far
  std::unique_ptr<vcl::Script> script_;
  std::unique_ptr<vcl::TInteraction> held_;  // the screen layer's script service, for popups
};

}  // namespace frame
