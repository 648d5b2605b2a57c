// The base of the plain single-record screens: an exit button that Esc also reaches, and the
// Enter key moving through the fields as Tab does.
#pragma once

#include "C_Global_Form5.h"
#include "vcl/Buttons.h"
#include "vcl/Menus.h"

namespace vcl {
class TCustomDBGrid;
}

namespace frame {

class TF_Single_Form5 : public TF_Global_Form5 {
  RTL_CLASS(TF_Single_Form5, TF_Global_Form5)
 public:
  explicit TF_Single_Form5(rtl::TComponent* AOwner);
  // OnDestroy runs while this screen's parts still exist (a subclass whose handler needs its
  // own members calls BeforeDestruction in its destructor).
  ~TF_Single_Form5() override;

  vcl::TSpeedButton* B_Sair = nullptr;
  vcl::TPopupMenu* PopupMenu3 = nullptr;
  vcl::TMenuItem* Sair1 = nullptr;

  // The handlers the components are bound to; a derived screen may rebind a component to its
  // own handler and call these from it.
  void B_SairClick(rtl::TObject* Sender);
  // Clicks B_Sair, so Esc does whatever the button is bound to.
  void Sair1Click(rtl::TObject* Sender);
  void FormCreate(rtl::TObject* Sender);
  void FormDestroy(rtl::TObject* Sender);
  void FormKeyPress(rtl::TObject* Sender, char16_t& Key);
  void FormShow(rtl::TObject* Sender);
};

// The Enter rule these screens share with the TFilter dialogs, for the form's key preview: in a
// TDBGrid the grid also gets the key and its next column is selected; a memo keeps the key for
// its line break; anywhere else the key is swallowed and the focus moves on as with Tab.
void EnterMovesToNextField(vcl::TForm& form, char16_t& Key);
// The grid's next column, from the last one back to the first.
void SelectNextGridColumn(vcl::TCustomDBGrid& grid);
// A TDBGrid or one derived from it; a DevExpress grid is not one.
bool IsDBGrid(const vcl::TWinControl* c);
bool IsMemo(const vcl::TWinControl* c);

}  // namespace frame
