#include "U_Empresa.h"

#include <initializer_list>
#include <iterator>
#include <memory>
#include <string_view>

#include "EmpresaSql.h"
#include "SenhaCifrada.h"
#include "U_EmpresaDetalhe.h"
#include "U_RotinasGerais.h"
#include "db/Fields.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"
#include "vcl/Dialogs.h"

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

// A new company's defaults, in the order they are set.
struct Padrao {
  const char* coluna;
  const char* texto;  // nullptr: the number
  int numero;
};
const Padrao kPadroes[] = {
    {"UTILIZA_REPRESENTANTE", nullptr, 0},
    {"TIPO_PESSOA", "F", 0},
    {"LIMITE_COMPRA_SIMPLES", nullptr, 0},
    {"INDICE_PRECO_PRAZO", nullptr, 0},
    {"PERMITIR_DIRETA_ESTOQUE", nullptr, 0},
    {"PERCENTUAL_ISS", nullptr, 0},
    {"VISUALIZA_DADOS_PROSOFT", nullptr, 0},
    {"PARTICIPA_CREDITO_COBRANCA", nullptr, 1},
    {"TAXA", nullptr, 0},
    {"INSS", nullptr, 0},
    {"PIS", nullptr, 0},
    {"IRRF", nullptr, 0},
    {"UTILIZA_PROXY", nullptr, 1},
    {"UTILIZA_AUTENTICACAO_SERVIDOR", nullptr, 0},
    {"GRAVAR_SENHA_AUTENTICACAO", nullptr, 1},
    {"GRAVAR_SENHA_FINANC", nullptr, 1},
    {"INCIDE_IPI", nullptr, 0},
    {"INCIDE_ISS", nullptr, 0},
    {"DEDUZ_ICMS_PIS", nullptr, 0},
    {"DEDUZ_ICMS_COFINS", nullptr, 0},
    {"INCLUIR_FRETE_CIF_REG_SAIDA", nullptr, 0},
    {"GRAVAR_SENHA_FATURAMENTO", nullptr, 1},
    {"ALIQUOTA_FUNDERSUL", nullptr, 0},
    {"GERAR_TITULO_PAGAR_FUNDERSUL", nullptr, 0},
    {"POSSUI_CONEXAO_SEGURA_SSL", nullptr, 0},
    {"POSSUI_CONEXAO_SEGURA_TLS", nullptr, 0},
    {"GRAVAR_SENHA_PDV", nullptr, 0},
    {"INCIDENCIA_TRIB_PIS_COFINS", nullptr, 1},
    {"GERA_BLOCO_1010_EFD_FISCAL", nullptr, 1},
    {"EMPRESA_GRANDE_PORTE", nullptr, 0},
    {"GERA_BLOCO_1400", nullptr, 0},
    {"UTILIZA_METODO_AJUS_PRESUMIDO", nullptr, 0},
    {"METODO_AJUS_LANC_AUTOMATICO", nullptr, 0},
    {"PERIODICIDADE_REMESSA_SERASA", "M", 0},
    {"PUBLICACAO_CONCILIA_SERASA", nullptr, 2},
    {"DIAS_CONCILIA_SERASA", nullptr, 10},
    {"NATUREZA_OPERACAO_PEFIN", "NF", 0},
    {"DATA_VIGENCIA_BLOCO_K", nullptr, 0},
    {"GERAR_REGISTRO_C197", nullptr, 0},
    {"EXIGE_BENEFICIO_FISCAL_ICMS", nullptr, 0},
    {"GERAR_REGISTRO_D197", nullptr, 0},
    {"DEDUZ_FECP_BASE_PIS", nullptr, 0},
    {"DEDUZ_FECP_BASE_COFINS", nullptr, 0},
    {"GERAR_REGISTRO_1601", nullptr, 0},
    {"GERA_AJUSTE_DIFAL_E110", nullptr, 0},
    {"GERA_OUTROS_CRED_DIFAL_E110", nullptr, 0},
    {"OUTROS_CREDITOS_DIFAL", "D", 0},
    {"GERA_OUTROS_DEB_DIFAL_E110", nullptr, 0},
    {"GERA_EXTRA_APURACAO_DIFAL_E110", nullptr, 0},
    {"GERA_REGISTRO_E116_DIFAL", nullptr, 1},
    {"GERA_REGISTRO_C197_PCAT66", nullptr, 0},
    {"GERA_REGISTRO_D197_PCAT66", nullptr, 0},
    {"MOV_MANUAIS_1601", nullptr, 0},
    {"MOV_RECEBER_1601", nullptr, 0},
    {"MOV_CONTRA_PARTIDA_1601", nullptr, 0},
    {"MOV_EXTRATO_1601", nullptr, 0},
    {"TIPO_INSPECAO", "SIF", 0},
};

