// The control switching of the shared routines. It stands in a source of its own, beside the
// state-registration check, because only the company register carries it.
#pragma once

namespace vcl {
class TWinControl;
}

namespace frame {

// Switches every edit, button and option control inside `container` on (1) or off (0): the
// container's children in the order of its child list, each by the first rule that fits:
//   1. a windowed control with two or more children is entered with the same value;
//   2. an edit (TEdit, TDBEdit, TCustomEdit and what derives from them) gets the per-control
//      switch;
//   3. a TButton, TSpeedButton, TCustomRadioGroup, TCheckBox, TDBCheckBox or TcxRadioGroup is
//      enabled exactly when the value is 1;
//   4. a TcxDBRadioGroup is read-only exactly when the value is 0;
//   5. a TcxDateEdit, TcxDBDateEdit, TDBLookupComboBox, TcxDBCalcEdit, TDBComboBox or TcxDBMemo
//      (or a descendant) gets the per-control switch;
//   6. anything else stays as it is.
// The per-control switch acts on eleven exact classes only: an edit switched off stays enabled,
// read-only in the menu colour and passed by Tab (memos keep their tab stop), so its value can
// still be read and copied. A button the detail screens' read-only lock holds stays disabled.
void HabilitaControles(vcl::TWinControl* container, int valor);

}  // namespace frame
