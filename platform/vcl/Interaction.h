// The interaction service: every modal interaction goes through it, so a window runs Qt and a
// test or the host's script mode answers from a script.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QPainter;
class QPagedPaintDevice;

namespace vcl {

class TForm;
class TPopupMenu;

// A laid-out document, as a print preview shows it and a printer gets it.
class TPrintDocument {
 public:
  virtual ~TPrintDocument() = default;
  virtual std::string Title() const = 0;  // the print job's name
  virtual int PageCount() const = 0;
  virtual bool Landscape() const = 0;
  // Paints a page (0-based) in pixels at 96 dpi from the sheet's top-left corner.
  virtual void PaintPage(QPainter& painter, int page) const = 0;
  // Every page on a printer (or any paged device): A4, the document's orientation.
  virtual void Render(QPagedPaintDevice& device) const = 0;
  // Every page into a PDF file, written whole or not at all; raises rtl::Exception naming the
  // file when it cannot be written.
  virtual void SavePdf(const std::string& path) const = 0;
  // The pages as text, one placed item a line (page, band, printable, x, y, width, height,
  // alignment, text): what tests compare.
  virtual std::string Dump() const = 0;
};

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
using TMsgDlgButtons = unsigned;
inline constexpr TMsgDlgButtons mbYes = 1, mbNo = 2, mbOK = 4, mbCancel = 8, mbAbort = 16,
                                mbRetry = 32, mbIgnore = 64;
inline constexpr TMsgDlgButtons mbYesNo = mbYes | mbNo, mbYesNoCancel = mbYes | mbNo | mbCancel,
                                mbOKCancel = mbOK | mbCancel;

// One message box as the user will see it: texts already translated, line breaks as '\n'.
struct TMessageBoxRequest {
  TMsgDlgType Kind = mtCustom;
  std::string Caption;
  std::string Text;
  TMsgDlgButtons Buttons = mbOK;
  // Each button's modal result and caption, in the order shown.
  std::vector<std::pair<int, std::string>> ButtonCaptions;
};

struct TOpenFileRequest {
  std::string Title;
  std::string Filter;  // "Bitmaps (*.bmp)|*.bmp|All (*.*)|*.*"
  std::string DefaultExt;
  std::string InitialDir;
};

// The state of one running modal loop; the application ends it when the form has closed.
struct TModalFrame {
  TForm* Form = nullptr;
  bool Done = false;
  bool Closing = false;  // CloseModal runs: a nested loop (a closing question) must not re-enter
  // The event-loop depth of this form's own loop (-1: any); a box's nested loop inside it
  // must not end the form, as only the form's own loop looked at ModalResult.
  int LoopLevel = -1;
  std::function<void()> Quit;  // wakes the loop so it sees Done
};

class TInteraction {
 public:
  virtual ~TInteraction() = default;
  // Returns the modal result of the button chosen.
  virtual int MessageBox(const TMessageBoxRequest& r) = 0;
  // Runs the modal loop of a form already shown, until frame.Done.
  virtual void RunModal(TModalFrame& frame) = 0;
  // The text entered, or nothing on cancel.
  virtual std::optional<std::string> InputQuery(const std::string& caption,
                                                const std::string& prompt,
                                                const std::string& value) = 0;
  // The file chosen, or nothing on cancel.
  virtual std::optional<std::string> OpenFile(const TOpenFileRequest& r) = 0;
  virtual std::string ClipboardText() = 0;
  virtual void SetClipboardText(const std::string& text) = 0;
  virtual void Popup(TPopupMenu& menu, int x, int y) = 0;
  // The print preview window (its own caption): the user pages, zooms, prints, saves, closes.
  virtual void Preview(const std::string& caption, const TPrintDocument& doc) = 0;
  // Straight to the default printer; rtl::Exception when there is none.
  virtual void Print(const TPrintDocument& doc) = 0;
  // Whether focus changes that Qt makes on its own (a click into a field) move our focus.
  virtual bool FollowsQtFocus() const = 0;
};

// The windowed service: QMessageBox, a QEventLoop per modal form, the system clipboard.
std::unique_ptr<TInteraction> NewQtInteraction();

}  // namespace vcl
