#include "C_PesquisaGlobal2.h"

#include <algorithm>

#include "C_Global_Form5.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"

namespace frame {

namespace {

const char* const kOperadores[] = {"Contendo", "Iniciado", "Finalizado", "=", "<",
                                   "<=",       ">",        ">=",         "<>"};

}  // namespace

TPredicado MontaPredicado(const std::string& operador, const std::string& valor) {
  const std::string word = rtl::Trim(valor);
  const std::string param = std::string(":") + kParametroPesquisa;
  // The wildcards a user types keep their meaning: the word goes into the pattern as it is.
  if (operador == "Contendo") return {"LIKE " + param, "%" + word + "%"};
  if (operador == "Iniciado") return {"LIKE " + param, word + "%"};
  if (operador == "Finalizado") return {"LIKE " + param, "%" + word};
  for (const char* op : {"=", "<", "<=", ">", ">=", "<>"})
    if (operador == op) return {operador + " " + param, word};
  throw rtl::Exception("Escolha um operador de pesquisa da lista (\"" + operador +
                       "\" não é um deles).");
}

TFiltroPesquisa MontaFiltro(const std::vector<std::string>& fields, const std::string& column,
                            const std::string& operador, const std::string& word, TCaixa caixa) {
  // The name goes into the SQL text, so it must be one the query itself gave.
  if (std::find(fields.begin(), fields.end(), column) == fields.end()) {
    if (column.empty()) throw rtl::Exception("Escolha a coluna em que pesquisar.");
    throw rtl::Exception("A coluna \"" + column + "\" não faz parte desta pesquisa.");
  }
  const std::string name = NomeEntreAspas(column);
  std::string expr = name;
  std::string valor = word;
  if (caixa == TCaixa::Maiuscula) {
    expr = "UPPER(" + name + ")";
    valor = rtl::UpperCase(word);
  } else if (caixa == TCaixa::Minuscula) {
    expr = "LOWER(" + name + ")";
    valor = rtl::LowerCase(word);
  }
  TPredicado p = MontaPredicado(operador, valor);
  return {"WHERE " + expr + " " + p.Comparacao, p.Valor};
}

void OrdenaPeloTitulo(bde::TQuery& query, const std::vector<std::string>& fields,
                      const std::string& name) {
  TCursorEspera wait;
  if (std::find(fields.begin(), fields.end(), name) == fields.end())
    throw rtl::Exception("A coluna \"" + name + "\" não faz parte desta pesquisa.");
  SubstituiOrdem(query.SQL(), name);
  query.Open();
}

rtl::Variant ValorEscolhido(const bde::TQuery& query, int resultField) {
  if (!query.Active() || query.IsEmpty()) return rtl::Variant::Null();
  if (resultField < 1 || resultField > query.FieldCount())
    throw rtl::Exception("A pesquisa não tem a coluna " + std::to_string(resultField) +
                         " a devolver.");
  return query.Fields(resultField - 1)->Value();
}

TCaixa CaixaEscolhida(const vcl::TRadioButton& minuscula, const vcl::TRadioButton& identico) {
  if (minuscula.Checked()) return TCaixa::Minuscula;
  if (identico.Checked()) return TCaixa::Identico;
  return TCaixa::Maiuscula;
}

TFechaAoFim::~TFechaAoFim() {
  try {
    query_.Close();
  } catch (...) {  // a destructor lets nothing escape
  }
}

std::vector<std::string> NomesDosCampos(const bde::TDataSet& ds) {
  std::vector<std::string> names;
  for (int i = 0; i < ds.FieldCount(); ++i) names.push_back(ds.Fields(i)->FieldName());
  return names;
}

vcl::TPanel* CriaPainelPesquisa(vcl::TForm* form, vcl::TPopupMenu* menu) {
  auto panel = vcl::Make<vcl::TPanel>(form, form, "Panel1")
                   .Align(vcl::alTop)
                   .Height(58)
                   .Set(&vcl::TPanel::SetBevelOuter, vcl::bvNone);
  if (menu) panel.Popup(menu);
  return panel;
}

TOpcoesCaixa CriaOpcoesCaixa(vcl::TForm* form, vcl::TPanel* panel) {
  auto radio = [&](const char* name, const char* caption, int left) -> vcl::TRadioButton* {
    return vcl::Make<vcl::TRadioButton>(form, panel, name)
        .Caption(caption)
        .Bounds(left, 34, 100, 17)
        .TabStop(true);
  };
  TOpcoesCaixa o{radio("RadioMaiuscula", "&Maiúsculas", 8),
                 radio("RadioMinuscula", "Mi&núsculas", 112),
                 radio("RadioIdentico", "&Idêntico", 216)};
  o.Maiuscula->SetChecked(true);
  return o;
}

vcl::TDBGrid* CriaGradePesquisa(vcl::TForm* form, bde::TDataSource* source, vcl::TPopupMenu* menu) {
  return vcl::Make<vcl::TDBGrid>(form, form, "DBGrid1")
      .Align(vcl::alClient)
      .TabStop(true)
      .Source(source)
      .ReadOnly(true)
      .Set(&vcl::TDBGrid::SetOptions,
           vcl::dgTitles | vcl::dgIndicator | vcl::dgColLines | vcl::dgRowLines)
      .Popup(menu)
      .With([](vcl::TDBGrid& g) { g.TitleFont().SetStyle(vcl::fsBold); });
}

TF_PesquisaGlobal2::TF_PesquisaGlobal2(rtl::TComponent* AOwner) : vcl::TForm(AOwner) {
  SetName("F_PesquisaGlobal2");
  SetCaption("Pesquisa ");
  SetClientWidth(705);
  SetClientHeight(440);
  SetPosition(vcl::poScreenCenter);

  CriaTopoPesquisa2(this);

  ComboBox1 = vcl::Make<vcl::TComboBox>(this, Panel1, "ComboBox1")
                  .Set(&vcl::TComboBox::SetStyle, vcl::csDropDownList)
                  .Bounds(8, 6, 170, 21)
                  .TabStop(true);
  ComboBox2 = vcl::Make<vcl::TComboBox>(this, Panel1, "ComboBox2")
                  .Set(&vcl::TComboBox::SetStyle, vcl::csDropDownList)
                  .FontStyle(vcl::fsBold)
                  .Bounds(184, 6, 110, 21)
                  .TabStop(true);
  for (const char* op : kOperadores) ComboBox2->Items().Add(op);
  Word_Search =
      vcl::Make<vcl::TEdit>(this, Panel1, "Word_Search").Bounds(300, 6, 300, 21).TabStop(true);
  vcl::Bind(Word_Search->OnKeyDown, this, &TF_PesquisaGlobal2::Word_SearchKeyDown);

  const TOpcoesCaixa caixa = CriaOpcoesCaixa(this, Panel1);
  RadioMaiuscula = caixa.Maiuscula;
  RadioMinuscula = caixa.Minuscula;
  RadioIdentico = caixa.Identico;

  B_Pesquisa = vcl::Make<vcl::TSpeedButton>(this, Panel1, "B_Pesquisa")
                   .Caption("&Pesquisar")
                   .Set(&vcl::TSpeedButton::SetRole, vcl::TButtonRole::Find)
                   .Bounds(608, 5, 88, 23);
  vcl::Bind(B_Pesquisa->OnClick, this, &TF_PesquisaGlobal2::B_PesquisaClick);

  CriaMenuPesquisa2(this);
  SetPopupMenu(PopupMenu1);

  DBGrid1 = CriaGradePesquisa(this, DataSource1, PopupMenu1);
  vcl::Bind(DBGrid1->OnDblClick, this, &TF_PesquisaGlobal2::DBGrid1DblClick);
  vcl::Bind(DBGrid1->OnKeyDown, this, &TF_PesquisaGlobal2::DBGrid1KeyDown);
  vcl::Bind(DBGrid1->OnTitleClick, this, &TF_PesquisaGlobal2::DBGrid1TitleClick);

  vcl::Bind(OnShow, this, &TF_PesquisaGlobal2::FormShow);
}

rtl::Variant TF_PesquisaGlobal2::Open(const std::string& SQL, int ResultField, int DefaultField,
                                      int DefaultOperator, pgStyle Style) {
  Query->Close();
  rtl::TStringList& sql = Query->SQL();
  sql.BeginUpdate();
  sql.Clear();
  sql.Add("SELECT * FROM (");
  sql.Add(SQL);
  sql.Add(")");
  sql.Add(kClausulaWhere);
  sql.Add(kClausulaOrderBy);
  sql.EndUpdate();
  const TFechaAoFim fecha(*Query);
  fields_.clear();
  Query->Open();
  fields_ = NomesDosCampos(*Query);

  const bool search = Style == pgWordSearch;
  B_Pesquisa->SetVisible(search);
  Panel1->SetVisible(search);
  Pesquisar1->SetEnabled(search);
  if (search) {
    ComboBox1->Items().Clear();
    for (const std::string& f : fields_) ComboBox1->Items().Add(f);
    ComboBox1->SetItemIndex(
        DefaultField >= 1 && DefaultField <= ComboBox1->Items().Count() ? DefaultField - 1 : -1);
    ComboBox2->SetItemIndex(DefaultOperator >= 1 && DefaultOperator <= ComboBox2->Items().Count()
                                ? DefaultOperator - 1
                                : -1);
  }

  if (ShowModal() != vcl::mrOk) return rtl::Variant::Null();
  // A failed search leaves the list closed: nothing to pick from.
  return ValorEscolhido(*Query, ResultField);
}

TPredicado TF_PesquisaGlobal2::Predicado(const std::string& operador,
                                         const std::string& valor) const {
  return MontaPredicado(operador, valor);
}

TCaixa TF_PesquisaGlobal2::Caixa() const {
  return CaixaEscolhida(*RadioMinuscula, *RadioIdentico);
}

void TF_PesquisaGlobal2::FormShow(rtl::TObject*) {
  if (Word_Search->CanFocus())
    Word_Search->SetFocus();
  else if (DBGrid1->CanFocus())
    DBGrid1->SetFocus();
}

void TF_PesquisaGlobal2::B_PesquisaClick(rtl::TObject*) {
  TCursorEspera wait;
  const TFiltroPesquisa f =
      MontaFiltro(fields_, ComboBox1->Text(), ComboBox2->Text(), Word_Search->Text(), Caixa());
  SubstituiFiltro(Query->SQL(), f.Linha);
  Query->ParamByName(kParametroPesquisa)->SetAsString(f.Valor);
  Query->Open();
}

void TF_PesquisaGlobal2::B_OKClick(rtl::TObject*) {
  SetModalResult(vcl::mrOk);
}

void TF_PesquisaGlobal2::B_CancelaClick(rtl::TObject*) {
  SetModalResult(vcl::mrCancel);
}

void TF_PesquisaGlobal2::DBGrid1DblClick(rtl::TObject*) {
  B_OK->Click();
}

void TF_PesquisaGlobal2::DBGrid1KeyDown(rtl::TObject*, vcl::Word& Key, vcl::TShiftState) {
  if (Key == vcl::VK_RETURN) B_OK->Click();
}

void TF_PesquisaGlobal2::Word_SearchKeyDown(rtl::TObject*, vcl::Word& Key, vcl::TShiftState) {
  if (Key == vcl::VK_RETURN) B_Pesquisa->Click();
}

void TF_PesquisaGlobal2::DBGrid1TitleClick(vcl::TColumn* Column) {
  OrdenaPeloTitulo(*Query, fields_, Column->FieldName());
}

void TF_PesquisaGlobal2::Pesquisar1Click(rtl::TObject*) {
  B_Pesquisa->Click();
}

void TF_PesquisaGlobal2::OK1Click(rtl::TObject*) {
  B_OK->Click();
}

void TF_PesquisaGlobal2::Cancela1Click(rtl::TObject*) {
  B_Cancela->Click();
}

void TF_PesquisaGlobal2::Localizar1Click(rtl::TObject*) {
  B_Pesquisa->Click();
  DBGrid1->SetFocus();
}

}  // namespace frame
