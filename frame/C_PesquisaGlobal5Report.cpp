#include "C_PesquisaGlobal5Report.h"

#include <algorithm>

#include "C_Global_Form5.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"
#include "vcl/Dialogs.h"

namespace frame {

namespace {

const char* const kSel = "SEL";
// A selected row: white on dark blue.
constexpr vcl::TColor kAzulSelecao = 0x6A240A;

}  // namespace

TColunasPesquisa CalculaColunas(const std::vector<std::string>& campos, bool multipla,
                                const std::string& nomeCampoAtivo, int resultField) {
  const int n = static_cast<int>(campos.size());
  const int maximo = multipla ? kColunaAtivo : kColunaAtivo - 1;
  if (n > maximo)
    throw rtl::Exception("A pesquisa tem " + std::to_string(n) + " colunas; a grade mostra " +
                         std::to_string(maximo) + ".");
  TColunasPesquisa c;
  if (multipla) {
    if (n == 0 || rtl::UpperCase(campos[0]) != kSel)
      throw rtl::Exception("A seleção múltipla precisa da coluna SEL em primeiro lugar.");
    c.CampoSel = 0;
  }
  // Without a name given, a field ATIVO of the statement is the flag; any other text is not.
  const std::string ativo = nomeCampoAtivo.empty() ? "ATIVO" : rtl::UpperCase(nomeCampoAtivo);
  for (int i = 0; i < n; ++i)
    if (rtl::UpperCase(campos[i]) == ativo) c.CampoAtivo = i;
  if (c.CampoAtivo < 0 && !nomeCampoAtivo.empty())
    throw rtl::Exception("A coluna de situação \"" + nomeCampoAtivo +
                         "\" não faz parte da pesquisa.");
  if (c.CampoAtivo == c.CampoSel && c.CampoSel >= 0)
    throw rtl::Exception("A coluna SEL não pode ser a de situação.");

  c.Campo.assign(kColunasDaGrade, -1);
  c.Visivel.assign(kColunasDaGrade, false);
  for (int col = 0; col < kColunaAtivo; ++col) {
    const int campo = multipla ? col : col - 1;
    if (campo < 0 || campo >= n) continue;
    c.Campo[col] = campo;
    c.Visivel[col] = campo != c.CampoAtivo;
  }
  c.Campo[kColunaAtivo] = c.CampoAtivo;

  int nomes = 0;  // the names of the search box with SEL still counted
  for (int i = 0; i < n; ++i) {
    if (i == c.CampoAtivo) continue;
    ++nomes;
    if (i != c.CampoSel) c.Pesquisaveis.push_back(campos[i]);
  }
  c.Estica = nomes <= 3;

  c.CampoResultado = multipla ? resultField : resultField - 1;
  if (c.CampoResultado < 0 || c.CampoResultado >= n || c.CampoResultado == c.CampoSel)
    throw rtl::Exception("A pesquisa não tem a coluna " + std::to_string(resultField) +
                         " a devolver.");
  return c;
}

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(rtl::TComponent* AOwner) : vcl::TForm(AOwner) {
  SetName("F_PesquisaGlobal5Report");
  SetCaption("Pesquisa ");
  SetClientWidth(526);
  SetClientHeight(380);
  SetPosition(vcl::poScreenCenter);

  CriaControlesPesquisa5(this);
  Query->SetCachedUpdates(true);
  // The ticks live in the cache and are never written: the update object holds no statement.
  UPD_Query = vcl::Make<bde::TUpdateSQL>(this, "UPD_Query");
  Query->SetUpdateObject(UPD_Query);

  pnlAtivo = vcl::Make<vcl::TPanel>(this, Panel1, "pnlAtivo")
                 .Bounds(330, 30, 190, 24)
                 .Set(&vcl::TPanel::SetBevelOuter, vcl::bvNone);
  chkAtivos = vcl::Make<vcl::TCheckBox>(this, pnlAtivo, "chkAtivos")
                  .Caption("Ativos")
                  .Bounds(4, 4, 80, 17)
                  .TabStop(true);
  chkAtivos->SetChecked(true);
  vcl::Bind(chkAtivos->OnClick, this, &TF_PesquisaGlobal5Report::chkAtivosClick);
  chkInativos = vcl::Make<vcl::TCheckBox>(this, pnlAtivo, "chkInativos")
                    .Caption("Inativos")
                    .Bounds(90, 4, 80, 17)
                    .TabStop(true);
  vcl::Bind(chkInativos->OnClick, this, &TF_PesquisaGlobal5Report::chkInativosClick);

  pnlMultiplasSelecao = vcl::Make<vcl::TPanel>(this, this, "pnlMultiplasSelecao")
                            .Align(vcl::alBottom)
                            .Height(30)
                            .Set(&vcl::TPanel::SetBevelOuter, vcl::bvNone);
  auto marca = [this](const char* name, vcl::TButtonRole role, const char* caption, int left,
                      void (TF_PesquisaGlobal5Report::*handler)(rtl::TObject*)) {
    auto b = vcl::Make<vcl::TSpeedButton>(this, pnlMultiplasSelecao, name)
                 .Caption(caption)
                 .Hint(caption)
                 .Set(&vcl::TSpeedButton::SetRole, role)
                 .Bounds(left, 3, 120, 24);
    vcl::Bind(b->OnClick, this, handler);
    return b.Get();
  };
  b_SelecionarTodos = marca("b_SelecionarTodos", vcl::TButtonRole::CheckAll, "Selecionar Todos", 8,
                            &TF_PesquisaGlobal5Report::b_SelecionarTodosClick);
  b_DesmarcarTodos = marca("b_DesmarcarTodos", vcl::TButtonRole::UncheckAll, "Desmarcar Todos", 132,
                           &TF_PesquisaGlobal5Report::b_DesmarcarTodosClick);
  b_InverterSelecao = marca("b_InverterSelecao", vcl::TButtonRole::Invert, "Inverter Seleção", 256,
                            &TF_PesquisaGlobal5Report::b_InverterSelecaoClick);

  cxGrid1 = vcl::Make<vcl::TcxGrid>(this, this, "cxGrid1").Align(vcl::alClient).TabStop(true);
  cxGrid1DBTableView1 = vcl::Make<vcl::TcxGridDBTableView>(this, "cxGrid1DBTableView1");
  cxGrid1DBTableView1->SetDataSource(DataSource1);
  cxGrid1DBTableView1->OptionsView.GroupByBox = false;
  cxGrid1DBTableView1->OptionsData.Inserting = false;
  cxGrid1DBTableView1->OptionsData.Deleting = false;
  for (int c = 0; c < kColunasDaGrade; ++c) {
    vcl::TcxGridDBColumn* col = cxGrid1DBTableView1->CreateColumn();
    col->SetHeaderAlignmentHorz(bde::taCenter);
    col->SetEditing(c == 0);
    Colunas.push_back(col);
  }
  grdColunSelecionado = Colunas.front();
  auto& tick = grdColunSelecionado->SetProperties<vcl::TcxCheckBoxProperties>();
  tick.ValueChecked = "1";
  tick.ValueUnchecked = "0";
  grdColunSelecionado->SetWidth(41);
  Colunas[1]->SetMinWidth(50);
  grdAtivo = Colunas.back();
  grdAtivo->SetVisible(false);
  cxGrid1->AddLevel()->SetGridView(cxGrid1DBTableView1);
  cxGrid1->SetPopupMenu(PopupMenu1);
  cxGrid1DBTableView1->OnDblClick =
      vcl::Handler(this, &TF_PesquisaGlobal5Report::cxGrid1DBTableView1DblClick);
  cxGrid1DBTableView1->OnCustomDrawCell = [this](vcl::TcxGridDBTableView* v, vcl::TcxViewInfo& i,
                                                 bool& done) {
    cxGrid1DBTableView1CustomDrawCell(v, i, done);
  };

  vcl::Bind(OnCreate, this, &TF_PesquisaGlobal5Report::FormCreate);
  vcl::Bind(OnShow, this, &TF_PesquisaGlobal5Report::FormShow);
  OnCloseQuery = [this](rtl::TObject* s, bool& can) { FormCloseQuery(s, can); };
}

void TF_PesquisaGlobal5Report::FormCreate(rtl::TObject*) {
  LimpaParametros();
}

void TF_PesquisaGlobal5Report::LimpaParametros() {
  parametrosPesquisa = TParametrosPesquisa{};
}

void TF_PesquisaGlobal5Report::AbreConsulta() {
  Query->Close();
  rtl::TStringList& sql = Query->SQL();
  sql.BeginUpdate();
  sql.Clear();
  sql.Add("SELECT T.*  FROM (");
  sql.Add(parametrosPesquisa.Sql);
  sql.Add(") T ");
  sql.Add(kClausulaWhere);
  sql.Add(kClausulaOrderBy);
  sql.EndUpdate();
}

std::unique_ptr<rtl::TStringList> TF_PesquisaGlobal5Report::Open() {
  const TFechaAoFim fecha(*Query);
  try {
    const bool multipla = parametrosPesquisa.utilizaMultiplasSelecao;
    pnlMultiplasSelecao->SetVisible(multipla);
    AbreConsulta();
    Query->Open();
    const std::vector<std::string> campos = NomesDosCampos(*Query);
    colunas_ = CalculaColunas(campos, multipla, parametrosPesquisa.nomeCampoAtivo,
                              parametrosPesquisa.ResultField);
    pnlAtivo->SetVisible(colunas_.CampoAtivo >= 0);
    campoAtivo_ =
        colunas_.CampoAtivo >= 0 ? campos[static_cast<std::size_t>(colunas_.CampoAtivo)] : "";
    for (int c = 0; c < kColunasDaGrade; ++c) {
      const int campo = colunas_.Campo[static_cast<std::size_t>(c)];
      Colunas[c]->SetFieldName(campo >= 0 ? campos[static_cast<std::size_t>(campo)] : "");
      // The tick's title is blank; an empty caption would show the field's name.
      Colunas[c]->SetCaption(c == 0      ? " "
                             : campo < 0 ? ""
                                         : campos[static_cast<std::size_t>(campo)]);
      Colunas[c]->SetVisible(colunas_.Visivel[static_cast<std::size_t>(c)]);
    }
    B_Localiza->SetVisible(true);
    Panel1->SetVisible(true);
    Localizar1->SetEnabled(true);
    ComboBox1->Items().Clear();
    for (const std::string& n : colunas_.Pesquisaveis) ComboBox1->Items().Add(n);
    cxGrid1DBTableView1->OptionsView.ColumnAutoWidth = colunas_.Estica;
    cxGrid1DBTableView1->Changed();
    if (!colunas_.Estica) cxGrid1DBTableView1->ApplyBestFit();
    const TParametrosPesquisa& p = parametrosPesquisa;
    ComboBox1->SetItemIndex(p.DefaultField >= 1 && p.DefaultField <= ComboBox1->Items().Count()
                                ? p.DefaultField - 1
                                : -1);
    ComboBox2->SetItemIndex(p.DefaultOperator >= 1 && p.DefaultOperator <= 9 ? p.DefaultOperator - 1
                                                                             : -1);
    SetTag(1);
    std::unique_ptr<rtl::TStringList> lista;
    if (ShowModal() == vcl::mrOk) lista = Resultado();
    LimpaParametros();
    return lista;
  } catch (const rtl::EAbort&) {
    LimpaParametros();
  } catch (const std::exception& e) {
    // A failure must not look like a cancel: the error window tells it.
    LimpaParametros();
    vcl::Application().HandleException(this, e);
  }
  return nullptr;
}

std::unique_ptr<rtl::TStringList> TF_PesquisaGlobal5Report::Resultado() {
  auto lista = std::make_unique<rtl::TStringList>();
  if (!Query->Active() || Query->IsEmpty()) return lista;
  bde::TField* resultado = Query->Fields(colunas_.CampoResultado);
  if (!parametrosPesquisa.utilizaMultiplasSelecao || Query->RecordCount() == 1) {
    lista->Add(resultado->Value().ToString());
    return lista;
  }
  bde::TField* sel = Query->Fields(colunas_.CampoSel);
  Query->DisableControls();
  const bde::TBookmark atual = Query->GetBookmark();
  for (Query->First(); !Query->Eof(); Query->Next())
    if (!sel->IsNull() && sel->AsFloat() == 1.0) lista->Add(resultado->Value().ToString());
  Query->GotoBookmark(atual);
  Query->EnableControls();
  return lista;
}

TPredicado TF_PesquisaGlobal5Report::Predicado(const std::string& operador,
                                               const std::string& valor) const {
  return MontaPredicado(operador, valor);
}

TCaixa TF_PesquisaGlobal5Report::Caixa() const {
  return CaixaEscolhida(*RadioMinuscula, *RadioIdentico);
}

void TF_PesquisaGlobal5Report::FormShow(rtl::TObject*) {
  if (Tag() == 1 && Word_Search->CanFocus()) {
    Word_Search->SetFocus();
    Word_Search->SelectAll();
  } else if (cxGrid1->CanFocus()) {
    cxGrid1->SetFocus();
  }
  // The boxes start as designed without searching twice; then one search.
  reiniciando_ = true;
  chkInativos->SetChecked(false);
  chkAtivos->SetChecked(true);
  reiniciando_ = false;
  // A search that fails reaches the error window; the dialog opens all the same.
  try {
    B_LocalizaClick(this);
  } catch (const rtl::EAbort&) {
  } catch (const std::exception& e) {
    vcl::Application().HandleException(this, e);
  }
}

void TF_PesquisaGlobal5Report::FormCloseQuery(rtl::TObject*, bool&) {
  if (ModalResult() != vcl::mrOk) LimpaParametros();
}

void TF_PesquisaGlobal5Report::B_LocalizaClick(rtl::TObject*) {
  const bool situacao = colunas_.CampoAtivo >= 0;
  if (situacao && !chkAtivos->Checked() && !chkInativos->Checked()) {
    vcl::MessageDlg("Informe uma das situações, \"Ativo\" ou \"Inativo\" !", vcl::mtInformation,
                    vcl::mbOK);
    return;
  }
  {
    TCursorEspera espera;
    AbreConsulta();
    const TFiltroPesquisa f = MontaFiltro(colunas_.Pesquisaveis, ComboBox1->Text(),
                                          ComboBox2->Text(), Word_Search->Text(), Caixa());
    SubstituiFiltro(Query->SQL(), f.Linha);
    if (situacao) {
      // No ordering line follows the marker here, so this line continues the WHERE line.
      const std::string ativo = NomeEntreAspas(campoAtivo_);
      const bool so1 = chkAtivos->Checked() && !chkInativos->Checked();
      const bool so0 = chkInativos->Checked() && !chkAtivos->Checked();
      Query->SQL().Add(so1 ? " AND " + ativo + " = 1" : so0 ? " AND " + ativo + " = 0" : "");
    }
    Query->ParamByName(kParametroPesquisa)->SetAsString(f.Valor);
    Query->Open();
  }
  if (Query->IsEmpty()) return;
  if (Query->RecordCount() == 1) {
    B_OK->Click();
    return;
  }
  Query->First();
}

void TF_PesquisaGlobal5Report::Marca(int valor) {
  if (!Query->Active()) Query->Open();
  if (Query->IsEmpty() || colunas_.CampoSel < 0) return;
  bde::TField* sel = Query->Fields(colunas_.CampoSel);
  const bde::TBookmark atual = Query->GetBookmark();
  // One repaint at the end, not one per row: disabled controls still follow each row's edit
  // state, so the grid lets go of the rows for the walk.
  Query->DisableControls();
  DataSource1->SetDataSet(nullptr);
  struct Devolve {
    TF_PesquisaGlobal5Report& f;
    ~Devolve() {
      f.DataSource1->SetDataSet(f.Query);
      f.Query->EnableControls();
    }
  } devolve{*this};
  for (Query->First(); !Query->Eof(); Query->Next()) {
    Query->Edit();
    const int agora = !sel->IsNull() && sel->AsFloat() == 1.0 ? 1 : 0;
    sel->SetValue(rtl::Variant(valor < 0 ? 1 - agora : valor));
    Query->Post();
  }
  Query->GotoBookmark(atual);
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick(rtl::TObject*) {
  Marca(1);
}

void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick(rtl::TObject*) {
  Marca(0);
}

void TF_PesquisaGlobal5Report::b_InverterSelecaoClick(rtl::TObject*) {
  Marca(-1);
}

void TF_PesquisaGlobal5Report::cxGrid1DBTableView1DblClick(rtl::TObject*) {
  if (!Query->Active() || Query->IsEmpty()) return;
  if (parametrosPesquisa.utilizaMultiplasSelecao && colunas_.CampoSel >= 0) {
    Query->Edit();
    Query->Fields(colunas_.CampoSel)->SetValue(rtl::Variant(1));
    Query->Post();
  }
  B_OK->Click();
}

void TF_PesquisaGlobal5Report::cxGrid1DBTableView1CustomDrawCell(vcl::TcxGridDBTableView* Sender,
                                                                 vcl::TcxViewInfo& AViewInfo,
                                                                 bool&) {
  if (AViewInfo.Selected) {
    AViewInfo.Color = kAzulSelecao;
    AViewInfo.FontColor = vcl::clWhite;
    return;
  }
  AViewInfo.FontColor = vcl::clBlack;
  if (pnlAtivo->Visible() && colunas_.CampoAtivo >= 0 &&
      Sender->Values(AViewInfo.RecordIndex, kColunaAtivo) != "1")
    AViewInfo.FontColor = vcl::clRed;
}

void TF_PesquisaGlobal5Report::Word_SearchChange(rtl::TObject*) {
  B_Localiza->SetEnabled(!Word_Search->Text().empty());
}

void TF_PesquisaGlobal5Report::chkAtivosClick(rtl::TObject*) {
  if (!reiniciando_) B_LocalizaClick(this);
}

void TF_PesquisaGlobal5Report::chkInativosClick(rtl::TObject*) {
  if (!reiniciando_) B_LocalizaClick(this);
}

void TF_PesquisaGlobal5Report::B_OKClick(rtl::TObject*) {
  SetModalResult(vcl::mrOk);
}

void TF_PesquisaGlobal5Report::B_CancelaClick(rtl::TObject*) {
  SetModalResult(vcl::mrCancel);
}

void TF_PesquisaGlobal5Report::Localizar1Click(rtl::TObject*) {
  B_Localiza->Click();
}

void TF_PesquisaGlobal5Report::OK1Click(rtl::TObject*) {
  B_OK->Click();
}

void TF_PesquisaGlobal5Report::Cancela1Click(rtl::TObject*) {
  B_Cancela->Click();
}

void TF_PesquisaGlobal5Report::Localizar2Click(rtl::TObject*) {
  B_Localiza->Click();
  if (ModalResult() == vcl::mrNone && cxGrid1->CanFocus()) cxGrid1->SetFocus();
}

}  // namespace frame
