#include "HostScript.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>

#include "HostProtocol.h"
#include "db/Fields.h"
#include "db/Query.h"
#include "rtl/SysUtils.h"
#include "vcl/DBGrids.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

namespace frame {

namespace {

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// First word and the rest.
std::pair<std::string, std::string> SplitWord(const std::string& s) {
  const auto sp = s.find(' ');
  if (sp == std::string::npos) return {s, {}};
  return {s.substr(0, sp), Trim(s.substr(sp + 1))};
}

// Left and right of the last occurrence of sep; right empty when sep is missing.
std::pair<std::string, std::string> SplitLast(const std::string& s, const std::string& sep,
                                              bool& found) {
  const auto at = s.rfind(sep);
  found = at != std::string::npos;
  if (!found) return {s, {}};
  return {Trim(s.substr(0, at)), Trim(s.substr(at + sep.size()))};
}

std::string Unescape(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 == s.size()) {
      out += s[i];
      continue;
    }
    const char c = s[++i];
    out += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
  }
  return out;
}

std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s)
    out += c == '\n' ? "\\n" : c == '\r' ? "\\r" : c == '\t' ? "\\t" : std::string(1, c);
  return out;
}

bool ParseBool(const std::string& s, bool& ok) {
  ok = true;
  if (rtl::SameText(s, "true") || rtl::SameText(s, "yes")) return true;
  if (rtl::SameText(s, "false") || rtl::SameText(s, "no")) return false;
  ok = false;
  return false;
}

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

