#include "U_Empresa.h"

#include <memory>

#include "EmpresaSql.h"
#include "U_EmpresaDetalhe.h"
#include "U_RotinasGerais.h"
#include "db/Fields.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"

namespace company {

TF_Empresa* F_Empresa = nullptr;

namespace {

void AddLines(rtl::TStringList& to, const SqlLines& lines) {
  for (const auto& l : lines) to.Add(l);
}

struct Coluna {
  const char* campo;
  const char* titulo;
  int largura;  // 0: the grid's default
};
const Coluna kColunas[] = {
    {"CODIGO_EMPRESA", "Código", 46},
    {"RAZAO_SOCIAL", "Razão Social", 190},
    {"ENDERECO", "Endereço", 152},
    {"NUMERO", "Número", 80},
    {"BAIRRO", "Bairro", 95},
    {"CIDADE", "Cidade", 103},
    {"UF", "Uf", 23},
    {"CEP", "Cep", 58},
    {"FONE", "Fone", 85},
    {"FAX", "Fax", 0},
};

struct Formato {
  const char* campo;
  const char* formato;
};
// The company's passwords: stored as peers read them, never shown outside their own edits.
const char* const kSenhas[] = {"SENHA_AUTENTICACAO", "SENHA_FINANC", "SENHA_FATURAMENTO",
                               "SENHA_PDV", "SENHA_SINTEGRA"};

const Formato kFormatos[] = {
    {"CODIGO_NATUREZA_FATURA", "###0.000"},
    {"LIMITE_COMPRA_SIMPLES", "###,###,##0.00"},
    {"TAXA", "##0.00"},
    {"PERCENTUAL_ISS", "##0.00"},
    {"INDICE_PRECO_PRAZO", "##0.00"},
    {"METODO_AJUS_ALIQUOTA_PIS_A", "#,0.0000"},
    {"METODO_AJUS_ALIQUOTA_PIS_B", "#,0.0000"},
    {"METODO_AJUS_ALIQUOTA_PIS_C", "#,0.0000"},
    {"METODO_AJUS_ALIQUOTA_COFINS_A", "#,0.0000"},
    {"METODO_AJUS_ALIQUOTA_COFINS_B", "#,0.0000"},
    {"METODO_AJUS_ALIQUOTA_COFINS_C", "#,0.0000"},
    {"METODO_AJUST_ALIQ_PIS_AUT", "#,0.0000"},
    {"METODO_AJUST_ALIQ_COFINS_AUT", "#,0.0000"},
};

// An empty switch reads as off: every reader compares the switches with 1.
int Chave(const char* coluna) {
  rtl::Variant v = frame::BuscaConfiguracao(coluna);
  if (v.IsNullOrEmpty() || v.ToString().empty()) return 0;
  return static_cast<int>(v.ToInt());
}

}  // namespace

TF_Empresa::TF_Empresa(rtl::TComponent* AOwner) : frame::TF_EntryGrid2(AOwner) {
  SetName("F_Empresa");
  SetCaption("Empresa");
  SetClientWidth(900);
  SetClientHeight(420);

  Q_Empresa = vcl::Make<bde::TQuery>(this, "Q_Empresa");
  Q_Empresa->SetDatabaseName(frame::kDataBase);
  AddLines(Q_Empresa->SQL(), Q_EmpresaSQL());
  Q_Empresa->SetCachedUpdates(true);
  Upd_Empresa = vcl::Make<bde::TUpdateSQL>(this, "Upd_Empresa");
  AddLines(Upd_Empresa->ModifySQL(), Upd_EmpresaModifySQL());
  AddLines(Upd_Empresa->InsertSQL(), Upd_EmpresaInsertSQL());
  AddLines(Upd_Empresa->DeleteSQL(), Upd_EmpresaDeleteSQL());
  Q_Empresa->SetUpdateObject(Upd_Empresa);
  vcl::Bind(Q_Empresa->AfterOpen, this, &TF_Empresa::Q_EmpresaAfterOpen);

  DS_Empresa = vcl::Make<bde::TDataSource>(this, "DS_Empresa");
  DS_Empresa->SetDataSet(Q_Empresa);

  Q_ValidaConta = vcl::Make<bde::TQuery>(this, "Q_ValidaConta");
  Q_ValidaConta->SetDatabaseName(frame::kDataBase);
  AddLines(Q_ValidaConta->SQL(), Q_ValidaContaSQL());

  DBGrid1 = vcl::Make<vcl::TDBGrid>(this, this, "DBGrid1")
                .Align(vcl::alClient)
                .Source(DS_Empresa)
                .ReadOnly(true)
                .Popup(PopupMenu1);
  for (const auto& c : kColunas) {
    vcl::TColumn* col = DBGrid1->Columns().Add();
    col->SetFieldName(c.campo);
    col->Title().SetCaption(c.titulo);
    col->Title().SetAlignment(bde::taCenter);
    if (c.largura) col->SetWidth(c.largura);
  }
  vcl::Bind(DBGrid1->OnDblClick, this, &TF_Empresa::DBGrid1DblClick);
  DBGrid1->OnTitleClick = &TF_EntryGrid2::OnCliqueTitulo;

  vcl::Bind(B_Novo->OnClick, this, &TF_Empresa::B_NovoClick);
  vcl::Bind(B_Altera->OnClick, this, &TF_Empresa::B_AlteraClick);
  vcl::Bind(B_Exclui->OnClick, this, &TF_Empresa::B_ExcluiClick);
  vcl::Bind(B_Print->OnClick, this, &TF_Empresa::B_PrintClick);
  B_Print->SetEnabled(true);
  N3->SetVisible(false);
  Permisses1->SetVisible(false);

  vcl::Bind(OnCreate, this, &TF_Empresa::FormCreate);
  vcl::Bind(OnShow, this, &TF_Empresa::FormShow);
  vcl::Bind(OnDestroy, this, &TF_Empresa::FormDestroy);
}

TF_Empresa::~TF_Empresa() {
  // OnDestroy reaches this screen's own members: run it before they go.
  BeforeDestruction();
  if (F_Empresa == this) F_Empresa = nullptr;
}

void TF_Empresa::FormCreate(rtl::TObject* Sender) {
  TF_EntryGrid2::FormCreate(Sender);
  MainTable = Q_Empresa;
  // The detail screen binds to F_Empresa.DS_Empresa while it is built, before the application's
  // form creation hands this screen back.
  F_Empresa = this;
  vcl::Application().CreateForm<TF_EmpresaDetalhe>(&F_EmpresaDetalhe);
}

void TF_Empresa::FormShow(rtl::TObject* Sender) {
  TF_EntryGrid2::FormShow(Sender);
  plano_contas_unificado = Chave("plano_contas_unificado");
  utiliza_fundersul = Chave("utiliza_fundersul");
}

void TF_Empresa::FormDestroy(rtl::TObject* Sender) {
  TF_EntryGrid2::FormDestroy(Sender);
  if (F_EmpresaDetalhe) {
    F_EmpresaDetalhe->Release();
    F_EmpresaDetalhe = nullptr;
  }
}

void TF_Empresa::DBGrid1DblClick(rtl::TObject*) {
  // Exactly the button's click, so "&Visualiza" under NO_UPDATE is never bypassed.
  B_Altera->Click();
}

void TF_Empresa::B_NovoClick(rtl::TObject*) {
  F_EmpresaDetalhe->NovoRegistro(MainTable);
}

void TF_Empresa::B_AlteraClick(rtl::TObject* Sender) {
  TF_EntryGrid2::B_AlteraClick(Sender);
  F_EmpresaDetalhe->AlteraRegistro(MainTable);
}

void TF_Empresa::B_ExcluiClick(rtl::TObject* Sender) {
  TF_EntryGrid2::B_ExcluiClick(Sender);
  F_EmpresaDetalhe->ExcluiRegistro(MainTable);
}

void TF_Empresa::B_PrintClick(rtl::TObject* Sender) {
  Grid = DBGrid1;
  TF_EntryGrid2::B_PrintClick(Sender);
}

void TF_Empresa::Q_EmpresaAfterOpen(bde::TDataSet* DataSet) {
  for (const auto& f : kFormatos)
    if (auto* n = dynamic_cast<bde::TNumericField*>(DataSet->FieldByName(f.campo)))
      n->SetDisplayFormat(f.formato);
  DataSet->FieldByName("CEP")->SetEditMask("00000\\-000;1;_");
  for (const char* senha : kSenhas) DataSet->FieldByName(senha)->SetSecret(true);
}

bool TF_Empresa::contaContabilAtiva(double conta) {
  auto q = frame::NovaQuery(
      {"SELECT Ativa FROM VORNA_FIS.Conta_Contabil", " WHERE (codigo_empresa = :empresa",
       "    OR codigo_empresa IN (SELECT codigo_empresa FROM vorna_fis.filial",
       "                           WHERE codigo_empresa_filial = :empresa))", "   AND Ativa = 1",
       "   AND conta = :conta",
       "   AND vorna_fis.pkg_conta_contabil.possui_filhos(codigo_conta_contabil) = 0"});
  q->ParamByName("conta")->SetAsFloat(conta);
  // Both places named empresa take the one value.
  q->ParamByName("empresa")->SetAsFloat(Q_Empresa->FieldByName("CODIGO_EMPRESA")->AsFloat());
  q->Open();
  return !q->IsEmpty() && q->FieldByName("Ativa")->AsInteger() == 1;
}

}  // namespace company
