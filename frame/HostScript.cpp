#include "HostScript.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <thread>

#include "C_Filter.h"
#include "C_Filter5.h"
#include "C_PesquisaGlobal.h"
#include "C_PesquisaGlobal2.h"
#include "C_PesquisaGlobal5.h"
#include "C_PesquisaGlobal5Report.h"
#include "HostProtocol.h"
#include "U_RotinasGerais.h"
#include "db/Fields.h"
#include "db/Query.h"
#include "db/StatementTrace.h"
#include "rtl/SysUtils.h"
#include "vcl/ComCtrls.h"
#include "vcl/DBGrids.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Menus.h"
#include "vcl/Preview.h"
#include "vcl/StdCtrls.h"
#include "vcl/StdLists.h"
#include "vcl/cxEdits.h"
#include "vcl/cxGrid.h"

namespace frame {

namespace {

using hostscript::Escape;

const std::pair<const char*, vcl::TMsgDlgType> kKinds[] = {{"warning", vcl::mtWarning},
                                                           {"error", vcl::mtError},
                                                           {"information", vcl::mtInformation},
                                                           {"confirmation", vcl::mtConfirmation},
                                                           {"custom", vcl::mtCustom}};
const std::pair<const char*, int> kAnswers[] = {
    {"OK", vcl::mrOk},       {"Cancel", vcl::mrCancel}, {"Yes", vcl::mrYes},      {"No", vcl::mrNo},
    {"Abort", vcl::mrAbort}, {"Retry", vcl::mrRetry},   {"Ignore", vcl::mrIgnore}};

const char* KindName(vcl::TMsgDlgType k) {
  for (const auto& [name, kind] : kKinds)
    if (kind == k) return name;
  return "?";
}

std::string AnswerName(int result) {
  for (const auto& [name, r] : kAnswers)
    if (r == result) return name;
  return std::to_string(result);
}

std::string Joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : "|") + p;
  return out;
}

// A form by name, then its components; nullptr when any step is missing.
rtl::TComponent* Lookup(vcl::TApplication& app, const std::string& path) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (std::size_t dot; (dot = path.find('.', from)) != std::string::npos; from = dot + 1)
    parts.push_back(path.substr(from, dot - from));
  parts.push_back(path.substr(from));
  rtl::TComponent* c = nullptr;
  for (int i = 0; i < vcl::Screen().FormCount() && !c; ++i)
    if (rtl::SameText(vcl::Screen().Forms(i)->Name(), parts[0])) c = vcl::Screen().Forms(i);
  if (!c) c = app.FindComponent(parts[0]);
  for (std::size_t i = 1; c && i < parts.size(); ++i) c = c->FindComponent(parts[i]);
  return c;
}

std::map<std::string, TScriptCall>& Calls() {
  static std::map<std::string, TScriptCall> calls;
  return calls;
}

int Number(const std::string& what, const std::string& text) {
  const auto n = rtl::StrToIntDef(text, -1);
  if (n < 0 || std::to_string(n) != text)
    throw std::invalid_argument(what + " must be a whole number, not \"" + text + "\"");
  return static_cast<int>(n);
}

// A line that answers an input box: it waits for the box as expect-box does.
bool IsInputLine(const hostscript::TLine& l) {
  return l.Is("expect-input") || l.Is("cancel-input");
}

// "WORD WORD ... REST": the first `n` words of `arg` and the rest, trimmed.
std::vector<std::string> Words(const std::string& arg, std::size_t n) {
  std::vector<std::string> out;
  std::size_t at = 0;
  for (std::size_t i = 0; i < n; ++i) {
    while (at < arg.size() && arg[at] == ' ') ++at;
    const std::size_t b = at;
    while (at < arg.size() && arg[at] != ' ') ++at;
    if (at == b)
      throw std::invalid_argument("the question needs " + std::to_string(n + 1) + " parts");
    out.push_back(arg.substr(b, at - b));
  }
  out.push_back(rtl::Trim(arg.substr(at)));
  return out;
}

std::string ResultText(const rtl::Variant& v) {
  return v.IsNull() ? "(null)" : v.ToString();
}

frame::pgStyle Style(const std::string& text) {
  if (text == "single") return frame::pgSingle;
  if (text == "word-search") return frame::pgWordSearch;
  throw std::invalid_argument("the style \"" + text + "\" is neither single nor word-search");
}

}  // namespace

void RegisterScriptCall(const std::string& name, TScriptCall call) {
  Calls()[name] = std::move(call);
}

void UnregisterScriptCall(const std::string& name) {
  Calls().erase(name);
}

class THostScript::Service : public vcl::TInteraction {
 public:
  explicit Service(THostScript& s) : s_(s) {}
  int MessageBox(const vcl::TMessageBoxRequest& r) override { return s_.Box(r); }
  void RunModal(vcl::TModalFrame& frame) override { s_.Modal(frame); }
  std::optional<std::string> InputQuery(const std::string& caption, const std::string&,
                                        const std::string&) override {
    return s_.Input(caption);
  }
  std::optional<std::string> OpenFile(const vcl::TOpenFileRequest& r) override {
    return s_.File(r);
  }
  void Preview(const std::string& caption, const vcl::TPrintDocument& doc) override {
    s_.PrintJob(&caption, doc);
  }
  void Print(const vcl::TPrintDocument& doc) override { s_.PrintJob(nullptr, doc); }
  std::string ClipboardText() override { return s_.clipboard_; }
  void SetClipboardText(const std::string& text) override { s_.clipboard_ = text; }
  void Popup(vcl::TPopupMenu& menu, int x, int y) override { s_.held_->Popup(menu, x, y); }
  bool FollowsQtFocus() const override { return s_.held_->FollowsQtFocus(); }

