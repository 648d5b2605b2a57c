#include "Script.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QTableView>
#include <deque>
#include <sstream>

#include "ComCtrls.h"
#include "DBCtrls.h"
#include "DBGrids.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "Menus.h"
#include "Preview.h"
#include "Scoped.h"
#include "StdCtrls.h"
#include "StdLists.h"
#include "cxEdits.h"
#include "cxGrid.h"

namespace vcl {

namespace {

const char* KindName(TMsgDlgType k) {
  switch (k) {
    case mtWarning:
      return "warning";
    case mtError:
      return "error";
    case mtInformation:
      return "information";
    case mtConfirmation:
      return "confirmation";
    case mtCustom:
      return "plain";
  }
  return "?";
}

std::string Describe(const TMessageBoxRequest& r) {
  return std::string(KindName(r.Kind)) + " box, caption \"" + r.Caption + "\", text \"" + r.Text +
         "\"";
}

std::string ButtonsText(TMsgDlgButtons b) {
  std::string out;
  const std::pair<TMsgDlgButtons, const char*> names[] = {
      {mbYes, "Yes"}, {mbNo, "No"}, {mbOK, "OK"}, {mbCancel, "Cancel"}};
  for (const auto& [bit, name] : names)
    if (b & bit) out += out.empty() ? name : std::string("/") + name;
  return out;
}

}  // namespace

// The answers a script gave, consumed in order.
class ScriptInteraction : public TInteraction {
 public:
  enum class Kind { Box, Modal, Input, OpenFile, Preview, Print };
  struct Step {
    Kind kind;
    // box
    TMsgDlgType boxKind = mtCustom;
    std::string text;
    int answer = mrNone;
    std::optional<TMsgDlgButtons> buttons;
    std::optional<std::string> caption;
    // modal
    std::function<void(TForm&)> inside;
    // input and file; the print job's PDF file
    std::optional<std::string> value;
    std::function<void(TPreviewWindow&)> preview;
  };

  ScriptInteraction(TApplication& app, TScriptFailure fail) : app_(app), fail_(std::move(fail)) {}

  void Fail(const std::string& m) const {
    if (fail_) fail_(m);
  }

  int MessageBox(const TMessageBoxRequest& r) override {
    boxes_.push_back(r);
    const int fallback = (r.Buttons & mbCancel) ? mrCancel : (r.Buttons & mbNo) ? mrNo : mrOk;
    if (steps_.empty() || steps_.front().kind != Kind::Box) {
      Fail("Unexpected " + Describe(r));
      return fallback;
    }
    Step s = std::move(steps_.front());
    steps_.pop_front();
    if (s.boxKind != r.Kind)
      Fail("Expected a box of kind " + std::string(KindName(s.boxKind)) + ", got the " +
           Describe(r));
    if (r.Text.find(s.text) == std::string::npos)
      Fail("Expected a box whose text contains \"" + s.text + "\", got the " + Describe(r));
    if (s.caption && *s.caption != r.Caption)
      Fail("Expected the caption \"" + *s.caption + "\", got the " + Describe(r));
    if (s.buttons && *s.buttons != r.Buttons)
      Fail("Expected the buttons " + ButtonsText(*s.buttons) + ", got " + ButtonsText(r.Buttons) +
           " on the " + Describe(r));
    for (const auto& b : r.ButtonCaptions)
      if (b.first == s.answer) return s.answer;
    Fail("The answer " + std::to_string(s.answer) + " is not a button of the " + Describe(r));
    return fallback;
  }

  void RunModal(TModalFrame& frame) override {
    TForm& form = *frame.Form;
    const bool matches = !steps_.empty() && steps_.front().kind == Kind::Modal &&
                         (rtl::SameText(steps_.front().text, form.Name()) ||
                          steps_.front().text == form.ClassName());
    if (!matches) {
      Fail("Unexpected modal form \"" + form.Name() + "\" (" + form.ClassName() + ")");
      form.SetModalResult(mrCancel);
      app_.Idle();
      frame.Done = true;
      return;
    }
    Step s = std::move(steps_.front());
    steps_.pop_front();
    if (s.inside) {
      try {
        s.inside(form);
      } catch (const std::exception& e) {
        Fail("The script inside \"" + form.Name() + "\" raised: " + e.what());
      }
    }
    app_.Idle();
    if (frame.Done) return;
    if (form.ModalResult() == mrNone) form.SetModalResult(s.answer == mrNone ? mrCancel : s.answer);
    app_.Idle();
    if (!frame.Done) {
      Fail("The form \"" + form.Name() + "\" refused to close at the end of its script");
      frame.Done = true;
    }
  }

