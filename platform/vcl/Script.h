// The script side of the interaction service: tests (and the host's script mode) answer the
// boxes, act inside modal forms and read the screens, all without a person and without waits.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Application.h"
#include "Interaction.h"
#include "db/Fields.h"

namespace vcl {

class TMenuItem;
class TComboBox;
class TCheckBox;
class TPageControl;
class TCustomDBGrid;
class TTabSheet;
class ScriptInteraction;

// A print preview as a script works it: the document, and the window's commands.
class TPreviewWindow {
 public:
  TPreviewWindow(std::string caption, const TPrintDocument& doc)
      : caption_(std::move(caption)), doc_(doc) {}
  const std::string& Caption() const { return caption_; }
  const TPrintDocument& Document() const { return doc_; }
  // "Imprimir" and "Salvar" are enabled only when there is a page.
  bool CanPrint() const { return doc_.PageCount() > 0; }
  // "Salvar" into that file; false, after the error box naming it, when it was not written.
  bool Save(const std::string& path);
  // "Imprimir": the pages the printer gets, as a PDF file.
  void Print(const std::string& pdfPath);

 private:
  std::string caption_;
  const TPrintDocument& doc_;
};

// A preview or print job that reached the service.
struct TPrintSeen {
  bool Preview = false;
  std::string Caption;  // the preview window's
  std::string Title;    // the print job's name
  int Pages = 0;
  bool Landscape = false;
};

// Called with a readable message for every step the script did not foresee; a test turns it
// into a failure.
using TScriptFailure = std::function<void(const std::string& message)>;

class Script {
 public:
  // Installs the script as the application's interaction service until destroyed.
  Script(TApplication& app, TScriptFailure onFailure);
  ~Script();  // expectations never met are failures; the previous service comes back
  Script(const Script&) = delete;
  Script& operator=(const Script&) = delete;

  // The next interaction is a box of this kind whose text contains `textContains`; the answer
  // is the button with that modal result. Buttons and caption are checked when given.
  Script& ExpectBox(TMsgDlgType kind, std::string textContains, int answer,
                    std::optional<TMsgDlgButtons> buttons = {},
                    std::optional<std::string> caption = {});
  // The next interaction is `formName` shown modally: `inside` runs in it, then, when it is
  // still open, the form gets the modal result `result`.
  Script& ExpectModal(std::string formName, std::function<void(TForm&)> inside,
                      int result = mrCancel);
  // The next interaction is an input box (nothing: the user cancels) or a file choice.
  Script& ExpectInput(std::optional<std::string> answer);
  Script& ExpectOpenFile(std::optional<std::string> path);
  // The next interaction is a print preview: `inside` works it, then it closes.
  Script& ExpectPreview(std::function<void(TPreviewWindow&)> inside = {});
  // The next interaction is a print job to the default printer: its pages go to that PDF file;
  // nothing stands for a system without a printer (the job then fails).
  Script& ExpectPrint(std::optional<std::string> pdfPath);
  // Every preview and print job so far, in order.
  const std::vector<TPrintSeen>& Printed() const;
  // Every box shown so far, in order.
  const std::vector<TMessageBoxRequest>& Boxes() const;
  bool AllMet() const;

  // "F_Erro" or "F_Erro.Memo1": a form by name, then components by name inside it.
  rtl::TComponent* Find(const std::string& path) const;
  template <class T>
  T* Get(const std::string& path) const {
    auto* c = dynamic_cast<T*>(Find(path));
    if (!c) Fail("\"" + path + "\" is not a " + T::StaticClassName());
    return c;
  }

  // The user's actions, each followed by what the message loop does next.
  bool Focus(TWinControl* c);
  void Type(TWinControl* c, const std::string& text);
  // Pastes the text into a one-line edit over its selection, as Ctrl+V would: no key reaches
  // the control, so nothing filters the characters; a read-only edit stays as it is.
  void Paste(TWinControl* c, const std::string& text);
  void Press(Word key, TShiftState shift = 0);
  void PressOn(TWinControl* c, Word key, TShiftState shift = 0);
  void Click(TControl* c);
  void Click(TMenuItem* item);
  void Choose(TComboBox* combo, const std::string& item);
  void Tick(TCheckBox* box, bool checked);
  void SelectPage(TPageControl* pages, TTabSheet* sheet);
  void CloseWindow(TForm* form);  // the window's close box
  // A data grid: moves to a row (the row left is posted; false when that was refused), and
  // types into the cell of a field, as a click on the cell and the keys would.
  bool FocusRow(TCustomDBGrid* grid, int row);
  void TypeInCell(TCustomDBGrid* grid, int row, const std::string& fieldName,
                  const std::string& text);
  // Moves to the cell of a field, as a click on it would; false when the row could not be left.
  bool FocusCell(TCustomDBGrid* grid, int row, const std::string& fieldName);
  // A mouse click on the button drawn in that cell (a button edit's), as Qt hands it over.
  bool ClickCellButton(TCustomDBGrid* grid, int row, const std::string& fieldName);
  // Ticks (or clears) the check box of a cell, as a click on it would; nothing happens when it
  // is already so. False (and a failure) when the cell has no check box or it was refused.
  bool TickCell(TCustomDBGrid* grid, int row, const std::string& fieldName, bool checked);
  // A double click: on a data grid, on its current row's cell.
  void DoubleClick(TControl* c);
  // A click on the title of the grid's visible column with that caption.
  void ClickTitle(TCustomDBGrid* grid, const std::string& caption);

  // What a person reads.
  std::string Caption(const std::string& path) const;
  std::string Text(const std::string& path) const;
  bool Enabled(const std::string& path) const;
  bool Visible(const std::string& path) const;
  bool ReadOnly(const std::string& path) const;
  TForm* ActiveForm() const;
  // A data grid as shown: the titles of the visible columns, and every row's cells under them.
  std::vector<std::string> GridColumns(TCustomDBGrid* grid) const;
  std::vector<std::vector<std::string>> GridRows(TCustomDBGrid* grid) const;
  // The text of the error icon beside a cell ("" when it has none).
  std::string GridCellError(TCustomDBGrid* grid, int row, const std::string& fieldName) const;
  // The band caption above each visible column ("" without bands).
  std::vector<std::string> GridBands(TCustomDBGrid* grid) const;
  // The width and the title alignment of each visible column.
  std::vector<int> GridColumnWidths(TCustomDBGrid* grid) const;
  std::vector<bde::TAlignment> GridTitleAlignments(TCustomDBGrid* grid) const;
  // The footer under the visible column with that title, as the grid's view computes it over
  // the rows it shows; nullopt (and a failure) when that column has no footer.
  std::optional<std::string> GridFooter(TCustomDBGrid* grid, const std::string& title) const;
  // The control's hint; the items of a combo box, list box or radio group.
  std::string Hint(const std::string& path) const;
  std::vector<std::string> Items(const std::string& path) const;
  // The form's controls with captions and states, one per line, indented by nesting.
  std::string Outline(TForm& form) const;
  // Renders the form to a PNG file; returns false (and fails) when it was not written.
  bool RenderPng(TForm& form, const std::string& path) const;

  std::string ClipboardText() const;
  void Fail(const std::string& message) const;
  // Qt's own focus moves (a click on a widget, its setFocus) move the screen's focus too, as
  // they do in a window; off by default, for a headless run has no window focus to follow.
  void FollowQtFocus(bool follow);

 private:
  void SendKey(TWinControl* target, Word key, TShiftState shift, char16_t ch);
  TApplication& app_;
  ScriptInteraction* service_ = nullptr;
  std::unique_ptr<TInteraction> previous_;
};

}  // namespace vcl