// The five financial accounts: the typed number, the stored id, and the two refusals.
struct ContaFinanceira {
  const char* numero;
  const char* id;
  const char* comFilhos;
  const char* inativa;
};
const ContaFinanceira kContasFinanceiras[] = {
    {"NUMERO_CONTA_MULTA", "CODIGO_MULTA",
     "A conta contábil multa (aba Parametros Financeiros) não é do último nível !",
     "ATENÇÃO: A conta contábil Multa (aba Parametros Financeiros) não está ativa. Por Favor, "
     "selecione outra."},
    {"NUMERO_CONTA_MORA", "CODIGO_MORA_DIARIA",
     "A conta contábil mora diária (aba Parametros Financeiros) não é do último nível !",
     "ATENÇÃO: A conta contábil Mora Diária (aba Parametros Financeiros) não está ativa. Por "
     "Favor, selecione outra."},
    {"NUMERO_CONTA_DESCONTO", "CODIGO_DESCONTO",
     "A conta contábil desconto (aba Parametros Financeiros) não é do último nível !",
     "ATENÇÃO: A conta contábil desconto (aba Parametros Financeiros) não está ativa. Por Favor, "
     "selecione outra."},
    {"NUMERO_CONTA_ABATIMENTO", "CODIGO_ABATIMENTO",
     "A conta contábil abatimento (aba Parametros Financeiros) não é do último nível !",
     "ATENÇÃO: A conta contábil abatimento (aba Parametros Financeiros) não está ativa. Por "
     "Favor, selecione outra."},
    {"NUMERO_CONTA_DESPESA", "CODIGO_DESPESA",
     "A conta contábil despesa (aba Parametros Financeiros) não é do último nível !",
     "ATENÇÃO: A conta contábil despesa (aba Parametros Financeiros) não está ativa. Por Favor, "
     "selecione outra."},
};

// The six tax accounts: the typed number, the stored id and the name in the refusal.
struct ContaImposto {
  const char* numero;
  const char* id;
  const char* nome;
};
const ContaImposto kContasImposto[] = {
    {"CONTA_INSS", "INSS", "INSS"}, {"CONTA_PIS", "PIS", "PIS"},
    {"CONTA_IRRF", "IRRF", "IRRF"}, {"CONTA_CONFINS", "CONFINS", "COFINS"},
    {"CONTA_ICMS", "ICMS", "ICMS"}, {"CONTA_FUNRURAL", "FUNRURAL", "FUNRURAL"},
};

// The presumed-credit rates that must be filled when the method is used.
struct Exigido {
  const char* coluna;
  const char* mensagem;
};
const Exigido kAliquotasPresumido[] = {
    {"METODO_AJUS_ALIQUOTA_PIS_A",
     "ATENÇÃO: É necessário informar a Alíquota PIS do Método A. Por favor verifique!"},
    {"METODO_AJUS_ALIQUOTA_COFINS_A",
     "ATENÇÃO: É necessário informar a Alíquota COFINS do Método A. Por favor verifique!"},
    {"METODO_AJUS_ALIQUOTA_PIS_B",
     "ATENÇÃO: É necessário informar a Alíquota PIS do Método B. Por favor verifique!"},
    {"METODO_AJUS_ALIQUOTA_COFINS_B",
     "ATENÇÃO: É necessário informar a Alíquota COFINS do Método B. Por favor verifique!"},
    {"METODO_AJUS_ALIQUOTA_PIS_C",
     "ATENÇÃO: É necessário informar a Alíquota PIS do Método C. Por favor verifique!"},
    {"METODO_AJUS_ALIQUOTA_COFINS_C",
     "ATENÇÃO: É necessário informar a Alíquota COFINS do Método C. Por favor verifique!"},
};