 private:
  THostScript& s_;
};

THostScript::THostScript(vcl::TApplication& app, const std::string& path, THostScriptFrame frame)
    : app_(app), frame_(std::move(frame)) {
  script_ = std::make_unique<vcl::Script>(app_, [this](const std::string& m) { Failed(m); });
  held_ = app_.SetInteraction(std::make_unique<Service>(*this));
  std::ifstream in(path);
  if (!in) {
    Failed("the script file " + path + " cannot be read");
    return;
  }
  try {
    // What follows "at unload" is the host's own part.
    lines_ = hostscript::ParseScript(in).Plugin;
  } catch (const hostscript::TSyntaxError& e) {
    current_ = e.Line();
    Failed(e.what());
  }
}

THostScript::~THostScript() {
  app_.SetInteraction(std::move(held_));
  script_.reset();
}

void THostScript::Failed(const std::string& message) {
  if (!failure_.empty()) return;
  failure_ = "line " + std::to_string(current_) + ": " + message;
  setenv(hostproto::kHostScriptResult, failure_.c_str(), 1);
}

bool THostScript::Check(bool ok, const std::string& message) {
  if (!ok) Failed(message);
  return ok;
}

bool THostScript::CheckText(const std::string& what, const std::string& got,
                            const hostscript::TArg& want) {
  return Check(want.Matches(got), what + " \"" + Escape(got) + "\", not " + want.Describe());
}

void THostScript::Event(const std::string& name) {
  if (!failure_.empty()) return;
  const Line* l = Next();
  if (l && l->Is("at")) {
    if (l->Args[0] != name) return;
    ++next_;
  }
  RunFree();
}

void THostScript::RunFree() {
  while (const Line* l = Next()) {
    if (!failure_.empty() || l->Is("at") || l->Is("expect-box") || l->Is("expect-preview") ||
        l->Is("expect-print") || IsInputLine(*l) || l->Is("expect-file"))
      return;
    current_ = l->Number;
    if (l->Is("wait-form")) {
      // A modeless form already on the screen is acted on now; a modal one when it shows.
      const std::string& name = l->Args[0];
      auto* form =
          name == "*" ? vcl::Screen().ActiveForm() : dynamic_cast<vcl::TForm*>(Lookup(app_, name));
      if (!form || !form->Visible() || form->Modal()) return;
      ++next_;
      RunBlock(*form, nullptr);
      continue;
    }
    ++next_;
    Execute(*l);
  }
}

void THostScript::RunBlock(vcl::TForm& form, vcl::TModalFrame* frame) {
  const std::string name = form.Name();
  while (const Line* l = Next()) {
    if (!failure_.empty()) return;
    current_ = l->Number;
    if (l->Is("close")) {
      ++next_;
      const std::string& closing = l->Args[0];
      Check(closing == "*" || rtl::SameText(closing, name),
            "\"close " + closing + "\" while \"" + name + "\" is the form being acted on");
      if (frame) {
        if (!frame->Done) {
          if (form.ModalResult() == vcl::mrNone) script_->CloseWindow(&form);
          app_.Idle();
        }
        Check(frame->Done, "the form \"" + name + "\" refused to close");
      } else if (form.Visible()) {
        script_->CloseWindow(&form);
      }
      return;
    }
    if (l->Is("at") || l->Is("wait-form") || l->Is("expect-box") || l->Is("expect-preview") ||
        l->Is("expect-print") || IsInputLine(*l)) {
      const std::string& arg = l->Args[0];
      Failed(l->Is("at") ? "the form \"" + name + "\" is still open at \"at " + arg +
                               "\" (a \"close " + name + "\" is missing)"
             : l->Is("wait-form")  ? "the form \"" + arg + "\" did not show"
             : l->Is("expect-box") ? "the box \"" + l->Args[1] + "\" did not come"
             : IsInputLine(*l)     ? "the input box \"" + arg + "\" did not come"
                                   : "the print job \"" + arg + "\" did not come");
      return;
    }
    ++next_;
    Execute(*l);
    if (frame && !frame->Done) app_.Idle();
  }
  Failed("the form \"" + name + "\" is never closed: \"close " + name + "\" is missing");
}

int THostScript::Box(const vcl::TMessageBoxRequest& r) {
  const int fallback = (r.Buttons & vcl::mbCancel) ? vcl::mrCancel
                       : (r.Buttons & vcl::mbNo)   ? vcl::mrNo
                                                   : vcl::mrOk;
  const std::string seen = std::string(KindName(r.Kind)) + " box \"" + Escape(r.Text) + "\"";
  if (!failure_.empty()) return fallback;
  const Line* l = Next();
  if (!l || !l->Is("expect-box")) {
    Failed("unexpected " + seen);
    return fallback;
  }
  ++next_;
  const int saved = current_;
  current_ = l->Number;
  const std::string &kind = l->Args[0], &answerName = l->Args[2];
  int answer = vcl::mrNone;
  for (const auto& [n, a] : kAnswers)
    if (rtl::SameText(n, answerName)) answer = a;
  bool ok = Check(answer != vcl::mrNone,
                  "expect-box needs \"KIND TEXT -> ANSWER\" with ANSWER one of OK, Cancel, Yes, "
                  "No, Abort, Retry, Ignore");
  ok = ok &&
       Check(rtl::SameText(kind, KindName(r.Kind)), "expected a " + kind + " box, got the " + seen);
  ok = ok && Check(l->Args.Arg(1).Matches(r.Text),
                   "expected a box with " + l->Args.Arg(1).Describe() + ", got the " + seen);
  bool isButton = false;
  for (const auto& b : r.ButtonCaptions) isButton = isButton || b.first == answer;
  ok = ok && Check(isButton, "\"" + answerName + "\" is not a button of the " + seen);
  // The lines that describe this box further come with it.
  for (const Line* more = Next();
       ok && more && (more->Is("expect-box-caption") || more->Is("expect-box-buttons"));
       more = Next()) {
    ++next_;
    current_ = more->Number;
    if (more->Is("expect-box-caption")) {
      ok = CheckText("the " + seen + " has the caption", r.Caption, more->Args.Arg(0));
    } else {
      std::vector<std::string> buttons;
      for (const auto& b : r.ButtonCaptions) buttons.push_back(b.second);
      const std::string got = Joined(buttons);
      ok = Check(got == more->Args[0],
                 "the " + seen + " has the buttons \"" + got + "\", not \"" + more->Args[0] + "\"");
    }
  }
  current_ = saved;
  return ok ? answer : fallback;
}

