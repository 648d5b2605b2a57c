// Small helpers shared by the screen layer's sources.
#pragma once

namespace vcl::detail {

// Sets a flag for the lifetime of a scope and puts the old value back.
class ScopedFlag {
 public:
  explicit ScopedFlag(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
  ~ScopedFlag() { flag_ = old_; }
  ScopedFlag(const ScopedFlag&) = delete;
  ScopedFlag& operator=(const ScopedFlag&) = delete;

 private:
  bool& flag_;
  bool old_;
};

// True while a control takes over its parent's font (not a font set on the control).
bool& InheritingFont();
// True while we move Qt's focus ourselves, so the FocusIn that follows is not a user's move.
bool& SettingFocus();
// True while we hand a key to a widget after our dispatch let it through.
bool& DeliveringKey();
// True while a form's widgets are made: the Apply steps only copy the controls' state onto
// them and change none (no size fitted, nothing handed on to the children).
bool& MakingWidgets();

}  // namespace vcl::detail
