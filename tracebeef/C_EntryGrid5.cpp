#include "C_EntryGrid5.h"

#include <memory>

#include "C_EntryGrid2.h"
#include "C_FiltroGlobal2.h"
#include "C_Form5.h"
#include "C_Global_Form5.h"
#include "RelatorioBase.h"
#include "SqlMarkers.h"
#include "U_Library.h"
#include "U_Listagem5.h"
#include "U_RotinasGerais.h"
#include "U_RotinasGerais_Tovrine.h"
#include "db/DataSource.h"
#include "db/Query.h"
#include "db/UpdateSQL.h"
#include "lang/siComp.h"
#include "rtl/SysUtils.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"
#include "vcl/DBGrids.h"
#include "vcl/Dialogs.h"
#include "vcl/cxGrid.h"

namespace tracebeef {

namespace {

// Box texts with every field empty, so a language names only what it translates.
vcl::TMsgDlgTexts SemTextos() {
  vcl::TMsgDlgTexts t;
  t.Warning = t.Error = t.Information = t.Confirmation = t.Yes = t.No = t.OK = t.Cancel = t.Abort =
      t.Retry = t.Ignore = "";
  return t;
}

void TraduzCaixas(lang::TsiLang& l) {
  vcl::TMsgDlgTexts pt = SemTextos();
  pt.Abort = "&Aborta";
  pt.Cancel = "Cancela";
  pt.Confirmation = "Confirmação";
  pt.Error = "Erro";
  pt.Ignore = "&Ignore";
  pt.Information = "Informação";
  pt.No = "&Não";
  pt.OK = "OK";
  pt.Retry = "&Retry";
  pt.Warning = "Advertência";
  pt.Yes = "&Sim";
  vcl::TMsgDlgTexts es = SemTextos();
  es.Cancel = "Cancela";
  es.Error = "Error";
  es.Information = "Informacíon";
  es.No = "&No";
  es.OK = "OK";
  es.Yes = "&Si";
  vcl::TMsgDlgTexts en = SemTextos();
  en.Abort = "&Abort";
  en.Cancel = "Cancel";
  en.Confirmation = "Confirm";
  en.Error = "Error";
  en.Ignore = "&Ignore";
  en.Information = "Information";
  en.No = "&No";
  en.OK = "OK";
  en.Retry = "&Retry";
  en.Warning = "Warning";
  en.Yes = "&Yes";
  l.SetMsgDlgTexts(1, pt);
  l.SetMsgDlgTexts(2, es);
  l.SetMsgDlgTexts(3, en);
}

// The ordering part of a statement after the marker lines: the previous ordering goes, the
// filter part (or an empty one) stays before it.
void Ordena(bde::TQuery& q, const std::string& linhaOrdem) {
  frame::TCursorEspera espera;
  rtl::TStringList s;
  s.Assign(q.SQL());
  const bool temFiltro =
      frame::PosicaoMarcador(q.Text(), frame::kClausulaWhere) != std::string::npos;
  const int ordem = frame::UltimaLinhaMarcador(s, frame::kClausulaOrderBy);
  if (ordem > 0)
    while (s.Count() > ordem) s.Delete(s.Count() - 1);
  if (!temFiltro) s.Add(frame::kClausulaWhere);
  s.Add(frame::kClausulaOrderBy);
  s.Add(linhaOrdem);
  q.SQL().SetText(s.Text());
  q.Open();
}

bde::TQuery& QueryDe(bde::TDataSet* ds) {
  if (!ds || !ds->InheritsFrom("TQuery"))
    throw rtl::Exception("A lista não pode ser ordenada por esta coluna.");
  return static_cast<bde::TQuery&>(*ds);
}

}  // namespace

namespace {

// The newer listing prints every kind of grid this base shows.
void ImprimeListagem5(TF_EntryGrid5& tela, const std::string& titulo) {
  if (tela.Grid)
    frame::ImprimeListagem(frame::F_Listagem5, tela.Grid, titulo);
  else if (tela.cxGridTV)
    frame::ImprimeListagem(frame::F_Listagem5, tela.cxGridTV, titulo);
  else if (tela.cxGridBandTV)
    frame::ImprimeListagem(frame::F_Listagem5, tela.cxGridBandTV, titulo);
}

}  // namespace

TEntryGrid5Hooks& EntryGrid5Hooks() {
  static TEntryGrid5Hooks hooks{ImprimeListagem5};
  return hooks;
}

TF_EntryGrid5::TF_EntryGrid5(rtl::TComponent* AOwner) : vcl::TForm(AOwner) {
  SetName("F_EntryGrid5");
  SetCaption("EntryGrid5");
  SetPosition(vcl::poScreenCenter);
  SetClientWidth(640);
  SetClientHeight(400);

  UPD_MainTable = vcl::Make<bde::TUpdateSQL>(this, "UPD_MainTable");
  MainTable = vcl::Make<bde::TQuery>(this, "MainTable");
  MainTable->SetDatabaseName(frame::kDataBase);
  MainTable->SetCachedUpdates(true);
  MainTable->SetUpdateObject(UPD_MainTable);
  MainTable->AfterOpen = [this](bde::TDataSet* d) { MainTableAfterOpen(d); };
  MainTable->AfterPost = [this](bde::TDataSet* d) { MainTableAfterPost(d); };
  MainTable->AfterDelete = [this](bde::TDataSet* d) { MainTableAfterDelete(d); };
  DS_MainTable = vcl::Make<bde::TDataSource>(this, "DS_MainTable");
  DS_MainTable->SetDataSet(MainTable);
  Q_Criterio_Filtro2 = vcl::Make<bde::TQuery>(this, "Q_Criterio_Filtro2");
  Upd_Criterio = vcl::Make<bde::TUpdateSQL>(this, "Upd_Criterio");
  PreparaCriterio(*Q_Criterio_Filtro2, *Upd_Criterio);

  Template_Panel1 = vcl::Make<vcl::TPanel>(this, this, "Template_Panel1")
                        .Align(vcl::alTop)
                        .Height(37)
                        .Set(&vcl::TPanel::SetBevelOuter, vcl::bvNone);
  const frame::TToolBarStrip strip = frame::CreateToolBarStrip(this);
  Panel_ToolBar = strip.Panel_ToolBar;
  Panel_ToolBar->SetParent(Template_Panel1);
  Panel_ToolBar->SetAlign(vcl::alClient);
  Bevel_Panel = strip.Bevel_Panel;
  Panel_TopToolBar = strip.Panel_TopToolBar;
  ToolBar1 = strip.ToolBar1;
  ToolBar1->SetShowHint(true);

  Template_Separator1 = vcl::Make<vcl::TToolButton>(this, ToolBar1, "Template_Separator1")
                            .Set(&vcl::TToolButton::SetStyle, vcl::tbsSeparator);
  auto botao = [this](const char* name, vcl::TButtonRole role, const char* caption,
                      const char* hint, void (TF_EntryGrid5::*handler)(rtl::TObject*)) {
    return frame::CreateToolBarButton(ToolBar1, name, role, caption, hint,
                                      handler ? vcl::Handler(this, handler) : rtl::TNotifyEvent());
  };
  B_Novo = botao("B_Novo", vcl::TButtonRole::New, "&Novo", "Cria um novo registro", nullptr);
  B_Altera = botao("B_Altera", vcl::TButtonRole::Edit, "&Altera", "Altera o registro corrente",
                   &TF_EntryGrid5::B_AlteraClick);
  B_Exclui = botao("B_Exclui", vcl::TButtonRole::Delete, "&Exclui", "Exclui o registro corrente",
                   &TF_EntryGrid5::B_ExcluiClick);
  Template_Separator2 = frame::CreateToolBarDivider(ToolBar1, "Template_Separator2");
  B_Localiza = botao("B_Localiza", vcl::TButtonRole::Find, "&Localiza", "Localiza um registro",
                     &TF_EntryGrid5::B_LocalizaClick);
  B_Pesquisa_Principal = botao("B_Pesquisa_Principal", vcl::TButtonRole::Find, "&Pesquisa",
                               "Localiza um registro", nullptr);
  B_Pesquisa_Principal->SetVisible(false);
  B_Filtro = botao("B_Filtro", vcl::TButtonRole::Filter, "&Filtro", "Filtra os dados",
                   &TF_EntryGrid5::B_FiltroClick);
  B_Print = botao("B_Print", vcl::TButtonRole::Print, "&Imprime",
                  "Imprime relatório de conferência", &TF_EntryGrid5::B_PrintClick);
  Template_Separator3 = frame::CreateToolBarDivider(ToolBar1, "Template_Separator3");
  B_Sair = botao("B_Sair", vcl::TButtonRole::Close, "&Sair", "Fechar a janela",
                 &TF_EntryGrid5::B_SairClick);

  PopupMenu1 = vcl::Make<vcl::TPopupMenu>(this, "PopupMenu1");
  auto item = [this](const char* name, const char* caption, vcl::TShortCut sc,
                     void (TF_EntryGrid5::*handler)(rtl::TObject*)) {
    return PopupMenu1->AddItem(name, caption, sc, vcl::Handler(this, handler));
  };
  Novo1 = item("Novo1", "&Novo", vcl::ShortCut(vcl::VK_INSERT, 0), &TF_EntryGrid5::Novo1Click);
  Altera1 = item("Altera1", "&Altera", vcl::ShortCut(vcl::VK_RETURN, vcl::ssAlt),
                 &TF_EntryGrid5::Altera1Click);
  Exclui1 = item("Exclui1", "&Exclui", vcl::ShortCut(vcl::VK_DELETE, vcl::ssCtrl),
                 &TF_EntryGrid5::Exclui1Click);
  N1 = PopupMenu1->AddItem("N1", "-");
  Filtro1 =
      item("Filtro1", "&Filtro", vcl::ShortCut('F', vcl::ssCtrl), &TF_EntryGrid5::Filtro1Click);
  Imprime1 =
      item("Imprime1", "&Imprime", vcl::ShortCut('P', vcl::ssCtrl), &TF_EntryGrid5::Imprime1Click);
  N2 = PopupMenu1->AddItem("N2", "-");
  Sair1 = item("Sair1", "&Sair", vcl::ShortCut(vcl::VK_F4, vcl::ssAlt), &TF_EntryGrid5::Sair1Click);
  SetPopupMenu(PopupMenu1);

  // The form's own caption is not translated here: it reads "EntryGrid5" in every language
  // that has a text for it, so a screen's caption of its own stays as it is.
  siLang_F_EntryGrid5 = vcl::Make<lang::TsiLang>(this, "siLang_F_EntryGrid5");
  struct Linha {
    std::vector<const char*> componentes;
    std::vector<std::string> textos;
  };
  const Linha linhas[] = {
      {{"B_Novo", "Novo1"}, {"&Novo", "&Nuevo", "&New"}},
      {{"B_Altera", "Altera1"}, {"&Altera", "&Edita", "&Edit"}},
      {{"B_Exclui", "Exclui1"}, {"&Exclui", "&Borra", "&Delete"}},
      {{"B_Localiza"}, {"&Localiza", "En&contra", "&Find"}},
      {{"B_Pesquisa_Principal"}, {"&Pesquisa", "", ""}},
      {{"B_Filtro", "Filtro1"}, {"&Filtro", "&Filtro", "&Filter"}},
      {{"B_Print", "Imprime1"}, {"&Imprime", "&Imprime", "&Print"}},
      {{"B_Sair", "Sair1"}, {"&Sair", "&Salir", "E&xit"}},
  };
  for (const Linha& l : linhas)
    for (const char* c : l.componentes) siLang_F_EntryGrid5->AddTranslation(c, l.textos);
  siLang_F_EntryGrid5->AddString("IDS_0", {"Listagem", "Listado", "Report"});
  TraduzCaixas(*siLang_F_EntryGrid5);
  if (frame::DataModule_Library)
    siLang_F_EntryGrid5->SetLangDispatcher(frame::DataModule_Library->siLangDispatcher_Main);

  vcl::Bind(OnCreate, this, &TF_EntryGrid5::FormCreate);
  vcl::Bind(OnShow, this, &TF_EntryGrid5::FormShow);
  vcl::Bind(OnClose, this, &TF_EntryGrid5::FormClose);
  vcl::Bind(OnDestroy, this, &TF_EntryGrid5::FormDestroy);
  vcl::Bind(OnKeyPress, this, &TF_EntryGrid5::FormKeyPress);
}

TF_EntryGrid5::~TF_EntryGrid5() {
  BeforeDestruction();
}

void TF_EntryGrid5::FormCreate(rtl::TObject*) {}

void TF_EntryGrid5::FormShow(rtl::TObject*) {
  // No kept criteria yet.
  Q_Criterio_Filtro2->Close();
  Q_Criterio_Filtro2->Open();
  // The screen paints before the database work.
  vcl::Application().ProcessMessages();
  const frame::TDireitos d = frame::LeDireitos();
  NO_Insert = d.NO_Insert;
  NO_Update = d.NO_Update;
  NO_Delete = d.NO_Delete;
  if (!MainTable->SQL().Text().empty()) MainTable->Open();
  Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::FormClose(rtl::TObject*, vcl::TCloseAction&) {
  Q_Criterio_Filtro2->Close();
}

void TF_EntryGrid5::FormDestroy(rtl::TObject*) {
  MainTable->Close();
}

void TF_EntryGrid5::FormKeyPress(rtl::TObject*, char16_t& Key) {
  if (Key != 13) return;
  if (TWinControl* c = ActiveControl(); c && frame::IsDBGrid(c)) {
    frame::SelectNextGridColumn(*static_cast<vcl::TCustomDBGrid*>(c));
    return;
  }
  Key = 0;
  SelectNext(true);
}

void TF_EntryGrid5::Ativa_Desativa_Botoes() {
  B_Novo->SetEnabled(!NO_Insert);
  const bool linhas = MainTable->Active() && !MainTable->IsEmpty();
  if (B_Altera->Visible()) B_Altera->SetEnabled(linhas);
  if (B_Print->Visible()) B_Print->SetEnabled(linhas);
  if (B_Exclui->Visible()) B_Exclui->SetEnabled(linhas && !NO_Delete);
  Novo1->SetEnabled(B_Novo->Enabled());
  Altera1->SetEnabled(B_Altera->Enabled());
  Exclui1->SetEnabled(B_Exclui->Enabled());
  Imprime1->SetEnabled(B_Print->Enabled());
}

void TF_EntryGrid5::MainTableAfterOpen(bde::TDataSet*) {
  Ativa_Desativa_Botoes();
}
void TF_EntryGrid5::MainTableAfterPost(bde::TDataSet*) {
  Ativa_Desativa_Botoes();
}
void TF_EntryGrid5::MainTableAfterDelete(bde::TDataSet*) {
  Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::B_AlteraClick(rtl::TObject*) {}

void TF_EntryGrid5::B_ExcluiClick(rtl::TObject*) {}

void TF_EntryGrid5::B_LocalizaClick(rtl::TObject*) {
  SetActiveControl(nullptr);
}

void TF_EntryGrid5::B_FiltroClick(rtl::TObject*) {
  std::unique_ptr<TF_FiltroGlobal2> dialogo(vcl::NewForm<TF_FiltroGlobal2>(this));
  F_FiltroGlobal2 = dialogo.get();
  struct Solta {
    TF_FiltroGlobal2*& ref;
    ~Solta() { ref = nullptr; }
  } solta{F_FiltroGlobal2};
  CopiaCriterios(*Q_Criterio_Filtro2, *dialogo->Q_Criterio);
  dialogo->Filtro(MainTable);
  if (dialogo->OK) CopiaCriterios(*dialogo->Q_Criterio, *Q_Criterio_Filtro2);
}

void TF_EntryGrid5::B_PrintClick(rtl::TObject*) {
  // The listings plug in through the hook; with no grid reference set there is nothing to print.
  if (!Grid && !cxGridTV && !cxGridBandTV) return;
  if (const auto& imprime = EntryGrid5Hooks().Imprime)
    imprime(*this, siLang_F_EntryGrid5->GetText("IDS_0") + " " + Caption());
}

void TF_EntryGrid5::B_SairClick(rtl::TObject*) {
  Close();
}

void TF_EntryGrid5::Novo1Click(rtl::TObject*) {
  B_Novo->Click();
}
void TF_EntryGrid5::Altera1Click(rtl::TObject*) {
  B_Altera->Click();
}
void TF_EntryGrid5::Exclui1Click(rtl::TObject*) {
  B_Exclui->Click();
}
void TF_EntryGrid5::Filtro1Click(rtl::TObject*) {
  B_Filtro->Click();
}
void TF_EntryGrid5::Imprime1Click(rtl::TObject*) {
  B_Print->Click();
}
void TF_EntryGrid5::Sair1Click(rtl::TObject*) {
  B_Sair->Click();
}

void TF_EntryGrid5::CliqueTitulo(vcl::TColumn* Column) {
  if (!Column) return;
  bde::TDataSource* fonte = Column->Grid()->DataSource();
  bde::TQuery& q = QueryDe(fonte ? fonte->DataSet() : nullptr);
  Ordena(q, "ORDER BY " + frame::NomeEntreAspas(Column->FieldName()));
}

void TF_EntryGrid5::CliqueTituloCxGrid(vcl::TcxGridDBTableView* pGrid,
                                       vcl::TcxGridDBColumn* Column) {
  if (!pGrid || !Column || Column->FieldName().empty()) return;
  bde::TQuery& q = QueryDe(pGrid->DataSource() ? pGrid->DataSource()->DataSet() : nullptr);
  const std::string direcao =
      EscolheValor(Column->SortOrder == vcl::soAscending, "DESC", "ASC").ToString();
  Ordena(q, "ORDER BY " + frame::NomeEntreAspas(Column->FieldName()) + " " + direcao);
}

}  // namespace tracebeef