void THostScript::PrintJob(const std::string* caption, const vcl::TPrintDocument& doc) {
  const char* command = caption ? "expect-preview" : "expect-print";
  const std::string seen = caption ? "print preview \"" + *caption + "\" of \"" + doc.Title() + "\""
                                   : "print job \"" + doc.Title() + "\"";
  if (!failure_.empty()) return;
  const Line* l = Next();
  if (!l || !l->Is(command)) {
    Failed("unexpected " + seen);
    return;
  }
  ++next_;
  const int saved = current_;
  current_ = l->Number;
  bool ok = CheckText("the " + seen + (caption ? " has the caption" : " has the title"),
                      caption ? *caption : doc.Title(), l->Args.Arg(0));
  const std::string action = l->Args[1], file = l->Args[2];
  // The lines that describe this document further come with it.
  for (const Line* more = Next();
       ok && more && (more->Is("expect-pages") || more->Is("expect-orientation")); more = Next()) {
    ++next_;
    current_ = more->Number;
    if (more->Is("expect-pages")) {
      ok = Check(std::to_string(doc.PageCount()) == more->Args[0],
                 "the " + seen + " has " + std::to_string(doc.PageCount()) + " pages, not " +
                     more->Args[0]);
    } else {
      const std::string got = doc.Landscape() ? "landscape" : "portrait";
      ok = Check(got == more->Args[0], "the " + seen + " is " + got + ", not " + more->Args[0]);
    }
  }
  current_ = l->Number;
  const bool needsFile = action == "save" || action == "print" || action == "pdf";
  ok = ok && Check(!needsFile || !file.empty(), "\"" + action + "\" needs a FILE");
  if (ok && caption) {
    vcl::TPreviewWindow window(*caption, doc);
    if (action == "save")
      window.Save(file);
    else if (action == "print")
      window.Print(file);
    else
      Check(action == "close",
            "a preview's ACTION is close, save FILE or print FILE, not \"" + action + "\"");
  } else if (ok) {
    if (action == "no-printer") {
      current_ = saved;
      throw rtl::Exception(vcl::kNenhumaImpressora);
    }
    if (Check(action == "pdf",
              "a print job's ACTION is pdf FILE or no-printer, not \"" + action + "\""))
      doc.SavePdf(file);
  }
  current_ = saved;
}

std::optional<std::string> THostScript::File(const vcl::TOpenFileRequest& r) {
  const std::string seen = "file dialog (filter \"" + r.Filter + "\")";
  if (!failure_.empty()) return std::nullopt;
  const Line* l = Next();
  if (!l || !l->Is("expect-file")) {
    Failed("unexpected " + seen);
    return std::nullopt;
  }
  ++next_;
  if (l->Args[0] == "cancel") return std::nullopt;
  return l->Args[0];
}

void THostScript::Modal(vcl::TModalFrame& frame) {
  vcl::TForm& form = *frame.Form;
  const Line* l = Next();
  const bool expected = failure_.empty() && l && l->Is("wait-form") &&
                        (l->Args[0] == "*" || rtl::SameText(l->Args[0], form.Name()));
  if (!expected) {
    Failed("unexpected modal form \"" + form.Name() + "\"");
    form.SetModalResult(vcl::mrCancel);
    app_.Idle();
    frame.Done = true;
    return;
  }
  ++next_;
  const int saved = current_;
  RunBlock(form, &frame);
  current_ = saved;
  if (!frame.Done) {
    // After a failure the form still has to go, or the loop would wait for a person.
    form.SetModalResult(vcl::mrCancel);
    app_.Idle();
    frame.Done = true;
  }
}

void THostScript::Execute(const Line& l) {
  current_ = l.Number;
  try {
    Run(l);
  } catch (const std::exception& e) {
    Failed("\"" + std::string(l.Command->Name) + "\" failed: " + e.what());
  }
}

// The order of the lines: reached here, each stands where it does not belong.

void THostScript::At(const Args& a) {
  Failed("\"at " + a[0] + "\" inside a form's lines");
}

void THostScript::WaitForm(const Args& a) {
  Failed("the form \"" + a[0] + "\" did not show");
}

void THostScript::Close(const Args& a) {
  Failed("\"close " + a[0] + "\" without a \"wait-form\" before it");
}

void THostScript::ExpectBox(const Args& a) {
  Failed("the box \"" + a[1] + "\" did not come");
}

void THostScript::ExpectPreview(const Args& a) {
  Failed("the print preview \"" + a[0] + "\" did not come");
}