// The two enciphered mail passwords and the caption of their mail address.
struct SenhaCifrada {
  const char* coluna;
  const char* legenda;
};
const SenhaCifrada kSenhasCifradas[] = {{"SENHA_AUTENTICACAO", "E-Mail Setor Compras"},
                                        {"SENHA_FINANC", "E-Mail Setor Financeiro"}};

// The pages from the detail screen's outer page down to the one that holds a field.
const std::initializer_list<const char*> kAbasDados = {"TabSheet1"};
const std::initializer_list<const char*> kAbasDifal = {"TabSheet6", "tabFiscal", "TabSheet13",
                                                       "TbS_DiferencialAliquota"};
const std::initializer_list<const char*> kAbasCat66 = {"TabSheet6", "tabFiscal", "TabSheet13",
                                                       "TabS_PortariaCAT_66_2018"};

// A refusal of the save: the error box, then the detail screen on the field, then the silent
// abort that makes the post fail.
[[noreturn]] void Recusa(const std::string& mensagem, std::initializer_list<const char*> abas = {},
                         const char* campo = nullptr) {
  vcl::MessageDlg(mensagem, vcl::mtError, vcl::mbOK);
  if (F_EmpresaDetalhe && (abas.size() > 0 || campo)) F_EmpresaDetalhe->MostraCampo(abas, campo);
  rtl::Abort();
}

}  // namespace

// Every reader compares the switches with 1.
int ChaveConfiguracao(const char* coluna) {
  rtl::Variant v = frame::BuscaConfiguracao(coluna);
  if (v.IsNullOrEmpty() || v.ToString().empty()) return 0;
  return static_cast<int>(v.ToInt());
}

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
  vcl::Bind(Q_Empresa->AfterInsert, this, &TF_Empresa::Q_EmpresaAfterInsert);
  vcl::Bind(Q_Empresa->AfterEdit, this, &TF_Empresa::Q_EmpresaAfterEdit);
  vcl::Bind(Q_Empresa->BeforePost, this, &TF_Empresa::Q_EmpresaBeforePost);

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
  plano_contas_unificado = ChaveConfiguracao("plano_contas_unificado");
  utiliza_fundersul = ChaveConfiguracao("utiliza_fundersul");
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
  for (auto& s : senhaMantida_) s.reset();  // a new opening warns again
  F_EmpresaDetalhe->AlteraRegistro(MainTable);
}

void TF_Empresa::B_ExcluiClick(rtl::TObject* Sender) {
  TF_EntryGrid2::B_ExcluiClick(Sender);
  // A menu item reaches this with the button off: the list's rights, read when it showed.
  if (NO_Delete) throw rtl::Exception("Você não tem permissão para excluir registros.");
  F_EmpresaDetalhe->NO_Delete = NO_Delete;  // the detail refuses on what it was handed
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
  return !IdContaContabilAtiva(conta).IsNull();
}