  std::optional<std::string> InputQuery(const std::string& caption, const std::string& prompt,
                                        const std::string&) override {
    if (steps_.empty() || steps_.front().kind != Kind::Input) {
      Fail("Unexpected input box \"" + caption + "\": " + prompt);
      return std::nullopt;
    }
    auto v = std::move(steps_.front().value);
    steps_.pop_front();
    return v;
  }

  std::optional<std::string> OpenFile(const TOpenFileRequest& r) override {
    if (steps_.empty() || steps_.front().kind != Kind::OpenFile) {
      Fail("Unexpected file dialog (filter \"" + r.Filter + "\")");
      return std::nullopt;
    }
    auto v = std::move(steps_.front().value);
    steps_.pop_front();
    return v;
  }

  void Preview(const std::string& caption, const TPrintDocument& doc) override {
    printed_.push_back({true, caption, doc.Title(), doc.PageCount(), doc.Landscape()});
    if (steps_.empty() || steps_.front().kind != Kind::Preview) {
      Fail("Unexpected print preview \"" + caption + "\" of \"" + doc.Title() + "\"");
      return;
    }
    auto inside = std::move(steps_.front().preview);
    steps_.pop_front();
    TPreviewWindow window(caption, doc);
    if (inside) inside(window);
  }

  void Print(const TPrintDocument& doc) override {
    printed_.push_back({false, "", doc.Title(), doc.PageCount(), doc.Landscape()});
    if (steps_.empty() || steps_.front().kind != Kind::Print) {
      Fail("Unexpected print job \"" + doc.Title() + "\"");
      return;
    }
    auto file = std::move(steps_.front().value);
    steps_.pop_front();
    if (!file) throw rtl::Exception(kNenhumaImpressora);
    doc.SavePdf(*file);
  }

  std::string ClipboardText() override { return clipboard_; }
  void SetClipboardText(const std::string& t) override { clipboard_ = t; }
  void Popup(TPopupMenu&, int, int) override {}  // a script uses the items themselves
  bool FollowsQtFocus() const override { return followsQtFocus_; }
  bool followsQtFocus_ = false;

  std::deque<Step> steps_;
  std::vector<TMessageBoxRequest> boxes_;
  std::vector<TPrintSeen> printed_;