void THostScript::ExpectPrint(const Args& a) {
  Failed("the print job \"" + a[0] + "\" did not come");
}

void THostScript::ExpectPages(const Args&) {
  Failed("\"expect-pages\" belongs right after an \"expect-preview\" or \"expect-print\"");
}

void THostScript::ExpectOrientation(const Args&) {
  Failed("\"expect-orientation\" belongs right after an \"expect-preview\" or \"expect-print\"");
}

void THostScript::ExpectFile(const Args& a) {
  Failed("the file dialog for \"" + a[0] + "\" did not come");
}

void THostScript::ExpectBoxCaption(const Args&) {
  Failed("\"expect-box-caption\" belongs right after an \"expect-box\"");
}

void THostScript::ExpectBoxButtons(const Args&) {
  Failed("\"expect-box-buttons\" belongs right after an \"expect-box\"");
}

// Acting on controls.

void THostScript::Click(const Args& a) {
  rtl::TComponent* target = script_->Find(a[0]);
  if (auto* item = dynamic_cast<vcl::TMenuItem*>(target))
    script_->Click(item);
  else if (auto* control = dynamic_cast<vcl::TControl*>(target))
    script_->Click(control);
  else if (target)
    Failed("\"" + a[0] + "\" cannot be clicked");
}

void THostScript::DblClick(const Args& a) {
  if (auto* control = script_->Get<vcl::TControl>(a[0])) script_->DoubleClick(control);
}

void THostScript::ClickTitle(const Args& a) {
  if (auto* grid = script_->Get<vcl::TCustomDBGrid>(a[0])) script_->ClickTitle(grid, a[1]);
}

void THostScript::Type(const Args& a) {
  if (auto* control = script_->Get<vcl::TWinControl>(a[0])) script_->Type(control, a[1]);
}

void THostScript::Press(const Args& a) {
  if (auto* control = script_->Get<vcl::TWinControl>(a[0])) PressKeys(control, a[1]);
}

bool THostScript::PressKeys(vcl::TWinControl* target, const std::string& keys) {
  const vcl::TShortCut sc = vcl::TextToShortCut(keys);
  if (!Check(sc != vcl::scNone, "\"" + keys + "\" is not a key")) return false;
  vcl::TShiftState shift = 0;
  if (sc & vcl::scShift) shift |= vcl::ssShift;
  if (sc & vcl::scCtrl) shift |= vcl::ssCtrl;
  if (sc & vcl::scAlt) shift |= vcl::ssAlt;
  script_->PressOn(target, static_cast<vcl::Word>(sc & 0x1FFF), shift);
  return true;
}

// What a person reads.

void THostScript::ExpectCaption(const Args& a) {
  CheckText(a[0] + " has the caption", script_->Caption(a[0]), a.Arg(1));
}

void THostScript::ExpectText(const Args& a) {
  CheckText(a[0] + " shows", script_->Text(a[0]), a.Arg(1));
}

void THostScript::ExpectHint(const Args& a) {
  CheckText(a[0] + " has the hint", script_->Hint(a[0]), a.Arg(1));
}

void THostScript::ExpectEnabled(const Args& a) {
  const bool want = hostscript::ParseBool(a[1]);
  const bool got = script_->Enabled(a[0]);
  Check(got == want, a[0] + " is " + (got ? "" : "not ") + "enabled");
}

void THostScript::ExpectVisible(const Args& a) {
  const bool want = hostscript::ParseBool(a[1]);
  const bool got = script_->Visible(a[0]);
  Check(got == want, a[0] + " is " + (got ? "" : "not ") + "visible");
}

void THostScript::ExpectPage(const Args& a) {
  auto* pages = script_->Get<vcl::TPageControl>(a[0]);
  auto* sheet = pages ? script_->Get<vcl::TTabSheet>(a[1]) : nullptr;
  if (!sheet) return;
  vcl::TTabSheet* active = pages->ActivePage();
  Check(active == sheet, a[0] + " shows the page " +
                             (active ? "\"" + active->Name() + "\"" : std::string("none")) +
                             ", not " + a[1]);
}

void THostScript::ExpectReadOnly(const Args& a) {
  const bool want = hostscript::ParseBool(a[1]);
  const bool got = script_->ReadOnly(a[0]);
  Check(got == want, a[0] + " is " + (got ? "" : "not ") + "read-only");
}

void THostScript::ExpectColor(const Args& a) {
  static const std::pair<const char*, vcl::TColor> kCores[] = {{"clWindow", vcl::clWindow},
                                                               {"clMenu", vcl::clMenu},
                                                               {"clBtnFace", vcl::clBtnFace},
                                                               {"clWhite", vcl::clWhite}};
  auto* control = script_->Get<vcl::TControl>(a[0]);
  if (!control) return;
  vcl::TColor got = control->Color();
  if (auto* cx = dynamic_cast<vcl::TcxCustomEdit*>(control)) got = cx->Style().Color();
  std::string name = std::to_string(got);
  for (const auto& [n, c] : kCores)
    if (c == got) name = n;
  Check(name == a[1] || std::to_string(got) == a[1],
        a[0] + " has the colour " + name + ", not " + a[1]);
}

void THostScript::ExpectFocus(const Args& a) {
  auto* control = script_->Get<vcl::TWinControl>(a[0]);
  if (!control) return;
  vcl::TForm* form = control->ParentForm();
  vcl::TWinControl* focused = form ? form->ActiveControl() : nullptr;
  Check(focused == control, "the focus is on " +
                                (focused ? "\"" + focused->Name() + "\"" : std::string("nothing")) +
                                ", not on " + a[0]);
}