rtl::Variant TF_Empresa::IdContaContabilAtiva(double conta) {
  auto q = frame::NovaQuery(
      {"SELECT c.codigo_conta_contabil FROM VORNA_FIS.Conta_Contabil c", " WHERE c.conta = :conta",
       "   AND (c.codigo_empresa = :empresa",
       "    OR c.codigo_empresa IN (SELECT f.codigo_empresa FROM vorna_fis.filial f",
       "                             WHERE f.codigo_empresa_filial = :empresa))",
       "   AND c.Ativa = 1",
       "   AND vorna_fis.pkg_conta_contabil.possui_filhos(c.codigo_conta_contabil) = 0",
       " ORDER BY DECODE(c.codigo_empresa, :empresa, 0, 1)"});
  q->ParamByName("conta")->SetAsFloat(conta);
  // Every place named empresa takes the one value.
  q->ParamByName("empresa")->SetAsFloat(Q_Empresa->FieldByName("CODIGO_EMPRESA")->AsFloat());
  q->Open();
  if (q->IsEmpty()) return rtl::Variant::Null();
  return q->FieldByName("codigo_conta_contabil")->Value();
}

void TF_Empresa::Q_EmpresaAfterInsert(bde::TDataSet* DataSet) {
  for (auto& s : senhaMantida_) s.reset();
  for (const Padrao& p : kPadroes) {
    bde::TField* f = DataSet->FieldByName(p.coluna);
    if (std::string_view(p.coluna) == "DATA_VIGENCIA_BLOCO_K")
      // No date configured leaves it null; the defaults after it are still set.
      f->SetValue(frame::BuscaConfiguracao("DATA_VIGENCIA_BLOCO_K"));
    else if (p.texto)
      f->SetAsString(p.texto);
    else
      f->SetAsInteger(p.numero);
  }
}

void TF_Empresa::Q_EmpresaAfterEdit(bde::TDataSet* DataSet) {
  for (std::size_t i = 0; i < std::size(kSenhasCifradas); ++i) {
    bde::TField* f = DataSet->FieldByName(kSenhasCifradas[i].coluna);
    const std::string lida = f->AsString();
    const ResultadoSenha r = DecifraSenha(lida);
    if (r.ok) {
      f->SetAsString(r.texto);
      continue;
    }
    // Not a cipher of ours (typed elsewhere, another key, no key): kept as it is, so nothing is
    // lost; the warning once per opening, not again when a failed save re-enters editing.
    if (senhaMantida_[i] != lida)
      vcl::MessageDlg(std::string("A senha do ") + kSenhasCifradas[i].legenda +
                          " não pôde ser decifrada e será mantida como está.",
                      vcl::mtWarning, vcl::mbOK);
    senhaMantida_[i] = lida;
  }
}