std::unique_ptr<bde::TQuery> Statement(const std::string& sql) {
  auto q = std::make_unique<bde::TQuery>(nullptr);
  q->SetDatabaseName("Data_Base");
  q->SQL().Add(sql);
  return q;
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
    s_.Failed("an input box \"" + caption + "\" came, which this script language does not answer");
    return std::nullopt;
  }
  std::optional<std::string> OpenFile(const vcl::TOpenFileRequest& r) override {
    s_.Failed("a file dialog \"" + r.Title + "\" came, which this script language does not answer");
    return std::nullopt;
  }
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
  int number = 0;
  for (std::string raw; std::getline(in, raw);) {
    ++number;
    const std::string text = Trim(raw);
    if (text.empty() || text[0] == '#') continue;
    auto [command, rest] = SplitWord(text);
    // What follows "at unload" is the host's own part.
    if (command == "at" && rest == "unload") break;
    lines_.push_back({number, command, rest});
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

void THostScript::Event(const std::string& name) {
  if (!failure_.empty()) return;
  const Line* l = Next();
  if (l && l->command == "at") {
    if (l->rest != name) return;
    ++next_;
  }
  RunFree();
}

void THostScript::RunFree() {
  while (const Line* l = Next()) {
    if (!failure_.empty() || l->command == "at" || l->command == "expect-box") return;
    current_ = l->number;
    if (l->command == "wait-form") {
      // A modeless form already on the screen is acted on now; a modal one when it shows.
      auto* form = l->rest == "*" ? vcl::Screen().ActiveForm()
                                  : dynamic_cast<vcl::TForm*>(Lookup(app_, l->rest));
      if (!form || !form->Visible() || form->Modal()) return;
      ++next_;
      RunBlock(*form, nullptr);
      continue;
    }
    if (l->command == "close") {
      Failed("\"close " + l->rest + "\" without a \"wait-form\" before it");
      return;
    }
    ++next_;
    Execute(*l);
  }
}

void THostScript::RunBlock(vcl::TForm& form, vcl::TModalFrame* frame) {
  const std::string name = form.Name();
  while (const Line* l = Next()) {
    if (!failure_.empty()) return;
    current_ = l->number;
    if (l->command == "close") {
      ++next_;
      Check(l->rest == "*" || rtl::SameText(l->rest, name),
            "\"close " + l->rest + "\" while \"" + name + "\" is the form being acted on");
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
    if (l->command == "at" || l->command == "wait-form" || l->command == "expect-box") {
      Failed(l->command == "at" ? "the form \"" + name + "\" is still open at \"at " + l->rest +
                                      "\" (a \"close " + name + "\" is missing)"
             : l->command == "wait-form" ? "the form \"" + l->rest + "\" did not show"
                                         : "the box \"" + l->rest + "\" did not come");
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
  if (!l || l->command != "expect-box") {
    Failed("unexpected " + seen);
    return fallback;
  }
  ++next_;
  const int saved = current_;
  current_ = l->number;
  auto [kind, boxText] = SplitWord(l->rest);
  bool arrow = false;
  auto [text, answerName] = SplitLast(boxText, "->", arrow);
  int answer = vcl::mrNone;
  for (const auto& [n, a] : kAnswers)
    if (rtl::SameText(n, answerName)) answer = a;
  bool ok = Check(arrow && answer != vcl::mrNone,
                  "expect-box needs \"KIND TEXT -> ANSWER\" with ANSWER one of OK, Cancel, Yes, "
                  "No, Abort, Retry, Ignore");
  ok = ok &&
       Check(rtl::SameText(kind, KindName(r.Kind)), "expected a " + kind + " box, got the " + seen);
  ok = ok && Check(r.Text.find(Unescape(text)) != std::string::npos,
                   "expected a box with \"" + text + "\", got the " + seen);
  bool isButton = false;
  for (const auto& b : r.ButtonCaptions) isButton = isButton || b.first == answer;
  ok = ok && Check(isButton, "\"" + answerName + "\" is not a button of the " + seen);
  current_ = saved;
  return ok ? answer : fallback;
}

void THostScript::Modal(vcl::TModalFrame& frame) {
  vcl::TForm& form = *frame.Form;
  const Line* l = Next();
  const bool expected = failure_.empty() && l && l->command == "wait-form" &&
                        (l->rest == "*" || rtl::SameText(l->rest, form.Name()));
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
  current_ = l.number;
  const std::string& c = l.command;
  auto [path, arg] = SplitWord(l.rest);
  const std::string text = Unescape(arg);
  try {
    if (c == "click") {
      rtl::TComponent* target = script_->Find(path);
      if (auto* item = dynamic_cast<vcl::TMenuItem*>(target))
        script_->Click(item);
      else if (auto* control = dynamic_cast<vcl::TControl*>(target))
        script_->Click(control);
      else if (target)
        Failed("\"" + path + "\" cannot be clicked");
    } else if (c == "type") {
      script_->Type(script_->Get<vcl::TWinControl>(path), text);
    } else if (c == "press") {
      const vcl::TShortCut sc = vcl::TextToShortCut(arg);
      if (!Check(sc != vcl::scNone, "\"" + arg + "\" is not a key")) return;
      vcl::TShiftState shift = 0;
      if (sc & vcl::scShift) shift |= vcl::ssShift;
      if (sc & vcl::scCtrl) shift |= vcl::ssCtrl;
      if (sc & vcl::scAlt) shift |= vcl::ssAlt;
      script_->PressOn(script_->Get<vcl::TWinControl>(path), static_cast<vcl::Word>(sc & 0x1FFF),
                       shift);
    } else if (c == "expect-caption") {
      const std::string got = script_->Caption(path);
      Check(got == text, path + " has the caption \"" + got + "\", not \"" + text + "\"");
    } else if (c == "expect-text") {
      const std::string got = script_->Text(path);
      Check(got == text, path + " shows \"" + Escape(got) + "\", not \"" + arg + "\"");
    } else if (c == "expect-enabled" || c == "expect-visible") {
      bool ok = false;
      const bool want = ParseBool(arg, ok);
      if (!Check(ok, c + " needs true or false")) return;
      const bool got = c == "expect-enabled" ? script_->Enabled(path) : script_->Visible(path);
      Check(got == want, path + (c == "expect-enabled" ? " is " : " is ") + (got ? "" : "not ") +
                             (c == "expect-enabled" ? "enabled" : "visible"));
    } else if (c == "expect-clipboard") {
      const std::string want = Unescape(l.rest);
      Check(clipboard_ == want,
            "the clipboard holds \"" + Escape(clipboard_) + "\", not \"" + l.rest + "\"");
    } else if (c == "expect-rows") {
      auto* ds = dynamic_cast<bde::TDataSet*>(script_->Find(path));
      if (!Check(ds != nullptr, "\"" + path + "\" is not a dataset")) return;
      Check(std::to_string(ds->RecordCount()) == arg,
            path + " has " + std::to_string(ds->RecordCount()) + " rows, not " + arg);
    } else if (c == "expect-absent" || c == "expect-present") {
      const bool present = Lookup(app_, l.rest) != nullptr;
      Check(present == (c == "expect-present"),
            "\"" + l.rest + "\" is " + (present ? "still there" : "not there"));
    } else if (c == "expect-param" || c == "expect-param-count" || c == "expect-language") {
      const rtl::TStringList* list = frame_.DatabaseParams ? frame_.DatabaseParams() : nullptr;
      if (!Check(list != nullptr, "the data module is gone")) return;
      const rtl::TStringList& params = *list;
      if (c == "expect-param-count") {
        Check(std::to_string(params.Count()) == l.rest,
              "Data_Base has " + std::to_string(params.Count()) + " parameters, not " + l.rest);
      } else if (c == "expect-language") {
        const int got = frame_.ActiveLanguage();
        Check(std::to_string(got) == l.rest,
              "the active language is " + std::to_string(got) + ", not " + l.rest);
      } else {
        bool eq = false;
        auto [name, want] = SplitLast(l.rest, "=", eq);
        if (!Check(eq, "expect-param needs NAME = VALUE")) return;
        const std::string got = params.Values(name);
        Check(got == want, "the parameter " + name + " is \"" + got + "\", not \"" + want + "\"");
      }
    } else if (c == "sql") {
      Statement(l.rest)->ExecSQL();
    } else if (c == "expect-sql") {
      bool eq = false;
      auto [sql, want] = SplitLast(l.rest, " = ", eq);
      if (!Check(eq, "expect-sql needs STATEMENT = VALUE")) return;
      auto q = Statement(sql);
      q->Open();
      const std::string got = q->IsEmpty() ? std::string() : q->Fields(0)->AsString();
      Check(got == want, "the statement gives \"" + got + "\", not \"" + want + "\"");
    } else if (c == "raise-sql") {
      // As an event handler's failure reaches the application: its exception handler.
      try {
        Statement(l.rest)->ExecSQL();
        Failed("the statement did not fail");
      } catch (const std::exception& e) {
        app_.HandleException(nullptr, e);
      }
    } else if (c == "raise") {
      app_.HandleException(nullptr, rtl::Exception(Unescape(l.rest)));
    } else if (c == "screenshot") {
      vcl::TForm* form = script_->ActiveForm();
      if (Check(form != nullptr, "no form is on the screen")) script_->RenderPng(*form, l.rest);
    } else if (c == "outline") {
      auto* form =
          l.rest == "*" ? script_->ActiveForm() : dynamic_cast<vcl::TForm*>(script_->Find(l.rest));
      if (form) std::cout << script_->Outline(*form) << std::flush;
    } else if (c == "echo") {
      std::cout << l.rest << std::endl;
    } else if (!ExecuteData(c, l.rest)) {
      Failed("unknown command \"" + c + "\"");
    }
  } catch (const std::exception& e) {
    Failed("\"" + c + "\" failed: " + e.what());
  }
}

bool THostScript::ExecuteData(const std::string& c, const std::string& rest) {
  auto [path, arg] = SplitWord(rest);
  // DATASET FIELD TEXT: the field of the dataset's current row, and the text after it.
  auto field = [&](std::string& text) -> bde::TField* {
    auto [name, value] = SplitWord(arg);
    text = Unescape(value);
    auto* ds = dynamic_cast<bde::TDataSet*>(script_->Find(path));
    if (!Check(ds != nullptr, "\"" + path + "\" is not a dataset")) return nullptr;
    bde::TField* f = ds->FindField(name);
    Check(f != nullptr, path + " has no field " + name);
    return f;
  };
  std::string text;
  if (c == "dblclick") {
    if (auto* control = script_->Get<vcl::TControl>(rest)) script_->DoubleClick(control);
  } else if (c == "click-title") {
    if (auto* grid = script_->Get<vcl::TCustomDBGrid>(path)) script_->ClickTitle(grid, arg);
  } else if (c == "expect-columns") {
    auto* grid = script_->Get<vcl::TCustomDBGrid>(path);
    if (!grid) return true;
    std::string got;
    for (const std::string& t : script_->GridColumns(grid)) got += (got.empty() ? "" : "|") + t;
    Check(got == arg, path + " shows the columns \"" + got + "\", not \"" + arg + "\"");
  } else if (c == "locate") {
    bde::TField* f = field(text);
    if (!f) return true;
    // A number is looked for as a number, so "3" finds 3.
    const rtl::Variant key = dynamic_cast<bde::TNumericField*>(f)
                                 ? rtl::Variant(rtl::StrToFloat(text))
                                 : rtl::Variant(text);
    Check(f->DataSet()->Locate(f->FieldName(), {key}),
          path + " has no row with " + f->FieldName() + " " + text);
    app_.Idle();
  } else if (c == "set-field") {
    if (bde::TField* f = field(text)) f->SetAsString(text);
  } else if (c == "expect-field" || c == "expect-format" || c == "expect-mask") {
    bde::TField* f = field(text);
    if (!f) return true;
    std::string got;
    if (c == "expect-field") {
      got = f->DisplayText();
    } else if (c == "expect-mask") {
      got = f->EditMask();
    } else if (auto* n = dynamic_cast<bde::TNumericField*>(f)) {
      got = n->DisplayFormat();
    } else if (auto* d = dynamic_cast<bde::TDateTimeField*>(f)) {
      got = d->DisplayFormat();
    }
    const char* what = c == "expect-field"  ? " shows \""
                       : c == "expect-mask" ? " has the mask \""
                                            : " has the format \"";
    Check(got == text,
          path + "." + f->FieldName() + what + Escape(got) + "\", not \"" + Escape(text) + "\"");
  } else if (c == "expect-call") {
    bool eq = false;
    auto [question, want] = SplitLast(arg, " = ", eq);
    if (!Check(eq, "expect-call needs NAME ARG = VALUE")) return true;
    const auto call = Calls().find(path);
    if (!Check(call != Calls().end(), "the plug-in answers no call \"" + path + "\"")) return true;
    const std::string got = call->second(question);
    Check(got == want, path + " " + question + " gives \"" + got + "\", not \"" + want + "\"");
  } else {
    return false;
  }
  return true;
}

void THostScript::Finish() {
  if (failure_.empty())
    if (const Line* l = Next()) {
      current_ = l->number;
      Failed("never reached: \"" + l->command + " " + l->rest + "\"");
    }
  if (failure_.empty()) setenv(hostproto::kHostScriptResult, "ok", 1);
}

}  // namespace frame