 private:
  TApplication& app_;
  TScriptFailure fail_;
  std::string clipboard_;
};

Script::Script(TApplication& app, TScriptFailure onFailure) : app_(app) {
  auto service = std::make_unique<ScriptInteraction>(app, std::move(onFailure));
  service_ = service.get();
  previous_ = app_.SetInteraction(std::move(service));
}

Script::~Script() {
  for (const auto& s : service_->steps_) {
    switch (s.kind) {
      case ScriptInteraction::Kind::Box:
        Fail(std::string("Expected a box of kind ") + KindName(s.boxKind) + " with \"" + s.text +
             "\"; it never came");
        break;
      case ScriptInteraction::Kind::Modal:
        Fail("Expected the form \"" + s.text + "\" to show modally; it never did");
        break;
      case ScriptInteraction::Kind::Preview:
        Fail("Expected a print preview that never came");
        break;
      case ScriptInteraction::Kind::Print:
        Fail("Expected a print job that never came");
        break;
      default:
        Fail("Expected an input or file dialog that never came");
        break;
    }
  }
  app_.SetInteraction(std::move(previous_));
}

void Script::Fail(const std::string& message) const {
  service_->Fail(message);
}

Script& Script::ExpectBox(TMsgDlgType kind, std::string textContains, int answer,
                          std::optional<TMsgDlgButtons> buttons,
                          std::optional<std::string> caption) {
  ScriptInteraction::Step s{ScriptInteraction::Kind::Box};
  s.boxKind = kind;
  s.text = std::move(textContains);
  s.answer = answer;
  s.buttons = buttons;
  s.caption = std::move(caption);
  service_->steps_.push_back(std::move(s));
  return *this;
}

Script& Script::ExpectModal(std::string formName, std::function<void(TForm&)> inside, int result) {
  ScriptInteraction::Step s{ScriptInteraction::Kind::Modal};
  s.text = std::move(formName);
  s.inside = std::move(inside);
  s.answer = result;
  service_->steps_.push_back(std::move(s));
  return *this;
}

Script& Script::ExpectInput(std::optional<std::string> answer) {
  ScriptInteraction::Step s{ScriptInteraction::Kind::Input};
  s.value = std::move(answer);
  service_->steps_.push_back(std::move(s));
  return *this;
}

Script& Script::ExpectOpenFile(std::optional<std::string> path) {
  ScriptInteraction::Step s{ScriptInteraction::Kind::OpenFile};
  s.value = std::move(path);
  service_->steps_.push_back(std::move(s));
  return *this;
}

Script& Script::ExpectPreview(std::function<void(TPreviewWindow&)> inside) {
  ScriptInteraction::Step s{ScriptInteraction::Kind::Preview};
  s.preview = std::move(inside);
  service_->steps_.push_back(std::move(s));
  return *this;
}

Script& Script::ExpectPrint(std::optional<std::string> pdfPath) {
  ScriptInteraction::Step s{ScriptInteraction::Kind::Print};
  s.value = std::move(pdfPath);
  service_->steps_.push_back(std::move(s));
  return *this;
}

const std::vector<TPrintSeen>& Script::Printed() const {
  return service_->printed_;
}

bool TPreviewWindow::Save(const std::string& path) {
  if (!CanPrint()) throw rtl::Exception("\"Salvar\" is disabled: the report has no page");
  try {
    doc_.SavePdf(path);
    return true;
  } catch (const std::exception& e) {
    // As the window does: the message, and the preview stays open.
    MessageDlg(e.what(), mtError, mbOK);
    return false;
  }
}

void TPreviewWindow::Print(const std::string& pdfPath) {
  if (!CanPrint()) throw rtl::Exception("\"Imprimir\" is disabled: the report has no page");
  doc_.SavePdf(pdfPath);
}

void Script::FollowQtFocus(bool follow) {
  service_->followsQtFocus_ = follow;
}

const std::vector<TMessageBoxRequest>& Script::Boxes() const {
  return service_->boxes_;
}
bool Script::AllMet() const {
  return service_->steps_.empty();
}

rtl::TComponent* Script::Find(const std::string& path) const {
  std::vector<std::string> parts;
  std::stringstream in(path);
  for (std::string part; std::getline(in, part, '.');) parts.push_back(part);
  if (parts.empty()) return nullptr;
  rtl::TComponent* c = nullptr;
  for (int i = 0; i < Screen().FormCount() && !c; ++i)
    if (rtl::SameText(Screen().Forms(i)->Name(), parts[0])) c = Screen().Forms(i);
  if (!c) c = app_.FindComponent(parts[0]);
  for (std::size_t i = 1; c && i < parts.size(); ++i) c = c->FindComponent(parts[i]);
  if (!c) Fail("No component \"" + path + "\"");
  return c;
}

TForm* Script::ActiveForm() const {
  if (TForm* m = app_.ModalForm()) return m;
  return Screen().ActiveForm();
}

bool Script::Focus(TWinControl* c) {
  TForm* f = c ? c->ParentForm() : nullptr;
  if (!f || !c->CanFocus()) {
    Fail("\"" + (c ? c->Name() : std::string("?")) + "\" cannot take the focus");
    return false;
  }
  const bool ok = c->Focused() || f->FocusControl(c);
  app_.Idle();
  return ok;
}

void Script::SendKey(TWinControl* target, Word key, TShiftState shift, char16_t ch) {
  TForm* f = target->ParentForm();
  if (!f) return;
  QPointer<QWidget> w = target->FocusWidget();
  if (f->ProcessKey(target, key, shift, ch) && w) {
    const QString text = ch >= 32 || ch == 13 ? QString(QChar(ch)) : QString();
    QKeyEvent ev(QEvent::KeyPress, KeyToQt(key), Qt::KeyboardModifiers(ShiftToQt(shift)), text);
    detail::ScopedFlag delivering(detail::DeliveringKey());
    QCoreApplication::sendEvent(w, &ev);
  }
  app_.Idle();
}

void Script::Type(TWinControl* c, const std::string& text) {
  // A DevExpress editor is typed into through its inner editor.
  if (auto* cx = dynamic_cast<TcxCustomEdit*>(c); cx && cx->InnerControl()) c = cx->InnerControl();
  if (!c->Focused() && !Focus(c)) return;
  const QString q = QString::fromStdString(text);
  for (QChar ch : q) {
    const char16_t u = ch.unicode();
    Word key = 0;
    TShiftState shift = 0;
    if (ch.isLetter() && u < 128) {
      key = static_cast<Word>(ch.toUpper().unicode());
      if (ch.isUpper()) shift = ssShift;
    } else if (ch.isDigit() && u < 128) {
      key = u;
    } else if (u == '\n' || u == '\r') {
      key = VK_RETURN;
    } else if (u == ' ') {
      key = VK_SPACE;
    }
    TForm* f = c->ParentForm();
    TWinControl* target = f && f->ActiveControl() ? f->ActiveControl() : c;
    // Characters without a key of their own (accents, signs) go as key 0 with their text, as a
    // keyboard sends them.
    SendKey(target, key, shift, u == '\n' ? char16_t(13) : u);
  }
}

void Script::Paste(TWinControl* c, const std::string& text) {
  if (!c->Focused() && !Focus(c)) return;
  TForm* f = c->ParentForm();
  TWinControl* target = f && f->ActiveControl() ? f->ActiveControl() : c;
  auto* line = qobject_cast<QLineEdit*>(target->FocusWidget());
  if (!line) {
    Fail("\"" + c->Name() + "\" takes no pasted text");
    return;
  }
  // Ctrl+V leaves a read-only edit as it is; insert() alone would not.
  if (line->isReadOnly()) return;
  line->insert(QString::fromStdString(text));
  app_.Idle();
}

void Script::Press(Word key, TShiftState shift) {
  TForm* f = ActiveForm();
  if (!f) {
    Fail("A key was pressed with no form on the screen");
    return;
  }
  SendKey(f->ActiveControl() ? f->ActiveControl() : f, key, shift, KeyToChar(key, shift));
}

void Script::PressOn(TWinControl* c, Word key, TShiftState shift) {
  if (!c->Focused() && !Focus(c)) return;
  Press(key, shift);
}

void Script::Click(TControl* c) {
  if (!c || !c->Showing() || !c->EnabledChain()) {
    Fail("\"" + (c ? c->Name() : std::string("?")) + "\" cannot be clicked: it is " +
         (c && !c->Showing() ? "hidden" : "disabled"));
    return;
  }
  // Buttons of every kind take the click the way Qt hands a mouse click to them.
  if (auto* b = qobject_cast<QAbstractButton*>(c->Widget())) {
    b->click();
  } else {
    if (auto* w = dynamic_cast<TWinControl*>(c); w && w->CanFocus() && !w->Focused()) {
      if (!Focus(w)) return;
    }
    Barrier(c, [c] { c->Click(); });
  }
  app_.Idle();
}

void Script::Click(TMenuItem* item) {
  if (!item->Enabled() || !item->Visible()) {
    Fail("The menu item \"" + item->Caption() + "\" cannot be chosen now");
    return;
  }
  Barrier(item, [item] { item->Click(); });
  app_.Idle();
}

void Script::Choose(TComboBox* combo, const std::string& item) {
  const int i = combo->Items().IndexOf(item);
  if (i < 0) {
    Fail("The list \"" + combo->Name() + "\" has no item \"" + item + "\"");
    return;
  }
  if (!combo->Focused() && !Focus(combo)) return;
  combo->UserSelect(i);
  app_.Idle();
}

void Script::Tick(TCheckBox* box, bool checked) {
  if (box->Checked() != checked) Click(box);
}

void Script::SelectPage(TPageControl* pages, TTabSheet* sheet) {
  pages->UserSelect(sheet);
  app_.Idle();
}

bool Script::FocusRow(TCustomDBGrid* grid, int row) {
  if (!grid->Focused() && !Focus(grid)) return false;
  if (row < 0 || row >= grid->RowCount()) {
    Fail("\"" + grid->Name() + "\" has no row " + std::to_string(row));
    return false;
  }
  const bool ok = grid->SelectCell(row, -1);
  app_.Idle();
  return ok;
}

bool Script::FocusCell(TCustomDBGrid* grid, int row, const std::string& fieldName) {
  const int column = grid->ColumnOfField(fieldName);
  if (column < 0 || !grid->Columns().Items(column)->Visible()) {
    Fail("\"" + grid->Name() + "\" shows no column of field " + fieldName);
    return false;
  }
  if (!FocusRow(grid, row)) return false;
  const bool ok = grid->SelectCell(row, column);
  app_.Idle();
  return ok;
}

bool Script::ClickCellButton(TCustomDBGrid* grid, int row, const std::string& fieldName) {
  const int column = grid->ColumnOfField(fieldName);
  if (column < 0 || !grid->Columns().Items(column)->Visible()) {
    Fail("\"" + grid->Name() + "\" shows no column of field " + fieldName);
    return false;
  }
  auto* view = static_cast<QTableView*>(grid->Widget());
  if (row >= 0 && row < grid->RowCount())
    view->scrollTo(view->model()->index(row, 0));  // as a person scrolls to it first
  const QRect button = grid->CellButtonRect(row, column);
  if (button.isEmpty()) {
    Fail("\"" + grid->Name() + "\" shows no button in row " + std::to_string(row) + " of " +
         fieldName);
    return false;
  }
  QWidget* viewport = view->viewport();
  const QPointF at = button.center();
  const QPointF global = viewport->mapToGlobal(at);
  QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(viewport, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(viewport, &release);
  app_.Idle();
  return true;
}

void Script::TypeInCell(TCustomDBGrid* grid, int row, const std::string& fieldName,
                        const std::string& text) {
  if (FocusCell(grid, row, fieldName)) Type(grid, text);
}

std::string Script::GridCellError(TCustomDBGrid* grid, int row,
                                  const std::string& fieldName) const {
  const int column = grid->ColumnOfField(fieldName);
  if (column < 0) {
    Fail("\"" + grid->Name() + "\" shows no column of field " + fieldName);
    return {};
  }
  return grid->CellMark(row, column);
}

bool Script::TickCell(TCustomDBGrid* grid, int row, const std::string& fieldName, bool checked) {
  const int column = grid->ColumnOfField(fieldName);
  if (column < 0 || !grid->Columns().Items(column)->Visible() || !grid->IsCheckColumn(column)) {
    Fail("\"" + grid->Name() + "\" shows no check box for field " + fieldName);
    return false;
  }
  if (!FocusRow(grid, row) || !grid->SelectCell(row, column)) return false;
  if (grid->CellChecked(row, column) == checked) return true;
  const bool ok = grid->ToggleCheck();
  app_.Idle();
  if (!ok || grid->CellChecked(grid->CurrentRow(), column) != checked) {
    Fail("the check box of " + fieldName + " in \"" + grid->Name() + "\" did not change");
    return false;
  }
  return true;
}

void Script::DoubleClick(TControl* c) {
  if (!c || !c->Showing() || !c->EnabledChain()) {
    Fail("\"" + (c ? c->Name() : std::string("?")) + "\" cannot be double-clicked: it is " +
         (c && !c->Showing() ? "hidden" : "disabled"));
    return;
  }
  if (auto* w = dynamic_cast<TWinControl*>(c); w && w->CanFocus() && !w->Focused()) {
    if (!Focus(w)) return;
  }
  if (auto* view = qobject_cast<QTableView*>(c->Widget())) {
    // The view reports a double click on a cell; its current cell is the grid's current row.
    const QModelIndex at = view->currentIndex();
    if (!at.isValid()) {
      Fail("\"" + c->Name() + "\" has no row to double-click");
      return;
    }
    emit view->doubleClicked(at);
  } else {
    const QPointF centre = QRectF(c->Widget()->rect()).center();
    QMouseEvent e(QEvent::MouseButtonDblClick, centre, c->Widget()->mapToGlobal(centre),
                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(c->Widget(), &e);
  }
  app_.Idle();
}

void Script::ClickTitle(TCustomDBGrid* grid, const std::string& caption) {
  for (int i = 0; i < grid->Columns().Count(); ++i) {
    TColumn* col = grid->Columns().Items(i);
    if (col->Visible() && col->Title().Caption() == caption) {
      grid->ClickTitle(i);
      app_.Idle();
      return;
    }
  }
  Fail("\"" + grid->Name() + "\" shows no column titled \"" + caption + "\"");
}

std::vector<std::string> Script::GridBands(TCustomDBGrid* grid) const {
  std::vector<std::string> out;
  for (TColumn* c : grid->VisibleColumns()) out.push_back(grid->ColumnBandCaption(c->Index()));
  return out;
}

std::vector<int> Script::GridColumnWidths(TCustomDBGrid* grid) const {
  std::vector<int> out;
  for (TColumn* c : grid->VisibleColumns()) out.push_back(c->Width());
  return out;
}

std::vector<bde::TAlignment> Script::GridTitleAlignments(TCustomDBGrid* grid) const {
  std::vector<bde::TAlignment> out;
  for (TColumn* c : grid->VisibleColumns()) out.push_back(c->Title().Alignment());
  return out;
}

std::optional<std::string> Script::GridFooter(TCustomDBGrid* grid, const std::string& title) const {
  auto* cx = dynamic_cast<TcxGrid*>(grid);
  TcxGridDBTableView* view = cx ? cx->ActiveView() : nullptr;
  if (view) {
    for (int i = 0; i < view->FooterSummaryCount(); ++i) {
      const TcxGridDBColumn* c = view->FooterSummary(i).Column;
      if (c && c->Visible() && (c->Caption().empty() ? c->FieldName() : c->Caption()) == title)
        return view->FooterText(i);
    }
  }
  Fail("\"" + grid->Name() + "\" shows no footer under a column titled \"" + title + "\"");
  return std::nullopt;
}

std::string Script::Hint(const std::string& path) const {
  auto* c = dynamic_cast<TControl*>(Find(path));
  return c ? c->Hint() : std::string();
}

std::vector<std::string> Script::Items(const std::string& path) const {
  rtl::TComponent* c = Find(path);
  rtl::TStringList* items = nullptr;
  if (auto* combo = dynamic_cast<TComboBox*>(c)) items = &combo->Items();
  if (auto* list = dynamic_cast<TListBox*>(c)) items = &list->Items();
  if (auto* radio = dynamic_cast<TCustomRadioGroup*>(c)) items = &radio->Items();
  if (auto* radio = dynamic_cast<TcxCustomRadioGroup*>(c)) items = &radio->Items();
  std::vector<std::string> out;
  if (!items) {
    if (c) Fail("\"" + path + "\" has no items");
    return out;
  }
  for (int i = 0; i < items->Count(); ++i) out.push_back(items->Strings(i));
  return out;
}

std::vector<std::string> Script::GridColumns(TCustomDBGrid* grid) const {
  std::vector<std::string> out;
  for (TColumn* c : grid->VisibleColumns()) out.push_back(c->Title().Caption());
  return out;
}

std::vector<std::vector<std::string>> Script::GridRows(TCustomDBGrid* grid) const {
  std::vector<int> columns;
  for (TColumn* c : grid->VisibleColumns()) columns.push_back(c->Index());
  std::vector<std::vector<std::string>> rows(static_cast<std::size_t>(grid->RowCount()));
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (int c : columns) rows[r].push_back(grid->CellText(static_cast<int>(r), c));
  return rows;
}

void Script::CloseWindow(TForm* form) {
  Barrier(form, [form] { form->Close(); });
  app_.Idle();
}

std::string Script::Caption(const std::string& path) const {
  rtl::TComponent* c = Find(path);
  if (auto* ctl = dynamic_cast<TControl*>(c)) return ctl->Caption();
  if (auto* item = dynamic_cast<TMenuItem*>(c)) return item->Caption();
  return {};
}

std::string Script::Text(const std::string& path) const {
  auto* c = dynamic_cast<TControl*>(Find(path));
  return c ? c->DisplayText() : std::string();
}

bool Script::Enabled(const std::string& path) const {
  rtl::TComponent* c = Find(path);
  if (auto* ctl = dynamic_cast<TControl*>(c)) return ctl->Enabled();
  if (auto* item = dynamic_cast<TMenuItem*>(c)) return item->Enabled();
  return false;
}

bool Script::Visible(const std::string& path) const {
  rtl::TComponent* c = Find(path);
  if (auto* sheet = dynamic_cast<TTabSheet*>(c)) return sheet->TabVisible();
  if (auto* ctl = dynamic_cast<TControl*>(c)) return ctl->Visible();
  if (auto* item = dynamic_cast<TMenuItem*>(c)) return item->Visible();
  return false;
}

bool Script::ReadOnly(const std::string& path) const {
  auto* c = dynamic_cast<TControl*>(Find(path));
  return c && c->ReadOnly();
}

namespace {

void OutlineControl(const TControl& c, int depth, std::string& out) {
  out.append(depth * 2, ' ');
  out += c.ClassName();
  if (!c.Name().empty()) out += " " + c.Name();
  std::string text = c.DisplayText();
  // A password edit shows that it holds one, never how long it is.
  const auto* edit = dynamic_cast<const TEdit*>(&c);
  const auto* dbEdit = dynamic_cast<const TDBEdit*>(&c);
  if (!text.empty() && ((edit && edit->PasswordChar()) || (dbEdit && dbEdit->PasswordChar())))
    text = "*";
  if (!text.empty()) out += " \"" + text + "\"";
  if (!c.Enabled()) out += " disabled";
  if (!c.Visible()) out += " hidden";
  if (c.ReadOnly()) out += " read-only";
  if (auto* w = dynamic_cast<const TWinControl*>(&c)) {
    if (w->Focused() && w->FocusOwner() == w && !dynamic_cast<const TForm*>(w)) out += " focused";
    out += "\n";
    for (int i = 0; i < w->ControlCount(); ++i) OutlineControl(*w->Controls(i), depth + 1, out);
  } else {
    out += "\n";
  }
}

void OutlineMenu(TMenuItem& item, int depth, std::string& out) {
  for (int i = 0; i < item.Count(); ++i) {
    TMenuItem* sub = item.Items(i);
    out.append(depth * 2, ' ');
    out += "TMenuItem " + sub->Name() + " \"" + sub->Caption() + "\"";
    if (sub->ShortCut() != scNone) out += " " + ShortCutToText(sub->ShortCut());
    if (!sub->Enabled()) out += " disabled";
    if (!sub->Visible()) out += " hidden";
    out += "\n";
    OutlineMenu(*sub, depth + 1, out);
  }
}

}  // namespace

std::string Script::Outline(TForm& form) const {
  std::string out;
  OutlineControl(form, 0, out);
  for (int i = 0; i < form.ComponentCount(); ++i)
    if (auto* m = dynamic_cast<TPopupMenu*>(form.Components(i))) {
      out += "TPopupMenu " + m->Name() + "\n";
      OutlineMenu(*m->Items(), 1, out);
    }
  return out;
}

bool Script::RenderPng(TForm& form, const std::string& path) const {
  QWidget* w = form.Widget();
  if (!w) {
    Fail("The form \"" + form.Name() + "\" has no window to render");
    return false;
  }
  w->ensurePolished();
  const QPixmap shot = w->grab();
  if (shot.isNull() || !shot.save(QString::fromStdString(path), "PNG")) {
    Fail("The form \"" + form.Name() + "\" could not be saved to " + path);
    return false;
  }
  return true;
}

std::string Script::ClipboardText() const {
  return service_->ClipboardText();
}

}  // namespace vcl