void THostScript::ExpectItems(const Args& a) {
  const std::string got = Joined(script_->Items(a[0]));
  Check(got == a[1], a[0] + " holds the items \"" + got + "\", not \"" + a[1] + "\"");
}

void THostScript::ExpectClipboard(const Args& a) {
  CheckText("the clipboard holds", clipboard_, a.Arg(0));
}

void THostScript::ExpectPresent(const Args& a) {
  Check(Lookup(app_, a[0]) != nullptr, "\"" + a[0] + "\" is not there");
}

void THostScript::ExpectAbsent(const Args& a) {
  Check(Lookup(app_, a[0]) == nullptr, "\"" + a[0] + "\" is still there");
}

// Grids.

void THostScript::ExpectColumns(const Args& a) {
  auto* grid = script_->Get<vcl::TCustomDBGrid>(a[0]);
  if (!grid) return;
  const std::string got = Joined(script_->GridColumns(grid));
  Check(got == a[1], a[0] + " shows the columns \"" + got + "\", not \"" + a[1] + "\"");
}

void THostScript::ExpectColumnWidths(const Args& a) {
  auto* grid = script_->Get<vcl::TCustomDBGrid>(a[0]);
  if (!grid) return;
  std::vector<std::string> widths;
  for (int w : script_->GridColumnWidths(grid)) widths.push_back(std::to_string(w));
  const std::string got = Joined(widths);
  Check(got == a[1], a[0] + " has the column widths \"" + got + "\", not \"" + a[1] + "\"");
}

void THostScript::ExpectTitleAlignments(const Args& a) {
  auto* grid = script_->Get<vcl::TCustomDBGrid>(a[0]);
  if (!grid) return;
  std::vector<std::string> names;
  for (bde::TAlignment al : script_->GridTitleAlignments(grid))
    names.push_back(al == bde::taRightJustify ? "right" : al == bde::taCenter ? "center" : "left");
  const std::string got = Joined(names);
  Check(got == a[1], a[0] + " has the title alignments \"" + got + "\", not \"" + a[1] + "\"");
}

void THostScript::ExpectFooter(const Args& a) {
  auto* grid = script_->Get<vcl::TCustomDBGrid>(a[0]);
  if (!grid) return;
  if (auto got = script_->GridFooter(grid, a[1]))
    CheckText(a[0] + " has the footer under \"" + a[1] + "\"", *got, a.Arg(2));
}

// Pages and grid cells.

void THostScript::SelectPage(const Args& a) {
  auto* pages = script_->Get<vcl::TPageControl>(a[0]);
  auto* sheet = pages ? script_->Get<vcl::TTabSheet>(a[1]) : nullptr;
  if (sheet) script_->SelectPage(pages, sheet);
}

vcl::TCustomDBGrid* THostScript::Cell(const Args& a, int& row) {
  auto* grid = script_->Get<vcl::TCustomDBGrid>(a[0]);
  if (!grid) return nullptr;
  std::int64_t n = -1;
  if (!Check(rtl::TryStrToInt(a[1], n) && n >= 0, "\"" + a[1] + "\" is not a row number"))
    return nullptr;
  row = static_cast<int>(n);
  return grid;
}

void THostScript::FocusCell(const Args& a) {
  int row = 0;
  if (auto* grid = Cell(a, row)) script_->FocusCell(grid, row, a[2]);
}

void THostScript::TypeCell(const Args& a) {
  int row = 0;
  auto* grid = Cell(a, row);
  if (!grid) return;
  const std::string leave = rtl::LowerCase(a[3]);
  if (!Check(leave == "enter" || leave == "tab" || leave == "stay",
             "\"" + a[3] + "\" is not enter, tab or stay"))
    return;
  if (!script_->FocusCell(grid, row, a[2])) return;
  script_->Type(grid, a[4]);
  if (leave == "enter") script_->Press(vcl::VK_RETURN);
  if (leave == "tab") script_->Press(vcl::VK_TAB);
}

void THostScript::PressCell(const Args& a) {
  int row = 0;
  auto* grid = Cell(a, row);
  if (grid && script_->FocusCell(grid, row, a[2])) PressKeys(grid, a[3]);
}

void THostScript::ClickCellButton(const Args& a) {
  int row = 0;
  if (auto* grid = Cell(a, row)) script_->ClickCellButton(grid, row, a[2]);
}

void THostScript::ExpectRow(const Args& a) {
  int row = 0;
  auto* grid = Cell(a, row);
  if (!grid) return;
  const auto rows = script_->GridRows(grid);
  if (!Check(row < static_cast<int>(rows.size()),
             a[0] + " has no row " + a[1] + " (it shows " + std::to_string(rows.size()) + ")"))
    return;
  const std::string got = Joined(rows[static_cast<std::size_t>(row)]);
  Check(got == a[2], a[0] + " shows in row " + a[1] + " \"" + hostscript::Escape(got) +
                         "\", not \"" + hostscript::Escape(a[2]) + "\"");
}

void THostScript::ExpectCellError(const Args& a) {
  int row = 0;
  if (auto* grid = Cell(a, row))
    CheckText(a[0] + " row " + a[1] + " " + a[2] + " has the error",
              script_->GridCellError(grid, row, a[2]), a.Arg(3));
}

// Datasets.

bde::TField* THostScript::DataSetField(const std::string& dataset, const std::string& field) {
  auto* ds = dynamic_cast<bde::TDataSet*>(script_->Find(dataset));
  if (!Check(ds != nullptr, "\"" + dataset + "\" is not a dataset")) return nullptr;
  bde::TField* f = ds->FindField(field);
  Check(f != nullptr, dataset + " has no field " + field);
  return f;
}

