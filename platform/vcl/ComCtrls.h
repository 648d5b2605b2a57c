// Tool bars, tool buttons, page controls with their tab sheets, progress bars.
#pragma once

#include "Buttons.h"
#include "Controls.h"

namespace vcl {

enum TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };

class TToolButton : public TGraphicControl {
  RTL_CLASS(TToolButton, TGraphicControl)
 public:
  explicit TToolButton(rtl::TComponent* AOwner);
  TToolButtonStyle Style() const { return style_; }
  void SetStyle(TToolButtonStyle s);
  bool IsSeparator() const { return style_ == tbsSeparator || style_ == tbsDivider; }
  TPicture& Glyph() { return glyph_; }

 protected:
  void CreateWidget() override;
  void ApplyCaption() override;

 private:
  void ApplyLook();
  TToolButtonStyle style_ = tbsButton;
  TPicture glyph_;
};

// Lays its controls out from left to right in the order they were put on it: buttons get
// ButtonWidth x ButtonHeight, separators and other controls keep their own width.
class TToolBar : public TWinControl {
  RTL_CLASS(TToolBar, TWinControl)
 public:
  explicit TToolBar(rtl::TComponent* AOwner);
  int ButtonWidth() const { return buttonWidth_; }
  void SetButtonWidth(int w);
  int ButtonHeight() const { return buttonHeight_; }
  void SetButtonHeight(int h);
  bool Flat() const { return flat_; }
  void SetFlat(bool f) { flat_ = f; }
  bool ShowCaptions = true;
  int Indent = 0;
  void Realign() override;

 protected:
  void CreateWidget() override;
  void ControlInserted(TControl* c) override;

 private:
  bool IsButton(TControl* c) const;
  void Place(TControl* c, int& x);
  int buttonWidth_ = 23;
  int buttonHeight_ = 22;
  bool flat_ = false;
};

class TPageControl;

class TTabSheet : public TWinControl {
  RTL_CLASS(TTabSheet, TWinControl)
 public:
  explicit TTabSheet(rtl::TComponent* AOwner);
  TPageControl* PageControl() const;
  void SetPageControl(TPageControl* p);
  bool TabVisible() const { return tabVisible_; }
  void SetTabVisible(bool v);
  int PageIndex() const;
  // Runs whenever the sheet comes into view: made the active page (by a click or by code) while
  // its page control shows, or shown with the form or a page it lies on.
  rtl::TNotifyEvent OnShow;
  void ShowingChanged() override;

 protected:
  void CreateWidget() override;
  void ApplyCaption() override;
  void ApplyGeometry() override {}
  void ApplyVisible() override {}

 private:
  friend class TPageControl;
  bool tabVisible_ = true;
  bool inView_ = false;  // seen as shown by the last look
};

using TTabChangingEvent = std::function<void(rtl::TObject* Sender, bool& AllowChange)>;

// OnChanging and OnChange run only when the user changes the page, not when code sets it.
// MultiLine lays the tabs in as many rows as the width needs, each in view (the row of the
// active page next to the pages); otherwise they keep one row that scrolls.
class TPageControl : public TWinControl {
  RTL_CLASS(TPageControl, TWinControl)
 public:
  explicit TPageControl(rtl::TComponent* AOwner);
  int PageCount() const { return static_cast<int>(pages_.size()); }
  TTabSheet* Pages(int i) const { return pages_.at(i); }
  TTabSheet* ActivePage() const { return active_; }
  void SetActivePage(TTabSheet* p);
  int ActivePageIndex() const;
  void SetActivePageIndex(int i);
  // What a click on a tab does.
  bool UserSelect(TTabSheet* p);
  bool MultiLine() const { return multiLine_; }
  void SetMultiLine(bool m);
  // Where the tab of page `i` is drawn, in the page control's coordinates; empty when the tab
  // is hidden (or scrolled out of a single row).
  QRect TabRect(int i) const;
  rtl::TNotifyEvent OnChange;
  TTabChangingEvent OnChanging;
  void SetBounds(int l, int t, int w, int h) override;
  std::string DisplayText() const override;

 protected:
  void CreateWidget() override;
  void ControlInserted(TControl* c) override;
  void ControlRemoving(TControl* c) override;

 private:
  friend class TTabSheet;
  void SyncTabs();
  void SizeSheets();
  std::vector<TTabSheet*> pages_;
  TTabSheet* active_ = nullptr;
  bool updating_ = false;
  bool multiLine_ = false;
};

class TProgressBar : public TWinControl {
  RTL_CLASS(TProgressBar, TWinControl)
 public:
  explicit TProgressBar(rtl::TComponent* AOwner);
  int Min() const { return min_; }
  int Max() const { return max_; }
  int Position() const { return position_; }
  void SetMin(int m);
  void SetMax(int m);
  void SetPosition(int p);
  int Step = 10;
  void StepIt() { SetPosition(position_ + Step); }

 protected:
  void CreateWidget() override;

 private:
  void Apply();
  int min_ = 0, max_ = 100, position_ = 0;
};

}  // namespace vcl
