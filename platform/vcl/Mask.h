// Edits with an edit mask ("00000\-000;1;_"); the data-aware edit derives from these.
#pragma once

#include <memory>
#include <string>

#include "StdCtrls.h"
#include "rtl/MaskUtils.h"

namespace vcl {

class TCustomMaskEdit : public TCustomEdit {
  RTL_CLASS(TCustomMaskEdit, TCustomEdit)
 public:
  explicit TCustomMaskEdit(rtl::TComponent* AOwner);
  ~TCustomMaskEdit() override;

  const std::string& EditMask() const { return editMask_; }
  // An empty mask makes a plain edit.
  void SetEditMask(const std::string& mask);
  bool IsMasked() const { return mask_ != nullptr; }
  // With a mask: what is stored (literals as the mask says), and what the edit shows.
  std::string Text() const override;
  void SetText(const std::string& t) override;
  std::string EditText() const;
  std::string DisplayText() const override { return EditText(); }
  // Raises when something was typed but the mask is not filled.
  void ValidateEdit() const;
  // Leaving a masked edit validates it first; a failure keeps the focus here.
  void DoExit() override;

 protected:
  void ApplyEditor() override;

 private:
  std::string editMask_;
  std::unique_ptr<rtl::TEditMask> mask_;
};

class TMaskEdit : public TCustomMaskEdit {
  RTL_CLASS(TMaskEdit, TCustomMaskEdit)
 public:
  using TCustomMaskEdit::TCustomMaskEdit;
};

}  // namespace vcl
