// The application object of one plug-in (the host owns the one QApplication) and the screen.
#pragma once

#include <QMetaObject>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Forms.h"
#include "Interaction.h"
#include "rtl/SysUtils.h"

namespace vcl {

using TExceptionEvent = std::function<void(rtl::TObject* Sender, rtl::Exception& E)>;

// Windows' MessageBox flags and results, as Application.MessageBox takes them.
inline constexpr int MB_OK = 0, MB_OKCANCEL = 1, MB_YESNOCANCEL = 3, MB_YESNO = 4,
                     MB_ICONERROR = 0x10, MB_ICONQUESTION = 0x20, MB_ICONWARNING = 0x30,
                     MB_ICONINFORMATION = 0x40;
inline constexpr int IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7;

class TApplication : public rtl::TComponent {
  RTL_CLASS(TApplication, rtl::TComponent)
 public:
  // Needs the host's QApplication; one per plug-in (Application() finds it).
  TApplication();
  ~TApplication() override;

  const std::string& Title() const { return title_; }
  void SetTitle(std::string t) { title_ = std::move(t); }

  // Creates a form owned by the application and runs its OnCreate.
  template <class T>
  T* CreateForm(T** reference = nullptr) {
    T* f = NewForm<T>(this);
    if (reference) *reference = f;
    return f;
  }

  // EAbort goes nowhere; OnException when set, else the raw message in the plain error box.
  void HandleException(rtl::TObject* sender, const std::exception& e);
  void ShowException(const rtl::Exception& e);
  TExceptionEvent OnException;

  // Handles the waiting Qt events, then our own queue (released forms, posted steps).
  void ProcessMessages();
  // What a modal loop does between events: our queue, then the modal form's ModalResult.
  void Idle();
  // Queues a step to run when pending messages are handled.
  void Post(std::function<void()> step);
  void ReleaseForm(TForm* f);

  int MessageBox(const std::string& text, const std::string& caption, int flags);

  // DBSync creates the window handle of the application before anything else.
  bool HandleAllocated() const { return handle_; }
  void CreateHandle() { handle_ = true; }

  TInteraction& Interaction() { return *interaction_; }
  // Installs another service and hands back the one in place.
  std::unique_ptr<TInteraction> SetInteraction(std::unique_ptr<TInteraction> i);

  // The modal loops in progress, innermost last.
  void PushModal(TModalFrame* f) { modal_.push_back(f); }
  void PopModal(TModalFrame* f);
  TForm* ModalForm() const { return modal_.empty() ? nullptr : modal_.back()->Form; }

 protected:
  void Notification(rtl::TComponent* c, rtl::TOperation op) override;

 private:
  void Drain();
  std::string title_;
  bool handle_ = false;
  bool draining_ = false;
  std::unique_ptr<TInteraction> interaction_;
  std::deque<std::function<void()>> posted_;
  std::vector<TForm*> released_;
  std::vector<TModalFrame*> modal_;
  QMetaObject::Connection idleHook_;
};

// The plug-in's application object; raises rtl::Exception when none exists.
TApplication& Application();
bool ApplicationExists();

enum TCursor : int {
  crDefault = 0,
  crArrow = -2,
  crIBeam = -4,
  crHourGlass = -11,
  crSQLWait = -17,
  crNo = -18
};

class TScreen {
 public:
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor c);
  // The form shown or activated last that is still visible.
  TForm* ActiveForm() const;
  int FormCount() const { return static_cast<int>(forms_.size()); }
  TForm* Forms(int i) const { return forms_.at(i); }

  void AddForm(TForm* f);
  void RemoveForm(TForm* f);
  void Activate(TForm* f);

 private:
  TCursor cursor_ = crDefault;
  bool overridden_ = false;
  TForm* active_ = nullptr;
  std::vector<TForm*> forms_;  // most recently active last
};
TScreen& Screen();

}  // namespace vcl