void THostScript::ExpectRows(const Args& a) {
  auto* ds = dynamic_cast<bde::TDataSet*>(script_->Find(a[0]));
  if (!Check(ds != nullptr, "\"" + a[0] + "\" is not a dataset")) return;
  Check(std::to_string(ds->RecordCount()) == a[1],
        a[0] + " has " + std::to_string(ds->RecordCount()) + " rows, not " + a[1]);
}

void THostScript::Locate(const Args& a) {
  bde::TField* f = DataSetField(a[0], a[1]);
  if (!f) return;
  // A number is looked for as a number, so "3" finds 3.
  const rtl::Variant key = dynamic_cast<bde::TNumericField*>(f)
                               ? rtl::Variant(rtl::StrToFloat(a[2]))
                               : rtl::Variant(a[2]);
  Check(f->DataSet()->Locate(f->FieldName(), {key}),
        a[0] + " has no row with " + f->FieldName() + " " + a[2]);
  app_.Idle();
}

void THostScript::SetField(const Args& a) {
  if (bde::TField* f = DataSetField(a[0], a[1])) f->SetAsString(a[2]);
}

void THostScript::ExpectField(const Args& a) {
  if (bde::TField* f = DataSetField(a[0], a[1]))
    CheckText(a[0] + "." + f->FieldName() + " shows", f->DisplayText(), a.Arg(2));
}

void THostScript::ExpectFormat(const Args& a) {
  bde::TField* f = DataSetField(a[0], a[1]);
  if (!f) return;
  std::string got;
  if (auto* n = dynamic_cast<bde::TNumericField*>(f))
    got = n->DisplayFormat();
  else if (auto* d = dynamic_cast<bde::TDateTimeField*>(f))
    got = d->DisplayFormat();
  Check(got == a[2], a[0] + "." + f->FieldName() + " has the format \"" + Escape(got) +
                         "\", not \"" + Escape(a[2]) + "\"");
}

void THostScript::ExpectMask(const Args& a) {
  if (bde::TField* f = DataSetField(a[0], a[1]))
    Check(f->EditMask() == a[2], a[0] + "." + f->FieldName() + " has the mask \"" +
                                     Escape(f->EditMask()) + "\", not \"" + Escape(a[2]) + "\"");
}

// The library's session and the plug-in's questions.

void THostScript::ExpectParam(const Args& a) {
  const rtl::TStringList* params = frame_.DatabaseParams ? frame_.DatabaseParams() : nullptr;
  if (!Check(params != nullptr, "the data module is gone")) return;
  const std::string got = params->Values(a[0]);
  Check(got == a[1], "the parameter " + a[0] + " is \"" + got + "\", not \"" + a[1] + "\"");
}

void THostScript::ExpectParamCount(const Args& a) {
  const rtl::TStringList* params = frame_.DatabaseParams ? frame_.DatabaseParams() : nullptr;
  if (!Check(params != nullptr, "the data module is gone")) return;
  Check(std::to_string(params->Count()) == a[0],
        "Data_Base has " + std::to_string(params->Count()) + " parameters, not " + a[0]);
}

void THostScript::ExpectLanguage(const Args& a) {
  const rtl::TStringList* params = frame_.DatabaseParams ? frame_.DatabaseParams() : nullptr;
  if (!Check(params != nullptr, "the data module is gone")) return;
  const int got = frame_.ActiveLanguage();
  Check(std::to_string(got) == a[0],
        "the active language is " + std::to_string(got) + ", not " + a[0]);
}

void THostScript::ExpectCall(const Args& a) {
  const auto call = Calls().find(a[0]);
  std::optional<std::string> got;
  if (call != Calls().end())
    got = call->second(a[1]);
  else
    got = FrameCall(a[0], a[1]);
  if (!Check(got.has_value(), "the plug-in answers no call \"" + a[0] + "\"")) return;
  Check(*got == a[2], a[0] + " " + a[1] + " gives \"" + *got + "\", not \"" + a[2] + "\"");
}

std::optional<std::string> THostScript::FrameCall(const std::string& name, const std::string& arg) {
  if (name == "F_PesquisaGlobal.Open") {
    // RESULT WORDSEARCH STATEMENT: the caller's part, then the dialog's lines follow.
    const std::vector<std::string> w = Words(arg, 2);
    auto* d = script_->Get<TF_PesquisaGlobal>("F_PesquisaGlobal");
    if (!d) return "";
    d->Query->Close();
    d->Query->SQL().SetText(w[2]);
    d->ResultField = Number("RESULT", w[0]);
    d->WordSearch = hostscript::ParseBool(w[1]);
    return ResultText(d->Open());
  }
  if (name == "F_PesquisaGlobal.GetResults") {
    auto* d = script_->Get<TF_PesquisaGlobal>("F_PesquisaGlobal");
    return d ? ResultText(d->GetResults(Number("the index", rtl::Trim(arg)))) : "";
  }
  if (name == "F_PesquisaGlobal5Report.Open") {
    // RESULT DEFAULT OPERATOR MULTI ACTIVE STATEMENT, ACTIVE "-" for none; the list as A|B,
    // "(none)" for no list.
    const std::vector<std::string> w = Words(arg, 5);
    auto* d = script_->Get<TF_PesquisaGlobal5Report>("F_PesquisaGlobal5Report");
    if (!d) return "";
    TParametrosPesquisa& p = d->parametrosPesquisa;
    p.ResultField = Number("RESULT", w[0]);
    p.DefaultField = Number("DEFAULT", w[1]);
    p.DefaultOperator = Number("OPERATOR", w[2]);
    p.utilizaMultiplasSelecao = hostscript::ParseBool(w[3]);
    p.nomeCampoAtivo = w[4] == "-" ? "" : w[4];
    p.Sql = w[5];
    const std::unique_ptr<rtl::TStringList> l = d->Open();
    if (!l) return "(none)";
    std::vector<std::string> items;
    for (int i = 0; i < l->Count(); ++i) items.push_back(l->Strings(i));
    return Joined(items);
  }
  return std::nullopt;
}