void TF_Empresa::Q_EmpresaBeforePost(bde::TDataSet* DataSet) {
  auto campo = [DataSet](const char* nome) { return DataSet->FieldByName(nome); };
  auto numero = [&](const char* nome) { return campo(nome)->AsFloat(); };
  auto texto = [&](const char* nome) { return campo(nome)->AsString(); };
  auto vazio = [&](const char* nome) { return texto(nome).empty(); };
  auto aparado = [&](const char* nome) { return rtl::Trim(texto(nome)).empty(); };
  const rtl::Variant empresa = campo("CODIGO_EMPRESA")->Value();

  // 1-2. The financial accounts: a leaf, active, of the company or its head office.
  Q_ValidaConta->Close();
  Q_ValidaConta->ParamByName("codigo_empresa")->SetValue(empresa);
  for (const ContaFinanceira& c : kContasFinanceiras) {
    const double conta = numero(c.numero);
    if (conta == 0) {
      campo(c.id)->Clear();
      continue;
    }
    Q_ValidaConta->Close();
    Q_ValidaConta->ParamByName("numero_conta")->SetAsFloat(conta);
    Q_ValidaConta->Open();
    if (!Q_ValidaConta->IsEmpty() && Q_ValidaConta->FieldByName("possui_filhos")->AsInteger() > 0)
      Recusa(c.comFilhos);
    // The id stored is the account that passed: a branch whose own account of the number is
    // inactive uses its head office's, not the first row of the query above.
    const rtl::Variant id = IdContaContabilAtiva(conta);
    if (id.IsNull()) Recusa(c.inativa);
    campo(c.id)->SetValue(id);
  }

  // 3. The cumulative regime needs its adjustment code.
  if (numero("INCIDENCIA_TRIB_PIS_COFINS") == 2 && numero("CODIGO_AJUSTE_PIS_COFINS") == 0)
    Recusa(
        "A Incidencia Tributaria é Comulativa por isso é necessario informar o Código Ajuste na "
        "aba Parâmetros Contábeis - Fiscais - PIS/COFINS! Por favor verifique ");

  // 4. The tax accounts, restricted as the financial ones: a number typed is an account of the
  // company's own chart or its head office's, never whichever company's comes first.
  for (const ContaImposto& c : kContasImposto) {
    const double conta = numero(c.numero);
    if (conta == 0) {
      campo(c.id)->Clear();
      continue;
    }
    const rtl::Variant id = IdContaContabilAtiva(conta);
    if (id.IsNull())
      Recusa(std::string("ATENÇÃO: A conta contábil ") + c.nome +
             " (aba Parâmetros Contábeis/Fiscais) não está ativa ou não é do último nível. Por "
             "Favor, selecione outra.");
    campo(c.id)->SetValue(id);
  }

  // 5. A state or a country that matches no row would hide the company from the list.
  if (frame::BuscaValor("VORNA_MAT.Estado", "UF", "UF", "", rtl::Variant(texto("UF"))).IsNull())
    Recusa("ATENÇÃO: A UF informada (aba Dados) não está cadastrada. Por favor verifique!",
           kAbasDados, "DBEdit7");
  const rtl::Variant pais = frame::BuscaValor("vorna_fis.pais", "id_pais", "codigo_pais", "",
                                              rtl::Variant(texto("CODIGO_PAIS")));
  if (pais.IsNull())
    Recusa("ATENÇÃO: O País informado (aba Dados) não está cadastrado. Por favor verifique!",
           kAbasDados, "DBEdit70");
  campo("ID_PAIS")->SetValue(pais);

  // 6. The Fundersul species by its code; an emptied code clears the id.
  if (vazio("CODIGO_ESPECIE")) {
    campo("ESPECIE_FUNDERSUL")->Clear();
  } else {
    const rtl::Variant especie =
        frame::BuscaValor("VORNA_FIN.ESPECIE_TITULO", "sequencial_especie_titulo", "Codigo_especie",
                          "", rtl::Variant(texto("CODIGO_ESPECIE")));
    if (especie.IsNull())
      throw rtl::Exception("A espécie \"" + texto("CODIGO_ESPECIE") +
                           "\" (aba Fundersul) não está cadastrada.");
    campo("ESPECIE_FUNDERSUL")->SetAsFloat(especie.ToDouble());
  }

  // 7. The invoicing commitment under the unified chart.
  if (plano_contas_unificado == 1 && !vazio("EMPENHO_FATURA")) {
    auto q = frame::NovaQuery(
        {" SELECT /*PRG #4049*/ E.CODIGO_EMPENHO ",
         "   FROM VORNA_GER.EMPENHO E, VORNA_FIS.CONTA_CONTABIL CC", "  WHERE E.ATIVO = 1",
         "    AND E.TIPO_EMPENHO_FINANCEIRO = 1", "    AND E.CODIGO_EMPENHO = CC.CONTA",
         "    AND VORNA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(CC.CODIGO_CONTA_CONTABIL) = 0",
         "    AND E.CODIGO_EMPENHO = :EMPENHO_FATURA"});
    q->ParamByName("EMPENHO_FATURA")->SetAsFloat(numero("EMPENHO_FATURA"));
    q->Open();
    if (q->IsEmpty())
      Recusa(
          "Conta Contábil Título Faturamento inválida  ou não pertence ao Módulo Financeiro! É "
          "necessário configurá-la no cadastro de Plano de Contas! ");
  }

  // 8. The Fundersul account and its cost object under the unified chart. An emptied account
  // clears its id whatever the switches.
  if (vazio("CONTA_FUNDERSUL")) campo("CONTA_CONTABIL_FUNDERSUL")->Clear();
  if (plano_contas_unificado == 1 && utiliza_fundersul == 1 && F_EmpresaDetalhe) {
    F_EmpresaDetalhe->verifica_conta_contabil(numero("CONTA_FUNDERSUL"));
    bde::TQuery* cc = F_EmpresaDetalhe->Q_ContaContabil;
    const std::int64_t centro = cc->FieldByName("possui_centro_custo")->AsInteger();
    const std::int64_t objetos = cc->FieldByName("possui_objeto_custo")->AsInteger();
    if (centro == 1 && vazio("OBJETO_CUSTO_FUNDERSUL"))
      Recusa("É necessário informar o Objeto de Custo na Aba Fundersul! ");
    if (objetos >= 1) {
      auto q = frame::NovaQuery(
          {"SELECT /*PRG# 4049*/ O.CODIGO_OBJETO_CUSTO",
           "  FROM VORNA_GER.OBJETO_CUSTO O, vorna_fis.conta_contabil_objeto_custo CO",
           " WHERE O.ATIVO = 1", "   AND O.CODIGO_OBJETO_CUSTO = :OBJETO_CUSTO_FUNDERSUL",
           "   AND CO.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO",
           "   AND CO.CODIGO_CONTA_CONTABIL = :CODIGO_CONTA_CONTABIL"});
      q->ParamByName("OBJETO_CUSTO_FUNDERSUL")->SetValue(campo("OBJETO_CUSTO_FUNDERSUL")->Value());
      q->ParamByName("CODIGO_CONTA_CONTABIL")
          ->SetValue(cc->FieldByName("codigo_conta_contabil")->Value());
      q->Open();
      if (q->IsEmpty())
        Recusa(
            "Objeto de Custo Fundersul não permitido para esta Conta Contábil! Verificar Tabela "
            "de Rateio! ");
    }
    if (centro == 0 && !vazio("OBJETO_CUSTO_FUNDERSUL")) campo("OBJETO_CUSTO_FUNDERSUL")->Clear();
    if (!vazio("CONTA_FUNDERSUL")) {
      auto q = frame::NovaQuery(
          {" SELECT /*PRG# 4049*/ CC.CONTA  ", "   FROM VORNA_FIS.CONTA_CONTABIL CC",
           "  WHERE CC.ATIVA = 1", "    AND CC.VISIVEL_FINANCEIRO = 1",
           "    AND VORNA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(CC.CODIGO_CONTA_CONTABIL) = 0",
           "    AND CC.CONTA = :CONTA_FUNDERSUL", "    AND (CC.CODIGO_EMPRESA = :CODIGO_EMPRESA",
           "         OR CC.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM VORNA_FIS.FILIAL F",
           "                                   WHERE F.CODIGO_EMPRESA_FILIAL = :CODIGO_EMPRESA))"});
      q->ParamByName("CONTA_FUNDERSUL")->SetAsFloat(numero("CONTA_FUNDERSUL"));
      q->ParamByName("CODIGO_EMPRESA")->SetValue(empresa);
      q->Open();
      if (q->IsEmpty())
        Recusa(
            "Conta Contábil Fundersul inválida, não pertencente á empresa ou não visível no "
            "Módulo Financeiro! É necessário configurá-la no cadastro de Plano de Contas! ");
    }
  }

  // 9. The Fundersul payable title needs every field it is made from.
  if (utiliza_fundersul == 1 && numero("GERAR_TITULO_PAGAR_FUNDERSUL") == 1 &&
      (vazio("EMPRESA_LOCAL_FUNDERSUL") || vazio("CODIGO_ESPECIE") ||
       vazio("FORNECEDOR_FUNDERSUL") || vazio("CONTA_FUNDERSUL") ||
       numero("ALIQUOTA_FUNDERSUL") == 0))
    Recusa(
        "Quando marcar o campo \"Gerar Título a Pagar\" na aba Fundersul, é necessário informar "
        "os campos: Alíquota Fundersul, Empresa Local, Espécie, Fornecedor e Conta Contábil! ");

  // 10. The presumed-credit adjustment.
  if (numero("UTILIZA_METODO_AJUS_PRESUMIDO") == 1) {
    for (const Exigido& a : kAliquotasPresumido)
      if (numero(a.coluna) == 0) Recusa(a.mensagem);
    if (numero("METODO_AJUS_LANC_AUTOMATICO") == 1) {
      if (numero("METODO_AJUS_TIPO_CREDITO") == 0)
        Recusa(
            "ATENÇÃO: É necessário informar o Tipo de Crédito do ajuste automático. Por favor "
            "verifique!");
      if (numero("METODO_AJUS_CODIGO_AJUSTE") == 0)
        Recusa(
            "ATENÇÃO: É necessário informar o Código de Ajuste do ajuste automático. Por favor "
            "verifique!");
      if (aparado("METODO_AJUS_MOTIVO_MI"))
        Recusa(
            "ATENÇÃO: É necessário informar o Motivo do Ajuste MI do ajuste automático. Por favor "
            "verifique!");
      if (aparado("METODO_AJUS_MOTIVO_EX"))
        Recusa(
            "ATENÇÃO: É necessário informar o Motivo do Ajuste EX do ajuste automático. Por favor "
            "verifique!");
    }
  }

  // 11. The DIFAL adjustment of register E110 needs a target.
  if (numero("GERA_AJUSTE_DIFAL_E110") == 1 && numero("GERA_OUTROS_CRED_DIFAL_E110") == 0 &&
      numero("GERA_OUTROS_DEB_DIFAL_E110") == 0 && numero("GERA_EXTRA_APURACAO_DIFAL_E110") == 0)
    Recusa(
        "ATENÇÃO: Quando marcar o campo \"Gera ajuste automático E110\" na aba Diferencial de "
        "Alíquota, é necessário marcar em quais campos devemos gerar valor no \"Registro E110\"!",
        kAbasDifal);

  // 12. Portaria CAT 66/2018 needs both adjustment codes.
  if (numero("GERA_REGISTRO_C197_PCAT66") == 1 || numero("GERA_REGISTRO_D197_PCAT66") == 1) {
    if (aparado("COD_AJUSTE_ISENTAS_OUT_PCAT66"))
      Recusa(
          "ATENÇÃO: É necessário informar o campo \"Código Ajuste Isentas/Não tributadas e "
          "Outras\".!",
          kAbasCat66, "Edit_CodigoAjusteIsentasPortairaCat66");
    if (aparado("COD_AJUSTE_ICMS_ST_PCAT66"))
      Recusa(
          "ATENÇÃO: É necessário informar o campo \"Código Ajuste ICMS ST na Condição de "
          "Substituído\".!",
          kAbasCat66, "Edit_CodigoAjusteICMS_ST_Subistituido");
  }

  // 13. Register 1601 always takes the receivables.
  if (numero("GERAR_REGISTRO_1601") == 1 && numero("MOV_RECEBER_1601") == 0)
    campo("MOV_RECEBER_1601")->SetAsInteger(1);

  // 14. The passwords, last, so each post that goes through enciphers them exactly once. Both
  // are enciphered before either is assigned: a refusal leaves both as typed.
  std::string cifras[std::size(kSenhasCifradas)];
  for (std::size_t i = 0; i < std::size(kSenhasCifradas); ++i) {
    const std::string senha = texto(kSenhasCifradas[i].coluna);
    if (senhaMantida_[i] && *senhaMantida_[i] == senha) {
      cifras[i] = senha;  // the stored text the cipher refused, written back as read
      continue;
    }
    ResultadoSenha r = CifraSenha(senha);
    if (!r.ok)
      Recusa(std::string("ATENÇÃO: A senha do ") + kSenhasCifradas[i].legenda +
             " não pode ser gravada: " + r.motivo + ". Por favor verifique!");
    cifras[i] = std::move(r.texto);
  }
  for (std::size_t i = 0; i < std::size(kSenhasCifradas); ++i)
    campo(kSenhasCifradas[i].coluna)->SetAsString(cifras[i]);
}

}  // namespace company
