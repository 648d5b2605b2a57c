#include "C_DetailGrid2.h"

#include <exception>

#include "C_EntryGrid2.h"
#include "C_Form5.h"
#include "C_Global_Form5.h"
#include "U_Datamodule_Library.h"
#include "U_Library.h"
#include "U_RotinasGerais.h"
#include "db/Database.h"
#include "db/Query.h"
#include "lang/siComp.h"
#include "rtl/SysUtils.h"
#include "vcl/Builder.h"
#include "vcl/DBCtrls.h"
#include "vcl/DBGrids.h"
#include "vcl/Dialogs.h"

namespace frame {

TF_DetailGrid2::TF_DetailGrid2(rtl::TComponent* AOwner) : vcl::TForm(AOwner) {
  SetName("F_DetailGrid2");
  SetKeyPreview(true);
  SetPosition(vcl::poScreenCenter);
  SetBorderIcons(vcl::biSystemMenu | vcl::biMinimize);
  SetClientWidth(560);
  SetClientHeight(320);

  const TToolBarStrip strip = CreateToolBarStrip(this);
  Panel_ToolBar = strip.Panel_ToolBar;
  Bevel_Panel = strip.Bevel_Panel;
  Panel_TopToolBar = strip.Panel_TopToolBar;
  ToolBar1 = strip.ToolBar1;
  B_Novo = CreateToolBarButton(ToolBar1, "B_Novo", vcl::TButtonRole::New, "&Novo",
                               "Grava e insere um novo registro",
                               vcl::Handler(this, &TF_DetailGrid2::B_NovoClick));
  B_Grava = CreateToolBarButton(ToolBar1, "B_Grava", vcl::TButtonRole::Save, "&Grava",
                                "Grava e fecha a tela",
                                vcl::Handler(this, &TF_DetailGrid2::B_GravaClick));
  B_Sair = CreateToolBarButton(ToolBar1, "B_Sair", vcl::TButtonRole::Close, "&Sair",
                               "Fechar a tela", vcl::Handler(this, &TF_DetailGrid2::B_SairClick));

  PopupMenu1 = vcl::Make<vcl::TPopupMenu>(this, "PopupMenu1");
  Novo1 = PopupMenu1->AddItem("Novo1", "&Novo", vcl::ShortCut(vcl::VK_INSERT, 0),
                              vcl::Handler(this, &TF_DetailGrid2::Novo1Click));
  Grava1 = PopupMenu1->AddItem("Grava1", "&Grava", vcl::ShortCut('S', vcl::ssCtrl),
                               vcl::Handler(this, &TF_DetailGrid2::Grava1Click));
  N1 = PopupMenu1->AddItem("N1", "-");
  Sair1 = PopupMenu1->AddItem("Sair1", "&Sair", vcl::ShortCut(vcl::VK_ESCAPE, 0),
                              vcl::Handler(this, &TF_DetailGrid2::Sair1Click));
  SetPopupMenu(PopupMenu1);

  // For the child lists of subclasses; they bind their own handlers.
  PopupMenu2 = vcl::Make<vcl::TPopupMenu>(this, "PopupMenu2");
  Adiciona1 = PopupMenu2->AddItem("Adiciona1", "&Adiciona", vcl::ShortCut(vcl::VK_INSERT, 0));
  Modifica1 =
      PopupMenu2->AddItem("Modifica1", "&Modifica", vcl::ShortCut(vcl::VK_RETURN, vcl::ssAlt));
  Exclui1 = PopupMenu2->AddItem("Exclui1", "&Exclui", vcl::ShortCut(vcl::VK_DELETE, vcl::ssCtrl));

  // The tool-bar buttons, the caption and the messages stay Portuguese in every language.
  siLang_F_DetailGrid2 = vcl::Make<lang::TsiLang>(this, "siLang_F_DetailGrid2");
  siLang_F_DetailGrid2->AddTranslation("Adiciona1", {"&Adiciona", "&Añade", "&Adds"});
  siLang_F_DetailGrid2->AddTranslation("Exclui1", {"&Exclui", "&Borra", "&Delete"});
  siLang_F_DetailGrid2->AddTranslation("Grava1", {"&Grava", "", ""});
  siLang_F_DetailGrid2->AddTranslation("Modifica1", {"&Modifica", "", ""});
  siLang_F_DetailGrid2->AddTranslation("Novo1", {"&Novo", "&Nuevo", "&New"});
  siLang_F_DetailGrid2->AddTranslation("Sair1", {"&Sair", "&Salir", "E&xit"});

  vcl::Bind(OnCreate, this, &TF_DetailGrid2::FormCreate);
  vcl::Bind(OnShow, this, &TF_DetailGrid2::FormShow);
  vcl::Bind(OnActivate, this, &TF_DetailGrid2::FormActivate);
  vcl::Bind(OnClose, this, &TF_DetailGrid2::FormClose);
  vcl::Bind(OnKeyPress, this, &TF_DetailGrid2::FormKeyPress);
}

TF_DetailGrid2::~TF_DetailGrid2() {
  BeforeDestruction();
}

void TF_DetailGrid2::FormCreate(rtl::TObject*) {
  OnCommit = [](bool) {};
  SavedObjects.clear();
  if (DataModule_Library)
    siLang_F_DetailGrid2->SetLangDispatcher(DataModule_Library->siLangDispatcher_Main);
}

void TF_DetailGrid2::LeDireitos() {
  const TDireitos d = frame::LeDireitos();
  NO_Insert = d.NO_Insert;
  NO_Update = d.NO_Update;
  NO_Delete = d.NO_Delete;
}

void TF_DetailGrid2::DevolveTrava() {
  if (SavedObjects.empty()) return;
  OnShow = SavedObjects[0].OnShow;
  for (std::size_t i = 1; i < SavedObjects.size(); ++i) {
    const TSavedObject& s = SavedObjects[i];
    if (s.SavedClass == "TSpeedButton") {
      auto* b = static_cast<vcl::TSpeedButton*>(s.SavedObject);
      b->SetEnabledLocked(false);
      b->SetEnabled(s.Enabled);
    } else if (s.SavedClass == "TMenuItem") {
      auto* m = static_cast<vcl::TMenuItem*>(s.SavedObject);
      m->SetEnabledLocked(false);
      m->SetEnabled(s.Enabled);
    } else if (s.SavedClass == "TDBGrid")
      static_cast<vcl::TDBGrid*>(s.SavedObject)->SetReadOnly(s.ReadOnly);
  }
  SavedObjects.clear();
}

void TF_DetailGrid2::AplicaDireitoInsercao() {
  // A user who may not insert finds "&Novo" and Ins disabled here as on the list.
  B_Novo->SetEnabled(!NO_Insert);
  Novo1->SetEnabled(!NO_Insert);
}

void TF_DetailGrid2::CancelaEdicao() {
  if (!MainTable) return;
  const bde::TDataSetState s = MainTable->State();
  if (s == bde::dsEdit || s == bde::dsInsert) MainTable->Cancel();
}

void TF_DetailGrid2::NovoRegistro(bde::TQuery* MTable) {
  LeDireitos();
  DevolveTrava();
  AplicaDireitoInsercao();
  MainTable = MTable;
  SaveObjectsNow = false;
  try {
    Novo();  // a failing after-insert step (no id drawn) leaves no half-made row behind
    ShowModal();
  } catch (...) {
    CancelaEdicao();
    throw;
  }
  CancelaEdicao();  // an unsaved new row is dropped
}

void TF_DetailGrid2::AlteraRegistro(bde::TQuery* MTable) {
  MainTable = MTable;
  LeDireitos();
  DevolveTrava();
  AplicaDireitoInsercao();
  SaveObjectsNow = NO_Update;
  try {
    Altera();
    ShowModal();
  } catch (...) {
    CancelaEdicao();
    throw;
  }
  CancelaEdicao();
}

void TF_DetailGrid2::ConsultaRegistro(bde::TQuery* MTable) {
  MainTable = MTable;
  auto enable = [this](bool e) {
    B_Grava->SetEnabled(e);
    B_Novo->SetEnabled(e);
    Grava1->SetEnabled(e);
    Novo1->SetEnabled(e);
  };
  enable(false);
  try {
    ShowModal();
  } catch (...) {
    enable(true);
    throw;
  }
  enable(true);
}

void TF_DetailGrid2::ExcluiRegistro(bde::TQuery* MTable) {
  // Reached by code and menu items too: refused before anything is asked, on the rights the
  // callers read when their screen opened (no statement runs before the question).
  if (NO_Delete) throw rtl::Exception("Você não tem permissão para excluir registros.");
  if (vcl::MessageDlg("Deseja excluir registro?", vcl::mtConfirmation, vcl::mbYesNo) != vcl::mrYes)
    return;
  MainTable = MTable;
  const bde::TBookmark escolhida = MainTable->GetBookmark();
  bde::TDatabase& db = MainTable->Database();
  if (!db.InTransaction()) db.StartTransaction();
  try {
    MainTable->Delete();
    MainTable->ApplyUpdates();
    OnCommit(true);
    if (db.InTransaction()) db.Commit();
  } catch (...) {
    if (db.InTransaction()) db.Rollback();
    Cancela();  // the deleted row is back in the list
    // ... and current again: a retry must delete the row the user chose, not its neighbour.
    if (MainTable->BookmarkValid(escolhida)) MainTable->GotoBookmark(escolhida);
    throw;
  }
  MainTable->CommitUpdates();
}

void TF_DetailGrid2::Novo() {
  MainTable->Insert();
}

void TF_DetailGrid2::Altera() {
  // A posted row goes back into edit; a row being edited or inserted stays so.
  if (MainTable->State() == bde::dsBrowse) MainTable->Edit();
}

void TF_DetailGrid2::Cancela() {
  MainTable->CancelUpdates();
}

void TF_DetailGrid2::Grava() {
  ExecutaOnExit();
  const bool nova = MainTable->State() == bde::dsInsert ||
                    MainTable->UpdateStatus() == bde::usInserted || InseridaAqui;
  // The rights are checked here too (the list only switches its buttons): a command reached by
  // code must not save a new row under NO_INSERT nor a changed one under NO_UPDATE.
  if (nova && NO_Insert)
    throw rtl::Exception(
        "Você não tem permissão para incluir registros. O registro não foi gravado.");
  if (!nova && NO_Update)
    throw rtl::Exception(
        "Você não tem permissão para alterar registros. O registro não foi gravado.");
  bde::TDatabase& db = MainTable->Database();
  if (!db.InTransaction()) db.StartTransaction();
  try {
    if (MainTable->State() == bde::dsEdit || MainTable->State() == bde::dsInsert) MainTable->Post();
    MainTable->ApplyUpdates();
    OnCommit(false);
    if (db.InTransaction()) db.Commit();
  } catch (...) {
    if (db.InTransaction()) db.Rollback();
    Altera();  // the user's values stay in the row, the change still pending
    throw;
  }
  MainTable->CommitUpdates();
  if (nova) InseridaAqui = true;
}

void TF_DetailGrid2::ExecutaOnExit() {
  vcl::TWinControl* active = ActiveControl();
  if (!active || !active->InheritsFrom("TDBEdit")) return;
  // A speed button takes no focus: without this the field being typed would skip its check.
  rtl::TNotifyEvent kept = std::move(active->OnExit);
  active->OnExit = nullptr;
  std::exception_ptr failed;
  try {
    SetActiveControl(nullptr);  // the edit hands its text to its field
    if (kept) kept(active);
  } catch (...) {
    failed = std::current_exception();
  }
  active->OnExit = kept;
  if (active->CanFocus()) active->SetFocus();
  if (failed) std::rethrow_exception(failed);
}

void TF_DetailGrid2::FormShow(rtl::TObject*) {
  InseridaAqui = false;
  try {
    if (FirstTabField && FirstTabField->Enabled() && FirstTabField->CanFocus())
      FirstTabField->SetFocus();
  } catch (...) {
    // A field that refuses the focus leaves it where the window puts it.
  }
}

// The lock disables the commands, not the fields: what is typed cannot be saved, since every
// command but "&Sair" is off and no closing question is asked under NO_UPDATE.
void TF_DetailGrid2::FormActivate(rtl::TObject*) {
  if (!SaveObjectsNow) return;
  BringToFront();
  SavedObjects.clear();
  TSavedObject first;
  first.OnShow = std::move(OnShow);
  OnShow = nullptr;
  SavedObjects.push_back(std::move(first));
  // Exact class names: descendants are other kinds of control and stay as they are.
  for (int i = 0; i < ComponentCount(); ++i) {
    rtl::TComponent* c = Components(i);
    const std::string cls = c->ClassName();
    TSavedObject s;
    s.SavedObject = c;
    s.SavedClass = cls;
    if (cls == "TSpeedButton" && c != B_Sair) {
      auto* b = static_cast<vcl::TSpeedButton*>(c);
      s.Enabled = b->Enabled();
      b->SetEnabled(false);
      b->SetEnabledLocked(true);  // no switch of the screen turns it on again
    } else if (cls == "TMenuItem" && c != Sair1) {
      auto* m = static_cast<vcl::TMenuItem*>(c);
      s.Enabled = m->Enabled();
      m->SetEnabled(false);
      m->SetEnabledLocked(true);
    } else if (cls == "TDBGrid") {
      auto* g = static_cast<vcl::TDBGrid*>(c);
      s.ReadOnly = g->ReadOnly();
      g->SetReadOnly(true);
    } else {
      continue;
    }
    SavedObjects.push_back(std::move(s));
  }
  SaveObjectsNow = false;
}

void TF_DetailGrid2::FormClose(rtl::TObject*, vcl::TCloseAction& Action) {
  if (!MainTable || NO_Update || !MainTable->CachedUpdates()) return;
  if (!MainTable->UpdatesPending() && !RegistroAlterado(MainTable)) return;
  switch (vcl::MessageDlg("Dados alterados. Deseja gravar o registro?", vcl::mtConfirmation,
                          vcl::mbYesNoCancel)) {
    case vcl::mrYes:
      Grava();  // a failure keeps the screen open on the row
      break;
    case vcl::mrNo:
      Cancela();
      break;
    default:
      Action = vcl::caNone;
      break;
  }
}

void TF_DetailGrid2::FormKeyPress(rtl::TObject*, char16_t& Key) {
  EnterMovesToNextField(*this, Key);
}

void TF_DetailGrid2::B_NovoClick(rtl::TObject* Sender) {
  Grava();
  Novo();
  // The screen prepares itself for the new row as when it was shown.
  if (OnShow) OnShow(Sender);
}

void TF_DetailGrid2::B_GravaClick(rtl::TObject*) {
  Grava();
  Close();
}

void TF_DetailGrid2::B_SairClick(rtl::TObject*) {
  Close();
}

void TF_DetailGrid2::Novo1Click(rtl::TObject*) {
  B_Novo->Click();
}

void TF_DetailGrid2::Grava1Click(rtl::TObject*) {
  B_Grava->Click();
}

void TF_DetailGrid2::Sair1Click(rtl::TObject*) {
  B_Sair->Click();
}

}  // namespace frame