// The shared dialogs, as a screen opens them: the lines after the command act in the dialog.

void THostScript::OpenLookup2(const Args& a) {
  const int result = Number("RESULT", a[0]), field = Number("FIELD", a[1]),
            op = Number("OPERATOR", a[2]);
  const pgStyle style = Style(a[3]);
  auto* lookup = script_->Get<TF_PesquisaGlobal2>("F_PesquisaGlobal2");
  if (!lookup) return;
  result_.reset();
  result_ = lookup->Open(a[4], result, field, op, style);
}

void THostScript::OpenLookup5(const Args& a) {
  const int result = Number("RESULT", a[0]), field = Number("FIELD", a[1]),
            op = Number("OPERATOR", a[2]);
  const pgStyle style = Style(a[3]);
  auto* lookup = script_->Get<TF_PesquisaGlobal5>("F_PesquisaGlobal5");
  if (!lookup) return;
  result_.reset();
  result_ = lookup->Open(a[5], result, field, op, style, a[4]);
}

void THostScript::OpenDialog(const Args& a) {
  std::unique_ptr<vcl::TForm> dialog;
  if (a[0] == "TFilter")
    dialog.reset(vcl::NewForm<TFilter>(&app_));
  else if (a[0] == "TFilter5")
    dialog.reset(vcl::NewForm<TFilter5>(&app_));
  else
    throw std::invalid_argument("\"" + a[0] + "\" is neither TFilter nor TFilter5");
  result_.reset();
  result_ = rtl::Variant(AnswerName(dialog->ShowModal()));
}

void THostScript::ExpectResult(const Args& a) {
  if (!Check(result_.has_value(), "no dialog was opened")) return;
  CheckText("the dialog gave", result_->ToString(), a.Arg(0));
}

void THostScript::ExpectResultNull(const Args& a) {
  if (!Check(result_.has_value(), "no dialog was opened")) return;
  const bool want = hostscript::ParseBool(a[0]);
  Check(result_->IsNull() == want,
        std::string("the dialog gave ") +
            (result_->IsNull() ? "Null" : "\"" + result_->ToString() + "\""));
}

// Statements, run on "Data_Base".

void THostScript::Sql(const Args& a) {
  NovaQuery({a[0]})->ExecSQL();
}

void THostScript::ExpectSql(const Args& a) {
  auto q = NovaQuery({a[0]});
  q->Open();
  const std::string got = q->IsEmpty() ? std::string() : q->Fields(0)->AsString();
  CheckText("the statement gives", got, a.Arg(1));
}

void THostScript::WaitSql(const Args& a) {
  // Another process's work shows in the database only: each try is a new statement, so it sees
  // what was committed since the last.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  std::string got;
  for (;;) {
    auto q = NovaQuery({a[0]});
    q->Open();
    got = q->IsEmpty() ? std::string() : q->Fields(0)->AsString();
    q.reset();
    if (a.Arg(1).Matches(got) || std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  CheckText("after 30 seconds the statement gives", got, a.Arg(1));
}

void THostScript::RaiseSql(const Args& a) {
  // As an event handler's failure reaches the application: its exception handler.
  try {
    NovaQuery({a[0]})->ExecSQL();
    Failed("the statement did not fail");
  } catch (const std::exception& e) {
    app_.HandleException(nullptr, e);
  }
}

void THostScript::TraceSql(const Args&) {
  bde::StartStatementTrace();
  traceChecked_ = 0;
}

void THostScript::ExpectTrace(const Args& a) {
  const std::vector<std::string>& trace = bde::StatementTrace();
  if (!Check(traceChecked_ < trace.size(), "the trace holds no statement after the " +
                                               std::to_string(traceChecked_) + " checked, not " +
                                               a.Arg(0).Describe()))
    return;
  CheckText("statement " + std::to_string(traceChecked_ + 1) + " of the trace is",
            trace[traceChecked_], a.Arg(0));
  ++traceChecked_;
}

void THostScript::ExpectTraceCount(const Args& a) {
  const std::size_t n = bde::StatementTrace().size();
  Check(std::to_string(n) == a[0],
        "the trace holds " + std::to_string(n) + " statements, not " + a[0]);
}

// The rest.

void THostScript::Raise(const Args& a) {
  app_.HandleException(nullptr, rtl::Exception(a[0]));
}

void THostScript::Screenshot(const Args& a) {
  vcl::TForm* form = script_->ActiveForm();
  if (Check(form != nullptr, "no form is on the screen")) script_->RenderPng(*form, a[0]);
}

void THostScript::Outline(const Args& a) {
  auto* form = a[0] == "*" ? script_->ActiveForm() : dynamic_cast<vcl::TForm*>(script_->Find(a[0]));
  if (form) std::cout << script_->Outline(*form) << std::flush;
}

void THostScript::Echo(const Args& a) {
  std::cout << a[0] << std::endl;
}

// Input boxes, lists, check boxes and grid rows.

std::optional<std::string> THostScript::Input(const std::string& caption) {
  if (!failure_.empty()) return std::nullopt;
  const Line* l = Next();
  if (!l || !IsInputLine(*l)) {
    Failed("unexpected input box \"" + caption + "\"");
    return std::nullopt;
  }
  ++next_;
  const int saved = current_;
  current_ = l->Number;
  const bool ok = Check(l->Args[0] == caption,
                        "expected the input box \"" + l->Args[0] + "\", got \"" + caption + "\"");
  current_ = saved;
  if (!ok || l->Is("cancel-input")) return std::nullopt;
  return l->Args[1];
}

void THostScript::ExpectInput(const Args& a) {
  Failed("the input box \"" + a[0] + "\" did not come");
}

void THostScript::CancelInput(const Args& a) {
  Failed("the input box \"" + a[0] + "\" did not come");
}

void THostScript::Choose(const Args& a) {
  rtl::TComponent* target = script_->Find(a[0]);
  if (auto* combo = dynamic_cast<vcl::TComboBox*>(target)) {
    script_->Choose(combo, a[1]);
  } else if (auto* list = dynamic_cast<vcl::TListBox*>(target)) {
    const int i = list->Items().IndexOf(a[1]);
    if (!Check(i >= 0 && list->Items().Strings(i) == a[1],
               a[0] + " holds no item \"" + a[1] + "\""))
      return;
    script_->Focus(list);
    list->UserSelect(i);
    app_.Idle();
  } else if (target) {
    ChooseRadio(target, a);
  }
}

// A radio group's item: a click on its button.
void THostScript::ChooseRadio(rtl::TComponent* target, const Args& a) {
  std::vector<std::string> items = script_->Items(a[0]);
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i] != a[1]) continue;
    vcl::TControl* button = nullptr;
    if (auto* g = dynamic_cast<vcl::TCustomRadioGroup*>(target)) button = g->Buttons(int(i));
    if (auto* g = dynamic_cast<vcl::TcxCustomRadioGroup*>(target)) button = g->Buttons(int(i));
    if (Check(button != nullptr, "\"" + a[0] + "\" has no button for \"" + a[1] + "\""))
      script_->Click(button);
    return;
  }
  Failed("\"" + a[0] + "\" is no combo box, list box or radio group with an item \"" + a[1] + "\"");
}

