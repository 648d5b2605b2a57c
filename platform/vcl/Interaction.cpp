/*
 * Implements the interaction service on Qt widgets. Message boxes, text input and file choice use
 * Qt's standard dialogs, and each returns our modal result or std::nullopt on cancel. A modal
 * form's loop is a QEventLoop that the application wakes through TModalFrame::Quit. Popup menus
 * are built on the fly from the TMenuItem tree, and each chosen entry calls back into that item.
 */
#include "Interaction.h"

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <map>

#include "Controls.h"
#include "Forms.h"
#include "Menus.h"
#include "Preview.h"

namespace vcl {

namespace {

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// "Bitmaps (*.bmp)|*.bmp|All|*.*" as Qt writes it: "Bitmaps (*.bmp) (*.bmp);;All (*.*)".
QString QtFilter(const std::string& filter) {
  const QStringList parts = Q(filter).split('|');
  QStringList out;
  // The text alternates description and patterns; a last description with no patterns after it is
  // dropped.
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    // Qt separates the patterns of one filter with spaces, so "Images|*.bmp;*.png" becomes "Images
    // (*.bmp *.png)".
    patterns.replace(';', ' ');
    out << parts[i] + " (" + patterns + ")";
  }
  return out.join(";;");
}

void FillMenu(QMenu& qmenu, TMenuItem& item) {
  // Walks the item's children in order and recurses into each child that has children, so submenus
  // come out nested. Hidden children are left out together with their whole branch.
  for (int i = 0; i < item.Count(); ++i) {
    TMenuItem* sub = item.Items(i);
    if (!sub->Visible()) continue;
    if (sub->IsLine()) {
      qmenu.addSeparator();
      continue;
    }
    QString text = Q(sub->Caption());
    if (sub->ShortCut() != scNone) text += "\t" + Q(ShortCutToText(sub->ShortCut()));
    // An item with children becomes a submenu and gets no triggered handler of its own; disabling
    // it disables its whole branch.
    if (sub->Count() > 0) {
      QMenu* child = qmenu.addMenu(text);
      child->setEnabled(sub->Enabled());
      FillMenu(*child, *sub);
      continue;
    }
    QAction* a = qmenu.addAction(text);
    a->setEnabled(sub->Enabled());
    a->setCheckable(sub->Checked());
    a->setChecked(sub->Checked());
    // Choosing an entry runs the item's Click inside Barrier, as the user's keys and focus moves
    // do.
    QObject::connect(a, &QAction::triggered, [sub] { Barrier(sub, [sub] { sub->Click(); }); });
  }
}

class QtInteraction : public TInteraction {
 public:
  int MessageBox(const TMessageBoxRequest& r) override {
    QMessageBox box;
    box.setWindowTitle(Q(r.Caption));
    box.setText(Q(r.Text));
    switch (r.Kind) {
      case mtWarning:
        box.setIcon(QMessageBox::Warning);
        break;
      case mtError:
        box.setIcon(QMessageBox::Critical);
        break;
      case mtInformation:
        box.setIcon(QMessageBox::Information);
        break;
      case mtConfirmation:
        box.setIcon(QMessageBox::Question);
        break;
      case mtCustom:
        break;
    }
    // QMessageBox reports the button that was clicked, not a code, so each added button is mapped
    // back to its modal result.
    std::map<QAbstractButton*, int> results;
    int escape = mrCancel;
    for (const auto& [result, caption] : r.ButtonCaptions) {
      // Yes and OK accept, Cancel rejects, and every other result is a plain action button.
      const auto role = result == mrYes || result == mrOk ? QMessageBox::AcceptRole
                        : result == mrCancel              ? QMessageBox::RejectRole
                                                          : QMessageBox::ActionRole;
      QPushButton* b = box.addButton(Q(caption), role);
      results[b] = result;
      // Cancel is the Escape button. When Buttons lacks mbCancel, No takes that role, so with
      // mbYesNo pressing Escape answers mrNo.
      if (result == mrCancel || (result == mrNo && !(r.Buttons & mbCancel))) {
        box.setEscapeButton(b);
        escape = result;
      }
    }
    box.exec();
    auto it = results.find(box.clickedButton());
    // When no listed button was clicked, the escape result is returned: mrCancel, unless No took
    // that role.
    return it == results.end() ? escape : it->second;
  }

  void RunModal(TModalFrame& frame) override {
    QEventLoop loop;
    frame.Quit = [&loop] { loop.quit(); };
    // This is the depth the loop will have once exec runs, one more than the current depth.
    frame.LoopLevel = QThread::currentThread()->loopLevel() + 1;
    while (!frame.Done) loop.exec();
    // The lambda refers to the local loop, so it is cleared before that loop goes out of scope.
    frame.Quit = nullptr;
  }

  std::optional<std::string> InputQuery(const std::string& caption, const std::string& prompt,
                                        const std::string& value) override {
    bool ok = false;
    const QString text =
        QInputDialog::getText(nullptr, Q(caption), Q(prompt), QLineEdit::Normal, Q(value), &ok);
    // ok tells a cancel apart from an empty entry, so an empty text that was confirmed still comes
    // back as a value.
    if (!ok) return std::nullopt;
    return text.toStdString();
  }

  std::optional<std::string> OpenFile(const TOpenFileRequest& r) override {
    const QString file =
        QFileDialog::getOpenFileName(nullptr, Q(r.Title), Q(r.InitialDir), QtFilter(r.Filter));
    // Qt returns an empty file name when the dialog is cancelled.
    if (file.isEmpty()) return std::nullopt;
    return file.toStdString();
  }

  std::string ClipboardText() override {
    return QGuiApplication::clipboard()->text().toStdString();
  }
  void SetClipboardText(const std::string& text) override {
    QGuiApplication::clipboard()->setText(Q(text));
  }

  void Popup(TPopupMenu& menu, int x, int y) override {
    QMenu qmenu;
    // The menu is filled from the root item's children. exec blocks until an entry is chosen or
    // the menu is dismissed, and the QMenu goes out of scope when Popup returns.
    FillMenu(qmenu, *menu.Items());
    qmenu.exec(QPoint(x, y));
  }

  void Preview(const std::string& caption, const TPrintDocument& doc) override {
    ShowPrintPreview(caption, doc);
  }
  void Print(const TPrintDocument& doc) override { PrintToDefaultPrinter(doc); }

  bool FollowsQtFocus() const override { return true; }
};

}  // namespace

std::unique_ptr<TInteraction> NewQtInteraction() {
  return std::make_unique<QtInteraction>();
}

}  // namespace vcl
