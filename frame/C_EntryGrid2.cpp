#include "C_EntryGrid2.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "C_Global_Form5.h"
#include "RelatorioBase.h"
#include "SqlMarkers.h"
#include "U_Listagem.h"
#include "U_Listagem5.h"
#include "U_RotinasGerais.h"
#include "db/Query.h"
#include "db/UpdateSQL.h"
#include "rtl/SysUtils.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"
#include "vcl/DBGrids.h"
#include "vcl/cxGrid.h"

namespace frame {

namespace {

const char* const kDireitosSQL =
    "SELECT NVL(vorna.pkg_vorna.get_NO_INSERT,0) NO_INSERT, "
    "NVL(vorna.pkg_vorna.get_NO_UPDATE,0) NO_UPDATE, "
    "NVL(vorna.pkg_vorna.get_NO_DELETE,0) NO_DELETE from DUAL";

bool IsOne(bde::TQuery& q, const char* column) {
  bde::TField* f = q.FieldByName(column);
  return !f->IsNull() && f->AsFloat() == 1.0;
}

}  // namespace

TDireitos LeDireitos() {
  auto q = NovaQuery({kDireitosSQL});
  q->Open();
  return {IsOne(*q, "NO_INSERT"), IsOne(*q, "NO_UPDATE"), IsOne(*q, "NO_DELETE")};
}

TF_EntryGrid2::TF_EntryGrid2(rtl::TComponent* AOwner) : vcl::TForm(AOwner) {
  SetName("F_EntryGrid2");
  SetKeyPreview(true);
  SetPosition(vcl::poScreenCenter);
  SetClientWidth(640);
  SetClientHeight(400);

  const TToolBarStrip strip = CreateToolBarStrip(this);
  Panel_ToolBar = strip.Panel_ToolBar;
  Bevel_Panel = strip.Bevel_Panel;
  Panel_TopToolBar = strip.Panel_TopToolBar;
  ToolBar1 = strip.ToolBar1;

  // "&Novo" has no handler here: every subclass binds its own.
  B_Novo = CreateToolBarButton(ToolBar1, "B_Novo", vcl::TButtonRole::New, "&Novo",
                               "Cria um novo registro", {});
  B_Altera = CreateToolBarButton(ToolBar1, "B_Altera", vcl::TButtonRole::Edit, "&Altera",
                                 "Altera o registro corrente",
                                 vcl::Handler(this, &TF_EntryGrid2::B_AlteraClick));
  B_Exclui = CreateToolBarButton(ToolBar1, "B_Exclui", vcl::TButtonRole::Delete, "&Exclui",
                                 "Exclui o registro corrente",
                                 vcl::Handler(this, &TF_EntryGrid2::B_ExcluiClick));
  ToolButton1 = CreateToolBarDivider(ToolBar1, "ToolButton1");
  B_Filtro =
      CreateToolBarButton(ToolBar1, "B_Filtro", vcl::TButtonRole::Filter, "&Filtro",
                          "Filtra os dados", vcl::Handler(this, &TF_EntryGrid2::B_FiltroClick));
  B_Print = CreateToolBarButton(ToolBar1, "B_Print", vcl::TButtonRole::Print, "&Imprime",
                                "Imprime relatório de conferência",
                                vcl::Handler(this, &TF_EntryGrid2::B_PrintClick));
  B_Print->SetEnabled(false);  // a subclass that prints enables it
  ToolButton2 = CreateToolBarDivider(ToolBar1, "ToolButton2");
  B_Sair = CreateToolBarButton(ToolBar1, "B_Sair", vcl::TButtonRole::Close, "&Sair",
                               "Fechar a tela", vcl::Handler(this, &TF_EntryGrid2::B_SairClick));

  PopupMenu1 = vcl::Make<vcl::TPopupMenu>(this, "PopupMenu1");
  auto item = [this](const char* name, const char* caption, vcl::TShortCut sc,
                     void (TF_EntryGrid2::*handler)(rtl::TObject*)) {
    return PopupMenu1->AddItem(name, caption, sc, vcl::Handler(this, handler));
  };
  Novo1 = item("Novo1", "&Novo", vcl::ShortCut(vcl::VK_INSERT, 0), &TF_EntryGrid2::Novo1Click);
  Altera1 = item("Altera1", "&Altera", vcl::ShortCut(vcl::VK_RETURN, vcl::ssAlt),
                 &TF_EntryGrid2::Altera1Click);
  Exclui1 = item("Exclui1", "&Exclui", vcl::ShortCut(vcl::VK_DELETE, vcl::ssCtrl),
                 &TF_EntryGrid2::Exclui1Click);
  N1 = PopupMenu1->AddItem("N1", "-");
  Filtro1 =
      item("Filtro1", "&Filtro", vcl::ShortCut('F', vcl::ssCtrl), &TF_EntryGrid2::Filtro1Click);
  Imprime1 =
      item("Imprime1", "&Imprime", vcl::ShortCut('P', vcl::ssCtrl), &TF_EntryGrid2::Imprime1Click);
  N2 = PopupMenu1->AddItem("N2", "-");
  Sair1 = item("Sair1", "&Sair", vcl::ShortCut(vcl::VK_F4, vcl::ssAlt), &TF_EntryGrid2::Sair1Click);
  N3 = PopupMenu1->AddItem("N3", "-");
  Permisses1 = PopupMenu1->AddItem("Permisses1", "Permissões");
  SetPopupMenu(PopupMenu1);

  vcl::Bind(OnCreate, this, &TF_EntryGrid2::FormCreate);
  vcl::Bind(OnShow, this, &TF_EntryGrid2::FormShow);
  vcl::Bind(OnDestroy, this, &TF_EntryGrid2::FormDestroy);
  vcl::Bind(OnKeyPress, this, &TF_EntryGrid2::FormKeyPress);
}

TF_EntryGrid2::~TF_EntryGrid2() {
  BeforeDestruction();
}

void TF_EntryGrid2::FormCreate(rtl::TObject*) {}

void TF_EntryGrid2::FormShow(rtl::TObject*) {
  if (!MainTableFiltro) MainTableFiltro = MainTable;
  if (MainTableFiltro) SQL_INICIAL_Filtro = MainTableFiltro->Text();
  // The screen paints before the database work.
  vcl::Application().ProcessMessages();

  const TDireitos d = LeDireitos();
  NO_Insert = d.NO_Insert;
  NO_Update = d.NO_Update;
  NO_Delete = d.NO_Delete;
  B_Novo->SetEnabled(!NO_Insert);
  // A user who may not change records still opens them, read-only.
  B_Altera->SetCaption(NO_Update ? "&Visualiza" : "&Altera");
  B_Exclui->SetEnabled(!NO_Delete);
  Novo1->SetEnabled(B_Novo->Enabled());
  Altera1->SetEnabled(B_Altera->Enabled());
  Exclui1->SetEnabled(B_Exclui->Enabled());

  if (MainTable) MainTable->Open();
}

void TF_EntryGrid2::FormDestroy(rtl::TObject*) {
  if (MainTable) MainTable->Close();
}

void TF_EntryGrid2::FormKeyPress(rtl::TObject*, char16_t& Key) {
  // On a list screen Enter moves on from every control, grids and memos included.
  if (Key != 13) return;
  Key = 0;
  SelectNext(true);
}

void TF_EntryGrid2::B_AlteraClick(rtl::TObject*) {}

void TF_EntryGrid2::B_ExcluiClick(rtl::TObject*) {}

void TF_EntryGrid2::B_FiltroClick(rtl::TObject*) {
  Filtra(std::nullopt);
}

void TF_EntryGrid2::AplicaFiltro(const std::string& Condicao) {
  Filtra(Condicao);
}

void TF_EntryGrid2::Filtra(const std::optional<std::string>& Condicao) {
  if (!MainTableFiltro) return;
  const std::string atual = MainTableFiltro->Text();
  std::unique_ptr<TF_FiltroGlobal> filtro(vcl::NewForm<TF_FiltroGlobal>(&vcl::Application()));
  filtro->SQL_MAINTABLE = SQL_INICIAL_Filtro;
  filtro->MemoWhere->SetText(ULTIMO_CRITERIO_Filtro);
  filtro->ValoresCriterio = ULTIMOS_VALORES_Filtro;
  filtro->CONDICAO_EXTRA = Condicao ? *Condicao : ULTIMA_CONDICAO_EXTRA;
  filtro->ListFieldOrderSelect->Items().SetCommaText(ULTIMO_ORDER_BY_Filtro);
  const std::string comando = filtro->Filtro(MainTableFiltro, Condicao.has_value());
  // A cancelled builder changes nothing, whatever was typed into it before.
  if (!filtro->Confirmado()) return;
  const std::vector<TValorFiltro> parametros = filtro->ParametersValues;
  const std::string criterio = filtro->MemoWhere->Text();
  const std::vector<TValorFiltro> valores = filtro->ValoresCriterio;
  const std::string ordem = filtro->ListFieldOrderSelect->Items().CommaText();
  filtro.reset();

  if (rtl::SameText(comando, atual) && valores == ULTIMOS_VALORES_Filtro) return;
  ULTIMO_CRITERIO_Filtro = criterio;
  ULTIMOS_VALORES_Filtro = valores;
  ULTIMO_ORDER_BY_Filtro = ordem;
  if (Condicao) ULTIMA_CONDICAO_EXTRA = *Condicao;
  TCursorEspera espera;
  MainTableFiltro->Close();
  MainTableFiltro->SQL().BeginUpdate();
  MainTableFiltro->SQL().Clear();
  MainTableFiltro->SQL().Add(comando);
  MainTableFiltro->SQL().EndUpdate();
  bde::TParams& params = MainTableFiltro->Params();
  // A kept parameter only where the new statement still has it and no criterion value takes
  // the name: a second filter must not stumble over the first one's placeholders.
  for (const TValorFiltro& p : parametros) {
    bde::TParam* q = params.FindParam(p.Nome);
    const bool criterio = std::any_of(valores.begin(), valores.end(), [&](const TValorFiltro& v) {
      return rtl::SameText(v.Nome, p.Nome);
    });
    if (!q || criterio) continue;
    q->SetDataType(p.Tipo);
    q->SetValue(p.Valor);
  }
  for (const TValorFiltro& v : valores) {
    bde::TParam* q = params.ParamByName(v.Nome);
    q->SetDataType(v.Tipo);
    q->SetValue(v.Valor);
  }
  MainTableFiltro->Open();
}

void TF_EntryGrid2::B_PrintClick(rtl::TObject*) {
  const std::string titulo = "Listagem " + Caption();
  if (Grid)
    ImprimeListagem(F_Listagem, Grid, titulo);
  else if (cxGridTV)
    ImprimeListagem(F_Listagem5, cxGridTV, titulo);
  else if (cxGridBandTV)
    ImprimeListagem(F_Listagem5, cxGridBandTV, titulo);
}

void TF_EntryGrid2::B_SairClick(rtl::TObject*) {
  Close();
}

void TF_EntryGrid2::Novo1Click(rtl::TObject*) {
  B_Novo->Click();
}
void TF_EntryGrid2::Altera1Click(rtl::TObject*) {
  B_Altera->Click();
}
void TF_EntryGrid2::Exclui1Click(rtl::TObject*) {
  B_Exclui->Click();
}
void TF_EntryGrid2::Filtro1Click(rtl::TObject*) {
  B_Filtro->Click();
}
void TF_EntryGrid2::Imprime1Click(rtl::TObject*) {
  B_Print->Click();
}
void TF_EntryGrid2::Sair1Click(rtl::TObject*) {
  B_Sair->Click();
}

void TF_EntryGrid2::OnCliqueTitulo(vcl::TColumn* Column) {
  bde::TField* field = Column ? Column->Field() : nullptr;
  if (!field) return;
  bde::TDataSet* ds = field->DataSet();
  if (!ds || !ds->InheritsFrom("TQuery"))
    throw rtl::Exception("A lista não pode ser ordenada por esta coluna.");
  auto* query = static_cast<bde::TQuery*>(ds);
  TCursorEspera wait;
  const std::string f = NomeEntreAspas(field->FieldName());
  const std::string t = query->Text();
  // The marker as the statement holds it, never its text in a criterion's literal.
  const std::size_t at = PosicaoMarcador(t, kClausulaOrderBy);
  const char* direction =
      at != std::string::npos && t.find("ORDER BY " + f + kOrdemAsc, at) != std::string::npos
          ? kOrdemDesc
          : kOrdemAsc;
  std::string statement;
  if (at != std::string::npos) {
    statement = t.substr(0, at);
    // The line break before the marker goes, so clicks do not pile up empty lines.
    while (!statement.empty() && (statement.back() == '\n' || statement.back() == '\r'))
      statement.pop_back();
  } else {
    statement = "SELECT * FROM (" + t + ") X";  // an inline view on the first ordering
  }
  // One change of the text, so the parameters are parsed once and keep their values by name.
  query->SQL().SetText(statement + "\r\n" + kClausulaOrderBy + "\r\nORDER BY " + f + direction);
  query->Open();
  if (query->Owner() && query->Owner()->InheritsFrom("TF_EntryGrid2")) {
    auto* tela = static_cast<TF_EntryGrid2*>(query->Owner());
    // The filter builder next shows this field in its ordering, ascending.
    if (tela->MainTableFiltro == query) tela->ULTIMO_ORDER_BY_Filtro = f;
  }
}

void TF_EntryGrid2::AtualizaValueFields(const std::string& pChaveUnica) {
  if (!MainTable || !MainTable->UpdateObject())
    throw rtl::Exception("A lista não tem como gravar o registro relido.");
  bde::TUpdateSQL& update = *MainTable->UpdateObject();
  const std::string modify = update.ModifySQL().Text();
  // The real modify statement comes back however the re-reading ends.
  struct Restore {
    bde::TUpdateSQL& u;
    const std::string& text;
    ~Restore() { u.ModifySQL().SetText(text); }
  } restore{update, modify};

  auto q = NovaQuery({"SELECT * FROM ( " + SQL_INICIAL_Filtro + " )",
                      " WHERE " + pChaveUnica + " = :pChaveUnica"});
  for (int i = 0; i < q->ParamCount(); ++i) {
    bde::TParam* p = q->Params()[i];
    if (p->Name() == "pChaveUnica") {
      bde::TField* key = MainTable->FieldByName(pChaveUnica);
      p->SetDataType(key->DataType());
      p->SetValue(key->Value());
    } else if (i < MainTable->ParamCount()) {
      p->Assign(*MainTable->Params()[i]);
    }
  }
  q->Open();
  if (q->IsEmpty()) return;
  // The row takes the database's values through a harmless statement, so nothing is written.
  update.ModifySQL().SetText("UPDATE DUAL SET DUMMY = DUMMY");
  MainTable->Edit();
  for (int i = 0; i < MainTable->FieldCount() && i < q->FieldCount(); ++i)
    MainTable->Fields(i)->SetValue(q->Fields(i)->Value());
  MainTable->ApplyUpdates();
  MainTable->CommitUpdates();
}

}  // namespace frame
