// The base of the screens on which one row of a list is created, changed or viewed. It keeps no
// data of its own: it works on the list's query handed over at every opening, saves it in one
// transaction, asks about unsaved changes on closing, and locks the commands for a user who may
// not change records.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"

namespace bde {
class TQuery;
}
namespace lang {
class TsiLang;
}

namespace frame {

// One component the read-only lock switched, with the state to give back. Entry 0 of the table
// holds the screen's show handler instead.
struct TSavedObject {
  rtl::TComponent* SavedObject = nullptr;
  std::string SavedClass;
  bool Enabled = false;
  bool ReadOnly = false;
  rtl::TNotifyEvent OnShow;
  rtl::TNotifyEvent OnEnter;
  rtl::TNotifyEvent OnExit;
  vcl::TKeyEvent OnKeyDown;
};

class TF_DetailGrid2 : public vcl::TForm {
  RTL_CLASS(TF_DetailGrid2, vcl::TForm)
 public:
  explicit TF_DetailGrid2(rtl::TComponent* AOwner);
  ~TF_DetailGrid2() override;

  bde::TQuery* MainTable = nullptr;
  vcl::TWinControl* FirstTabField = nullptr;
  bool NO_Insert = false;
  bool NO_Update = false;
  bool NO_Delete = false;
  // Runs inside the save (false) and delete (true) transactions, after the apply and before the
  // commit; a failure there rolls the transaction back.
  std::function<void(bool Exclusao)> OnCommit;

  vcl::TPanel* Panel_ToolBar = nullptr;
  vcl::TBevel* Bevel_Panel = nullptr;
  vcl::TPanel* Panel_TopToolBar = nullptr;
  vcl::TToolBar* ToolBar1 = nullptr;
  vcl::TSpeedButton* B_Novo = nullptr;
  vcl::TSpeedButton* B_Grava = nullptr;
  vcl::TSpeedButton* B_Sair = nullptr;
  vcl::TPopupMenu* PopupMenu1 = nullptr;
  vcl::TMenuItem* Novo1 = nullptr;
  vcl::TMenuItem* Grava1 = nullptr;
  vcl::TMenuItem* N1 = nullptr;
  vcl::TMenuItem* Sair1 = nullptr;
  vcl::TPopupMenu* PopupMenu2 = nullptr;
  vcl::TMenuItem* Adiciona1 = nullptr;
  vcl::TMenuItem* Modifica1 = nullptr;
  vcl::TMenuItem* Exclui1 = nullptr;
  lang::TsiLang* siLang_F_DetailGrid2 = nullptr;

  // The openings, each with the list's query (cached updates and an update object).
  void NovoRegistro(bde::TQuery* MTable);
  void AlteraRegistro(bde::TQuery* MTable);
  void ConsultaRegistro(bde::TQuery* MTable);
  void ExcluiRegistro(bde::TQuery* MTable);

  virtual void Novo();
  virtual void Grava();
  void Altera();
  void Cancela();
  void ExecutaOnExit();

  // The number of lock entries in use, entry 0 included; 0 without a lock.
  int SavedObjectsCount() const { return static_cast<int>(SavedObjects.size()); }
  // The read-only lock is in place, or comes at the screen's next activation.
  bool Travado() const { return SaveObjectsNow || !SavedObjects.empty(); }

  void FormCreate(rtl::TObject* Sender);
  void FormShow(rtl::TObject* Sender);
  void FormActivate(rtl::TObject* Sender);
  void FormClose(rtl::TObject* Sender, vcl::TCloseAction& Action);
  void FormKeyPress(rtl::TObject* Sender, char16_t& Key);
  void B_NovoClick(rtl::TObject* Sender);
  void B_GravaClick(rtl::TObject* Sender);
  void B_SairClick(rtl::TObject* Sender);
  void Novo1Click(rtl::TObject* Sender);
  void Grava1Click(rtl::TObject* Sender);
  void Sair1Click(rtl::TObject* Sender);

 private:
  void LeDireitos();
  void DevolveTrava();
  // After the rights and the lock's give-back: "&Novo" and Ins follow NO_INSERT.
  void AplicaDireitoInsercao();
  // Leaves no edit or insert behind once the screen closed.
  void CancelaEdicao();

  // Grows as needed, so a screen with many commands is locked whole.
  std::vector<TSavedObject> SavedObjects;
  bool SaveObjectsNow = false;
  // This showing saved the row as new: later saves of it are still its creation's, which
  // NO_UPDATE does not forbid (an add of a child row saves the new company first).
  bool InseridaAqui = false;
};

}  // namespace frame