void THostScript::Tick(const Args& a) {
  if (auto* box = script_->Get<vcl::TCheckBox>(a[0]))
    script_->Tick(box, hostscript::ParseBool(a[1]));
}

void THostScript::TickCell(const Args& a) {
  auto* grid = script_->Get<vcl::TCustomDBGrid>(a[0]);
  if (grid) script_->TickCell(grid, Number("ROW", a[1]), a[2], hostscript::ParseBool(a[3]));
}

void THostScript::ExpectHasItem(const Args& a) {
  const std::vector<std::string> items = script_->Items(a[0]);
  const bool got = std::find(items.begin(), items.end(), a[1]) != items.end();
  Check(got == hostscript::ParseBool(a[2]),
        a[0] + (got ? " holds" : " does not hold") + " the item \"" + a[1] + "\"");
}

void THostScript::ExpectColumn(const Args& a) {
  auto* grid = script_->Get<vcl::TCustomDBGrid>(a[0]);
  if (!grid) return;
  const std::vector<std::string> titles = script_->GridColumns(grid);
  const auto at = std::find(titles.begin(), titles.end(), a[1]);
  if (!Check(at != titles.end(), a[0] + " shows no column \"" + a[1] + "\"")) return;
  std::vector<std::string> cells;
  for (const auto& row : script_->GridRows(grid))
    cells.push_back(row.at(static_cast<std::size_t>(at - titles.begin())));
  const std::string got = Joined(cells);
  Check(got == a[2], a[0] + " shows \"" + got + "\" under \"" + a[1] + "\", not \"" + a[2] + "\"");
}

void THostScript::ExpectFontColor(const Args& a) {
  const std::pair<const char*, vcl::TColor> colors[] = {
      {"black", vcl::clBlack}, {"white", vcl::clWhite}, {"red", vcl::clRed}};
  auto* grid = script_->Get<vcl::TcxGrid>(a[0]);
  const int row = Number("ROW", a[1]);
  if (!grid) return;
  vcl::TcxGridDBTableView* view = grid->ActiveView();
  if (!Check(view && view->OnCustomDrawCell, a[0] + " draws its cells as they are")) return;
  vcl::TcxViewInfo info;
  info.RecordIndex = row;
  info.Selected = row == view->FocusedRowIndex();
  bool done = false;
  view->OnCustomDrawCell(view, info, done);
  std::string got = std::to_string(info.FontColor);
  for (const auto& [n, c] : colors)
    if (c == info.FontColor) got = n;
  Check(got == a[2], a[0] + " draws row " + a[1] + " in " + got + ", not " + a[2]);
}

void THostScript::CloseBox(const Args& a) {
  auto* form = script_->Get<vcl::TForm>(a[0]);
  if (!form) return;
  if (!Check(form->Visible(), "the form \"" + a[0] + "\" is not on the screen")) return;
  // The form's close step runs as for the title bar's button: a box it shows takes the next
  // lines, and a refusal leaves the form open for the lines after this one.
  script_->CloseWindow(form);
}

void THostScript::Paste(const Args& a) {
  if (auto* control = script_->Get<vcl::TWinControl>(a[0])) script_->Paste(control, a[1]);
}

void THostScript::Finish() {
  bde::StopStatementTrace();
  if (failure_.empty())
    if (const Line* l = Next()) {
      current_ = l->Number;
      Failed("never reached: \"" + l->Source + "\"");
    }
  if (failure_.empty()) setenv(hostproto::kHostScriptResult, "ok", 1);
}

}  // namespace frame
