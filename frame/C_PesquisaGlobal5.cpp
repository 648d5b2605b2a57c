#include "C_PesquisaGlobal5.h"

#include <algorithm>

#include "C_Global_Form5.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"

namespace frame {

bool IsRowIdName(const std::string& name) {
  return rtl::UpperCase(name) == "ROWID";
}

TF_PesquisaGlobal5::TF_PesquisaGlobal5(rtl::TComponent* AOwner) : vcl::TForm(AOwner) {
  SetName("F_PesquisaGlobal5");
  SetCaption("Pesquisa ");
  SetClientWidth(540);
  SetClientHeight(438);
  SetPosition(vcl::poScreenCenter);

  CriaControlesPesquisa5(this);
  vcl::Bind(Query->AfterOpen, this, &TF_PesquisaGlobal5::QueryAfterOpen);

  DBGrid1 = CriaGradePesquisa(this, DataSource1, PopupMenu1);
  vcl::Bind(DBGrid1->OnDblClick, this, &TF_PesquisaGlobal5::DBGrid1DblClick);
  vcl::Bind(DBGrid1->OnTitleClick, this, &TF_PesquisaGlobal5::DBGrid1TitleClick);

  vcl::Bind(OnShow, this, &TF_PesquisaGlobal5::FormShow);
}

rtl::Variant TF_PesquisaGlobal5::Open(const std::string& SQL, int ResultField, int DefaultField,
                                      int DefaultOperator, pgStyle Style,
                                      const std::string& OrderField) {
  Query->Close();
  rtl::TStringList& sql = Query->SQL();
  sql.BeginUpdate();
  sql.Clear();
  sql.Add("SELECT * FROM (");
  sql.Add(SQL);
  sql.Add(")");
  sql.Add(kClausulaWhere);
  sql.Add(kClausulaOrderBy);
  if (!rtl::Trim(OrderField).empty()) sql.Add("ORDER BY " + NomeEntreAspas(rtl::Trim(OrderField)));
  sql.EndUpdate();
  const TFechaAoFim fecha(*Query);
  fields_.clear();
  Query->Open();
  const std::vector<std::string> names = NomesDosCampos(*Query);

  if (Style == pgWordSearch) {
    B_Localiza->SetVisible(true);
    Panel1->SetVisible(true);
    Localizar1->SetEnabled(true);
    ComboBox1->Items().Clear();
    int rowId = -1;
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
      ComboBox1->Items().Add(names[i]);
      if (IsRowIdName(names[i])) rowId = i;
    }
    const int count = ComboBox1->Items().Count();
    int selected = DefaultField >= 1 && DefaultField <= count ? DefaultField - 1 : -1;
    if (rowId >= 0) {
      ComboBox1->Items().Delete(rowId);
      if (selected == rowId)
        selected = -1;
      else if (selected > rowId)
        --selected;
    }
    ComboBox1->SetItemIndex(selected);
    ComboBox2->SetItemIndex(DefaultOperator >= 1 && DefaultOperator <= ComboBox2->Items().Count()
                                ? DefaultOperator - 1
                                : -1);
    SetTag(1);
  } else {
    B_Localiza->SetVisible(false);
    Panel1->SetVisible(false);
    Localizar1->SetEnabled(false);
    SetTag(0);
  }
  for (const std::string& n : names)
    if (!IsRowIdName(n)) fields_.push_back(n);

  if (ShowModal() != vcl::mrOk) return rtl::Variant::Null();
  // A failed search leaves the list closed: nothing to pick from.
  return ValorEscolhido(*Query, ResultField);
}

TPredicado TF_PesquisaGlobal5::Predicado(const std::string& operador,
                                         const std::string& valor) const {
  return MontaPredicado(operador, valor);
}

TCaixa TF_PesquisaGlobal5::Caixa() const {
  return CaixaEscolhida(*RadioMinuscula, *RadioIdentico);
}

void TF_PesquisaGlobal5::FormShow(rtl::TObject*) {
  if (Tag() == 1 && Word_Search->CanFocus()) {
    Word_Search->SetFocus();
    Word_Search->SelectAll();  // typing replaces the word of the previous call
  } else if (DBGrid1->CanFocus()) {
    DBGrid1->SetFocus();
  }
}

void TF_PesquisaGlobal5::QueryAfterOpen(bde::TDataSet* DataSet) {
  // A caller may list ROWID to get it back as the result without showing it.
  for (int i = 0; i < DataSet->FieldCount(); ++i)
    if (IsRowIdName(DataSet->Fields(i)->FieldName())) DataSet->Fields(i)->SetVisible(false);
  for (int i = 0; i < DBGrid1->Columns().Count(); ++i)
    if (IsRowIdName(DBGrid1->Columns().Items(i)->FieldName()))
      DBGrid1->Columns().Items(i)->SetVisible(false);
}

void TF_PesquisaGlobal5::B_LocalizaClick(rtl::TObject*) {
  {
    TCursorEspera wait;
    const TFiltroPesquisa f =
        MontaFiltro(fields_, ComboBox1->Text(), ComboBox2->Text(), Word_Search->Text(), Caixa());
    SubstituiFiltro(Query->SQL(), f.Linha);
    Query->ParamByName(kParametroPesquisa)->SetAsString(f.Valor);
    Query->Open();
  }
  if (Query->IsEmpty()) return;
  Query->First();
  Query->Next();
  if (!Query->Eof()) {
    // Several matches: the user picks among them, starting from the first.
    Query->First();
    rtl::Abort();
  }
  B_OK->Click();
}

void TF_PesquisaGlobal5::B_OKClick(rtl::TObject*) {
  SetModalResult(vcl::mrOk);
}

void TF_PesquisaGlobal5::B_CancelaClick(rtl::TObject*) {
  SetModalResult(vcl::mrCancel);
}

void TF_PesquisaGlobal5::Word_SearchChange(rtl::TObject*) {
  B_Localiza->SetEnabled(!Word_Search->Text().empty());
}

void TF_PesquisaGlobal5::DBGrid1DblClick(rtl::TObject*) {
  B_OK->Click();
}

void TF_PesquisaGlobal5::DBGrid1TitleClick(vcl::TColumn* Column) {
  OrdenaPeloTitulo(*Query, fields_, Column->FieldName());
}

void TF_PesquisaGlobal5::Localizar1Click(rtl::TObject*) {
  B_Localiza->Click();
}

void TF_PesquisaGlobal5::OK1Click(rtl::TObject*) {
  B_OK->Click();
}

void TF_PesquisaGlobal5::Cancela1Click(rtl::TObject*) {
  B_Cancela->Click();
}

void TF_PesquisaGlobal5::Localizar2Click(rtl::TObject*) {
  B_Localiza->Click();
  // A search that picked its one row has ended the dialog.
  if (ModalResult() == vcl::mrNone) DBGrid1->SetFocus();
}

}  // namespace frame
