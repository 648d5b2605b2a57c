// The code fields of the company's detail screen and their checks: one table of the fields, one
// exit, key and button handler for all of them, the checks that some fields add on leaving, the
// Fundersul account query and the way the save shows a refused field.
#include <string>
#include <string_view>

#include "C_PesquisaGlobal2.h"
#include "U_Empresa.h"
#include "U_EmpresaDetalhe.h"
#include "U_Library.h"
#include "U_RotinasGerais.h"
#include "U_RotinasGeraisIE.h"
#include "cxEdits.h"
#include "db/Fields.h"
#include "rtl/SysUtils.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"
#include "vcl/ComCtrls.h"
#include "vcl/Dialogs.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Graphics.h"
#include "vcl/StdCtrls.h"

namespace company {

// How a code field reads its key, when its exit looks up, and when F3 opens its lookup.
enum class TChave { Numero, Texto };
enum class TVariante {
  Basica,        // the description by the code
  SoPreenchida,  // only when the edit shows a code; the description written as text
  Relida,        // the code itself looked up again (a code of no row empties), then the name
};
enum class TGuardaF3 { Nenhuma, EditHabilitado, BotaoHabilitado, SemF3 };
// Which accounts a statement may name: any, or the company's and its head office's.
enum class TContas { Todas, DaEmpresa, DaEmpresaAtivas };

struct TF_EmpresaDetalhe::DescritorCodigo {
  const char* edit;
  const char* botao;
  const char* saida;  // the handler names, as the form binds them
  const char* tecla;  // nullptr: no key handler
  const char* clique;
  const char* coluna;     // the code column
  const char* descricao;  // nullptr: no description
  // The exit lookup: value column of table by key column.
  const char* tabela;
  const char* valor;
  const char* chave;
  TChave tipo;
  TContas contas;
  TVariante variante;
  TGuardaF3 f3;
  std::string (*listagem)(TF_EmpresaDetalhe&);
  int res, def;
  // The field's own exit, when it checks more than its description.
  void (TF_EmpresaDetalhe::*verificacao)(rtl::TObject*);
};

namespace {

bde::TQuery* Empresa() {
  return F_Empresa->Q_Empresa;
}

int CodigoEmpresa() {
  return static_cast<int>(Empresa()->FieldByName("CODIGO_EMPRESA")->AsInteger());
}

// The company and the companies of which it is a branch, the number written as a whole number
// in both places; an account number in both charts names the company's own.
std::string CondicaoEmpresa(const char* alias, TContas contas) {
  const std::string n = std::to_string(CodigoEmpresa()), a = alias;
  const bool ativas = contas == TContas::DaEmpresaAtivas;
  std::string c = "(    (" + a + "codigo_empresa = " + n + ")\n" + "  OR (" + a +
                  "codigo_empresa IN (SELECT e.codigo_empresa\n" +
                  "                      FROM vorna_fis.filial e\n" +
                  "                     WHERE e.codigo_empresa_filial = " + n + ")\n" +
                  "      AND " + a +
                  "conta NOT IN (SELECT p.conta FROM vorna_fis.conta_contabil p\n" +
                  "                              WHERE p.codigo_empresa = " + n +
                  (ativas ? " AND p.Ativa = 1" : "") + "))\n" + ")";
  if (ativas) c += "\nAND " + a + "Ativa = 1";
  return c;
}

std::string Folha(const char* alias) {
  return std::string("vorna_fis.pkg_conta_contabil.possui_filhos(") + alias +
         "codigo_conta_contabil) = 0";
}

std::string ListaUF(TF_EmpresaDetalhe&) {
  return "SELECT /*PRG #5998*/ uf \"Código\", Nome \"Descrição\" FROM VORNA_MAT.Estado";
}
std::string ListaContaFinanceira(TF_EmpresaDetalhe&) {
  return "SELECT Conta \"Conta Contábil\", Descricao \"Descrição\"\n"
         "  FROM VORNA_FIS.Conta_Contabil\n WHERE " +
         CondicaoEmpresa("", TContas::DaEmpresaAtivas) + "\n   AND " + Folha("");
}
std::string ListaHistorico(TF_EmpresaDetalhe&) {
  return "SELECT /*PRG #5998*/ Codigo_Historico_Bancario \"Código\", Descricao \"Descrição\" "
         "FROM VORNA_FIN.Historico_Bancario";
}
std::string ListaIndice(TF_EmpresaDetalhe&) {
  return "SELECT /*PRG #5998*/ Codigo_Indice \"Código\", Descricao \"Descrição\" FROM "
         "VORNA_FIN.Indice";
}
std::string ListaNatureza(TF_EmpresaDetalhe&) {
  return "SELECT /*PRG #5998*/ Codigo_Natureza_Operacao \"Código\", Nome \"Descrição\" FROM "
         "VORNA_MAT.Natureza_Operacao";
}
std::string ListaBaixa(TF_EmpresaDetalhe&) {
  return "SELECT /*PRG #5998*/ Codigo_Tipo_Baixa \"Código\", Descricao \"Descrição\" FROM "
         "VORNA_FIN.Tipo_Baixa";
}
// Under the unified chart a commitment's code is also the number of a leaf account; the join
// names the column, not its heading (which WHERE cannot see).
std::string ListaEmpenho(TF_EmpresaDetalhe&) {
  std::string s =
      "SELECT /*PRG #5998*/ DISTINCT e.Codigo_Empenho \"Código\", e.Descricao \"Descrição\"\n"
      "  FROM VORNA_GER.Empenho e";
  const bool unificado = F_Empresa->plano_contas_unificado == 1;
  if (unificado) s += ", vorna_fis.conta_contabil cc";
  s += "\n WHERE e.ativo = 1\n   AND e.tipo_empenho_financeiro = 1";
  if (unificado) s += "\n   AND e.Codigo_Empenho = cc.conta\n   AND " + Folha("cc.");
  return s;
}
std::string ListaContaImposto(TF_EmpresaDetalhe&) {
  return "SELECT /*PRG #5998*/ conta \"Conta\", Descricao \"Descrição\", classificacao "
         "\"Classificação\"\n  FROM VORNA_FIS.Conta_Contabil\n WHERE " +
         CondicaoEmpresa("", TContas::DaEmpresaAtivas) + "\n   AND " + Folha("");
}
std::string ListaBanco(TF_EmpresaDetalhe&) {
  return "SELECT /*PRG #5998*/ CODIGO_BANCO \"Código\", NOME \"Nome do Banco\" FROM "
         "VORNA_FIN.BANCO";
}
std::string ListaPais(TF_EmpresaDetalhe&) {
  return "SELECT /*PRG #5998*/ codigo_pais \"Código\", descricao \"Nome\" FROM VORNA_FIS.Pais";
}
std::string ListaTipoImposto(TF_EmpresaDetalhe&) {
  return "SELECT /*PRG #5998*/ T.CODIGO_TIPO_IMPOSTO \"Código\", T.DESCRICAO \"Descrição\"\n"
         "  FROM VORNA_FIS.TIPO_IMPOSTO T\n ORDER BY 2";
}
std::string ListaCep(TF_EmpresaDetalhe&) {
  return "SELECT /*PRG#5998*/ CEP.CEP \"CEP\", CEP.LOGRADOURO \"Logradouro\", C.DESCRICAO "
         "\"Cidade\", C.UF \"Estado\"\n  FROM VORNA_FIN.CEP, VORNA_FIN.CIDADE C\n WHERE "
         "CEP.CODIGO_CIDADE = C.ID_CIDADE";
}
std::string ListaEmpresa(TF_EmpresaDetalhe&) {
  return "SELECT /*PRG# 5998*/ RAZAO_SOCIAL \"Razão Social\", CODIGO_EMPRESA \"Código\" FROM "
         "VORNA_FIS.EMPRESA";
}
std::string ListaEspecie(TF_EmpresaDetalhe&) {
  return "SELECT /*PRG# 5998*/ (CODIGO_ESPECIE||' - '||DESCRICAO) \"Descrição\", CODIGO_ESPECIE "
         "\"Código\" FROM VORNA_FIN.ESPECIE_TITULO";
}
std::string ListaFornecedor(TF_EmpresaDetalhe&) {
  return "SELECT /*PRG #5998*/ CODIGO_FORNECEDOR \"Código\", RAZAO_SOCIAL \"Nome do "
         "Fornecedor\" FROM VORNA_MAT.FORNECEDOR";
}
std::string ListaContaFundersul(TF_EmpresaDetalhe&) {
  return "SELECT /*PRG# 5998*/ cc.Descricao \"Descrição\", cc.conta \"Conta\"\n"
         "  FROM vorna_fis.conta_contabil cc\n WHERE cc.ativa = 1\n   AND cc.visivel_financeiro "
         "= 1\n   AND " +
         CondicaoEmpresa("cc.", TContas::DaEmpresa) + "\n   AND " + Folha("cc.");
}
// With the unified chart, an account with several cost objects lists those only.
std::string ListaObjetoCusto(TF_EmpresaDetalhe& tela) {
  const bool unificado = F_Empresa->plano_contas_unificado == 1;
  if (unificado) tela.verifica_conta_contabil(Empresa()->FieldByName("CONTA_FUNDERSUL")->AsFloat());
  bde::TQuery* cc = tela.Q_ContaContabil;
  if (unificado && !cc->IsEmpty() && cc->FieldByName("possui_objeto_custo")->AsInteger() > 1)
    return "SELECT /*PRG# 5998*/ T.Descricao \"Descrição\", T.Codigo_Objeto_Custo \"Código\"\n"
           "  FROM VORNA_GER.OBJETO_CUSTO T\n WHERE T.ATIVO = 1\n   AND EXISTS (SELECT 1 FROM "
           "vorna_fis.conta_contabil_objeto_custo x\n                WHERE x.codigo_objeto_custo = "
           "T.Codigo_Objeto_Custo\n                  AND x.codigo_conta_contabil = " +
           std::to_string(cc->FieldByName("codigo_conta_contabil")->AsInteger()) +
           ")\n ORDER BY \"Código\"";
  return "SELECT /*PRG# 5998*/ Descricao \"Descrição\", Codigo_Objeto_Custo \"Código\" FROM "
         "VORNA_GER.OBJETO_CUSTO WHERE Ativo = 1";
}
std::string ListaHistoricoIcms(TF_EmpresaDetalhe&) {
  return "SELECT HICMS.ID_HISTORICO_ICMS \"Histórico\", HICMS.CODIGO_SUBITEM \"Código\", "
         "HICMS.DESCRICAO_FUNDAMENTACAO_LEGAL \"Descrição\" FROM VORNA_FIS.HISTORICO_ICMS HICMS";
}
std::string ListaPefin(TF_EmpresaDetalhe&) {
  return "SELECT CODIGO \"Código\", DESCRICAO \"Descrição\" FROM vorna_fin.natureza_pefin";
}

using C = TF_EmpresaDetalhe::DescritorCodigo;
using enum TChave;
using enum TVariante;
using enum TGuardaF3;
using enum TContas;
constexpr const char* kConta = "VORNA_FIS.Conta_Contabil";
constexpr const char* kNatureza = "VORNA_MAT.Natureza_Operacao";
constexpr const char* kHistorico = "VORNA_FIN.Historico_Bancario";
constexpr const char* kTipoImposto = "VORNA_FIS.TIPO_IMPOSTO";

// The 33 code fields.
// clang-format off
const C kCampos[] = {
  {"DBEdit7", "b_uf", "DBEdit7Exit", "DBEdit7KeyDown", "b_ufClick", "UF", "DESCRICAO_UF",
   "VORNA_MAT.Estado", "Nome", "UF", Texto, Todas, Basica, Nenhuma, ListaUF, 1, 2, nullptr},
  {"DBEdit15", "b_multa", "DBEdit15Exit", "DBEdit15KeyDown", "b_multaClick", "NUMERO_CONTA_MULTA", "DESCRICAO_MULTA",
   kConta, "Descricao", "Conta", Numero, DaEmpresaAtivas, Basica, Nenhuma, ListaContaFinanceira, 1, 2, nullptr},
  {"DBEdit16", "b_mora", "DBEdit16Exit", "DBEdit16KeyDown", "b_moraClick", "NUMERO_CONTA_MORA", "DESCRICAO_MORA",
   kConta, "Descricao", "Conta", Numero, DaEmpresaAtivas, Basica, Nenhuma, ListaContaFinanceira, 1, 2, nullptr},
  {"DBEdit17", "b_desconto", "DBEdit17Exit", "DBEdit17KeyDown", "b_descontoClick", "NUMERO_CONTA_DESCONTO", "DESCRICAO_DESCONTO",
   kConta, "Descricao", "Conta", Numero, DaEmpresaAtivas, Basica, Nenhuma, ListaContaFinanceira, 1, 2, nullptr},
  {"DBEdit18", "b_abatimento", "DBEdit18Exit", "DBEdit18KeyDown", "b_abatimentoClick", "NUMERO_CONTA_ABATIMENTO", "DESCRICAO_ABATIMENTO",
   kConta, "Descricao", "Conta", Numero, DaEmpresaAtivas, Basica, Nenhuma, ListaContaFinanceira, 1, 2, nullptr},
  {"DBEdit19", "b_despesa", "DBEdit19Exit", "DBEdit19KeyDown", "b_despesaClick", "NUMERO_CONTA_DESPESA", "DESCRICAO_DESPESA",
   kConta, "Descricao", "Conta", Numero, DaEmpresaAtivas, Basica, Nenhuma, ListaContaFinanceira, 1, 2, nullptr},
  {"DBEdit21", "b_historico_pgto", "DBEdit21Exit", "DBEdit21KeyDown", "b_historico_pgtoClick", "CODIGO_HISTORICO", "DESCRICAO_HIST_PGTO",
   kHistorico, "Descricao", "Codigo_Historico_Bancario", Numero, Todas, Basica, Nenhuma, ListaHistorico, 1, 2, nullptr},
  {"DBEdit22", "b_historico_rec", "DBEdit22Exit", "DBEdit22KeyDown", "b_historico_recClick", "CODIGO_HISTORICO_RECEBIMENTO", "DESCRICAO_HIST_REC",
   kHistorico, "Descricao", "Codigo_Historico_Bancario", Numero, Todas, Basica, Nenhuma, ListaHistorico, 1, 2, nullptr},
  {"DBEdit23", "b_indice", "DBEdit23Exit", "DBEdit23KeyDown", "b_indiceClick", "CODIGO_INDICE", "DESCRICAO_INDICE",
   "VORNA_FIN.Indice", "Descricao", "Codigo_Indice", Numero, Todas, Basica, Nenhuma, ListaIndice, 1, 2, nullptr},
  {"DBEdit28", "b_fatura", "DBEdit28Exit", "DBEdit28KeyDown", "b_faturaClick", "CODIGO_NATUREZA_FATURA", "DESCRICAO_FATURA",
   kNatureza, "Nome", "Codigo_Natureza_Operacao", Numero, Todas, Basica, Nenhuma, ListaNatureza, 1, 2, nullptr},
  {"DBEdit29", "b_baixa", "DBEdit29Exit", "DBEdit29KeyDown", "b_baixaClick", "CODIGO_TIPO_BAIXA_DEVOLUCAO", "DESCRICAO_BAIXA",
   "VORNA_FIN.Tipo_Baixa", "Descricao", "Codigo_Tipo_Baixa", Numero, Todas, Basica, Nenhuma, ListaBaixa, 1, 2, nullptr},
  {"DBEdit30", "b_empenho", "DBEdit30Exit", "DBEdit30KeyDown", "b_empenhoClick", "EMPENHO_FATURA", "DESCRICAO_EMPENHO",
   "VORNA_GER.Empenho", "Descricao", "Codigo_Empenho", Numero, Todas, Basica, Nenhuma, ListaEmpenho, 1, 2, &TF_EmpresaDetalhe::DBEdit30Exit},
  {"DBEdit31", "b_dentro_estado", "DBEdit31Exit", "DBEdit31KeyDown", "b_dentro_estadoClick", "NATUREZA_DENTRO_ESTADO", "DESCRICAO_DENTRO_ESTADO",
   kNatureza, "Nome", "Codigo_Natureza_Operacao", Numero, Todas, Basica, Nenhuma, ListaNatureza, 1, 2, nullptr},
  {"DBEdit32", "b_fora_estado", "DBEdit32Exit", "DBEdit32KeyDown", "b_fora_estadoClick", "NATUREZA_FORA_ESTADO", "DESCRICAO_FORA_ESTADO",
   kNatureza, "Nome", "Codigo_Natureza_Operacao", Numero, Todas, Basica, Nenhuma, ListaNatureza, 1, 2, nullptr},
  {"DBEdit33", "b_exportacao", "DBEdit33Exit", "DBEdit33KeyDown", "b_exportacaoClick", "NATUREZA_EXPORTACAO", "DESCRICAO_EXPORTACAO",
   kNatureza, "Nome", "Codigo_Natureza_Operacao", Numero, Todas, Basica, Nenhuma, ListaNatureza, 1, 2, nullptr},
  {"DBEdit36", "b_inss", "DBEdit36Exit", "DBEdit36KeyDown", "b_inssClick", "CONTA_INSS", "DESCRICAO_INSS",
   kConta, "Descricao", "Conta", Numero, DaEmpresaAtivas, Basica, Nenhuma, ListaContaImposto, 1, 2, nullptr},
  {"DBEdit37", "b_pis", "DBEdit37Exit", "DBEdit37KeyDown", "b_pisClick", "CONTA_PIS", "DESCRICAO_PIS",
   kConta, "Descricao", "Conta", Numero, DaEmpresaAtivas, Basica, Nenhuma, ListaContaImposto, 1, 2, nullptr},
  {"DBEdit38", "b_irrf", "DBEdit38Exit", "DBEdit38KeyDown", "b_irrfClick", "CONTA_IRRF", "DESCRICAO_IRRF",
   kConta, "Descricao", "Conta", Numero, DaEmpresaAtivas, Basica, Nenhuma, ListaContaImposto, 1, 2, nullptr},
  {"DBEdit39", "b_confins", "DBEdit39Exit", "DBEdit39KeyDown", "b_confinsClick", "CONTA_CONFINS", "DESCRICAO_CONFINS",
   kConta, "Descricao", "Conta", Numero, DaEmpresaAtivas, Basica, Nenhuma, ListaContaImposto, 1, 2, nullptr},
  {"DBEdit43", "b_icms", "DBEdit43Exit", "DBEdit43KeyDown", "b_icmsClick", "CONTA_ICMS", "DESCRICAO_ICMS",
   kConta, "Descricao", "Conta", Numero, DaEmpresaAtivas, Basica, Nenhuma, ListaContaImposto, 1, 2, nullptr},
  {"DBEdit44", "b_funrural", "DBEdit44Exit", "DBEdit44KeyDown", "b_funruralClick", "CONTA_FUNRURAL", "DESCRICAO_FUNRURAL",
   kConta, "Descricao", "Conta", Numero, DaEmpresaAtivas, Basica, Nenhuma, ListaContaImposto, 1, 2, nullptr},
  {"DBEdit58", "SpeedButton1", "DBEdit58Exit", nullptr, "SpeedButton1Click", "CODIGO_BANCO", "Nome do Banco",
   "VORNA_FIN.BANCO", "NOME", "CODIGO_BANCO", Numero, Todas, Relida, SemF3, ListaBanco, 1, 2, nullptr},
  {"DBEdit70", "b_pais", "DBEdit70Exit", "DBEdit70KeyDown", "b_paisClick", "CODIGO_PAIS", "NOME_PAIS",
   "VORNA_FIS.Pais", "descricao", "codigo_pais", Numero, Todas, Basica, Nenhuma, ListaPais, 1, 2, nullptr},
  {"DBEdit74", "b_tipoImpostoISS", "DBEdit74Exit", "DBEdit74KeyDown", "b_tipoImpostoISSClick", "CODIGO_TIPO_IMPOSTO_ISS", "DESC_TIPO_IMPOSTO_ISS",
   kTipoImposto, "DESCRICAO", "CODIGO_TIPO_IMPOSTO", Numero, Todas, Basica, Nenhuma, ListaTipoImposto, 1, 2, nullptr},
  {"DBEdit75", "b_tipoImpostoISSRetido", "DBEdit75Exit", "DBEdit75KeyDown", "b_tipoImpostoISSRetidoClick", "CODIGO_TIPO_IMPOSTO_ISS_RETIDO", "DESC_TIPO_IMPOSTO_ISS_RETIDO",
   kTipoImposto, "DESCRICAO", "CODIGO_TIPO_IMPOSTO", Numero, Todas, Basica, Nenhuma, ListaTipoImposto, 1, 2, nullptr},
  {"DBEdit8", "sbPesquisaCEP", "DBEdit8Exit", "DBEdit8KeyDown", "sbPesquisaCEPClick", "CEP", nullptr,
   nullptr, nullptr, nullptr, Texto, Todas, Basica, Nenhuma, ListaCep, 1, 3, &TF_EmpresaDetalhe::DBEdit8Exit},
  {"DBEdit85", "b_empresa", "DBEdit85Exit", "DBEdit85KeyDown", "b_empresaClick", "EMPRESA_LOCAL_FUNDERSUL", "RAZAO_EMPRESA_LOCAL_FUNDERSUL",
   "VORNA_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", Numero, Todas, SoPreenchida, EditHabilitado, ListaEmpresa, 2, 2, nullptr},
  {"DBEdit84", "B_Especie", "DBEdit84Exit", "DBEdit84KeyDown", "B_EspecieClick", "CODIGO_ESPECIE", "DESC_ESPECIE_FUNDERSUL",
   "VORNA_FIN.ESPECIE_TITULO", "(CODIGO_ESPECIE||' - '||DESCRICAO)", "CODIGO_ESPECIE", Texto, Todas, SoPreenchida, EditHabilitado, ListaEspecie, 2, 2, nullptr},
  {"DBEdit87", "b_fornecedor", "DBEdit87Exit", "DBEdit87KeyDown", "b_fornecedorClick", "FORNECEDOR_FUNDERSUL", "RAZAO_FORNECEDOR_FUNDERSUL",
   "VORNA_MAT.FORNECEDOR", "RAZAO_SOCIAL", "CODIGO_FORNECEDOR", Texto, Todas, Basica, EditHabilitado, ListaFornecedor, 1, 2, nullptr},
  {"DBEdit83", "b_contaContabil", "DBEdit83Exit", "DBEdit83KeyDown", "b_contaContabilClick", "CONTA_FUNDERSUL", "DESC_CONTA_CONTABIL_FUNDERSUL",
   "VORNA_FIS.CONTA_CONTABIL", "Descricao", "CONTA", Texto, DaEmpresa, SoPreenchida, EditHabilitado, ListaContaFundersul, 2, 2, &TF_EmpresaDetalhe::DBEdit83Exit},
  {"DBEdit86", "B_Objeto_Custo", "DBEdit86Exit", "DBEdit86KeyDown", "B_Objeto_CustoClick", "OBJETO_CUSTO_FUNDERSUL", "DESC_OBJETO_FUNDERSUL",
   "VORNA_GER.OBJETO_CUSTO", "Descricao", "CODIGO_OBJETO_CUSTO", Texto, Todas, SoPreenchida, BotaoHabilitado, ListaObjetoCusto, 2, 2, &TF_EmpresaDetalhe::DBEdit86Exit},
  {"DBEdit88", "b_historico_ICMS", "DBEdit88Exit", "DBEdit88KeyDown", "b_historico_ICMSClick", "ID_HISTORICO_ICMS", "DESC_HICMS",
   "VORNA_FIS.HISTORICO_ICMS HICMS", "DESCRICAO_FUNDAMENTACAO_LEGAL", "ID_HISTORICO_ICMS", Texto, Todas, Basica, EditHabilitado, ListaHistoricoIcms, 1, 2, nullptr},
  {"edtNaturezaOperacao", "btnNaturezaPEFIN", "edtNaturezaOperacaoExit", "edtNaturezaOperacaoKeyDown", "btnNaturezaPEFINClick", "NATUREZA_OPERACAO_PEFIN", "DESCRICAO_NATUREZA_PEFIN",
   "VORNA_FIN.NATUREZA_PEFIN", "DESCRICAO", "CODIGO", Texto, Todas, Relida, Nenhuma, ListaPefin, 1, 2, nullptr},
};
// clang-format on
static_assert(std::size(kCampos) == 33);

// The account's cost-object facts: how many objects it is linked to, and the one object with
// its description when exactly one is. The company's own account comes before its head office's.
const std::initializer_list<std::string> kContaContabilSQL = {
    "SELECT /*PRG# 5998*/ c.conta, c.possui_centro_custo,",
    "       (SELECT COUNT(*) FROM vorna_fis.conta_contabil_objeto_custo x",
    "         WHERE x.codigo_conta_contabil = c.codigo_conta_contabil) possui_objeto_custo,",
    "       (SELECT CASE WHEN COUNT(*) = 1 THEN MAX(x.codigo_objeto_custo) END",
    "          FROM vorna_fis.conta_contabil_objeto_custo x",
    "         WHERE x.codigo_conta_contabil = c.codigo_conta_contabil) codigo_objeto_custo,",
    "       c.codigo_conta_contabil,",
    "       (SELECT CASE WHEN COUNT(*) = 1 THEN MAX(o.descricao) END",
    "          FROM vorna_fis.conta_contabil_objeto_custo x, vorna_ger.objeto_custo o",
    "         WHERE x.codigo_conta_contabil = c.codigo_conta_contabil",
    "           AND o.codigo_objeto_custo(+) = x.codigo_objeto_custo) descricao",
    "  FROM vorna_fis.conta_contabil c",
    " WHERE c.conta = :conta",
    "   AND (   c.codigo_empresa = :codigo_empresa",
    "        OR c.codigo_empresa IN (SELECT e.codigo_empresa",
    "                                  FROM vorna_fis.filial e",
    "                                 WHERE e.codigo_empresa_filial = :codigo_empresa))",
    " ORDER BY DECODE(c.codigo_empresa, :codigo_empresa, 0, 1)",
};

// What an edit shows: a plain or data-aware edit, or a masked editor.
std::string Mostrado(rtl::TComponent* c) {
  if (auto* e = dynamic_cast<vcl::TCustomEdit*>(c)) return e->Text();
  if (auto* e = dynamic_cast<vcl::TcxCustomTextEdit*>(c)) return e->Text();
  return "";
}

void Foca(vcl::TWinControl* c) {
  if (c && c->CanFocus()) c->SetFocus();
}

}  // namespace

void TF_EmpresaDetalhe::CriaCodigos() {
  Q_ContaContabil = vcl::Make<bde::TQuery>(this, "Q_ContaContabil");
  Q_ContaContabil->SetDatabaseName(frame::kDataBase);
  for (const std::string& l : kContaContabilSQL) Q_ContaContabil->SQL().Add(l);
  CheckCPF1 = vcl::Make<vcl::TCheckCPF>(this, "CheckCPF1");
  CheckCGC1 = vcl::Make<vcl::TCheckCGC>(this, "CheckCGC1");

  for (const C& c : kCampos) {
    auto* edit = dynamic_cast<vcl::TWinControl*>(FindComponent(c.edit));
    auto* botao = dynamic_cast<vcl::TControl*>(FindComponent(c.botao));
    if (!edit || !botao) continue;
    const C* campo = &c;
    if (c.verificacao)
      edit->OnExit = [this, v = c.verificacao](rtl::TObject* s) { (this->*v)(s); };
    else
      edit->OnExit = [this, campo](rtl::TObject*) { PreencheDescricao(*campo); };
    if (c.tecla)
      edit->OnKeyDown = [this, campo](rtl::TObject*, vcl::Word& Key, vcl::TShiftState) {
        CodigoKeyDown(*campo, Key);
      };
    botao->OnClick = [this, campo](rtl::TObject*) { CodigoClick(*campo); };
  }
  auto exit = [this](const char* nome, void (TF_EmpresaDetalhe::*h)(rtl::TObject*)) {
    if (auto* e = dynamic_cast<vcl::TWinControl*>(FindComponent(nome)))
      e->OnExit = [this, h](rtl::TObject* s) { (this->*h)(s); };
  };
  exit("cxDBMaskEdit2", &TF_EmpresaDetalhe::DBEdit12Exit);
  for (const char* nome :
       {"DBEdit_InscricaoEstadual", "DBEdit_CodigoEAN", "DBEdit_InscricaoMunicipal"})
    exit(nome, &TF_EmpresaDetalhe::DBEdit13Exit);
}

const TF_EmpresaDetalhe::DescritorCodigo* TF_EmpresaDetalhe::Descritor(std::string_view edit) {
  for (const C& c : kCampos)
    if (edit == c.edit) return &c;
  return nullptr;
}

void TF_EmpresaDetalhe::PreencheDescricao(const DescritorCodigo& c) {
  bde::TQuery* t = Empresa();
  bde::TField* codigo = t->FieldByName(c.coluna);
  if (!c.descricao) return;
  if (c.variante == SoPreenchida && Mostrado(FindComponent(c.edit)).empty()) return;
  const std::string condicao = c.contas == Todas ? "" : CondicaoEmpresa("", c.contas);
  const rtl::Variant chave =
      c.tipo == Numero ? rtl::Variant(codigo->AsFloat()) : rtl::Variant(codigo->AsString());
  if (c.variante == Relida) {
    // A code of no row empties itself; the name follows the code as it now stands.
    codigo->SetValue(frame::BuscaValor(c.tabela, c.chave, c.chave, "", chave));
    const rtl::Variant agora =
        c.tipo == Numero ? rtl::Variant(codigo->AsFloat()) : rtl::Variant(codigo->AsString());
    t->FieldByName(c.descricao)->SetValue(frame::BuscaValor(c.tabela, c.valor, c.chave, "", agora));
    return;
  }
  const rtl::Variant v = frame::BuscaValor(c.tabela, c.valor, c.chave, condicao, chave);
  if (c.variante == SoPreenchida)
    t->FieldByName(c.descricao)->SetAsString(rtl::VarToStr(v));
  else
    t->FieldByName(c.descricao)->SetValue(v);
}

void TF_EmpresaDetalhe::CodigoKeyDown(const DescritorCodigo& c, vcl::Word& Key) {
  if (Key != vcl::VK_F3 || c.f3 == SemF3) return;
  auto* edit = dynamic_cast<vcl::TControl*>(FindComponent(c.edit));
  auto* botao = dynamic_cast<vcl::TControl*>(FindComponent(c.botao));
  if (c.f3 == EditHabilitado && !edit->Enabled()) return;
  if (c.f3 == BotaoHabilitado && !botao->Enabled()) return;
  botao->Click();
}

void TF_EmpresaDetalhe::CodigoClick(const DescritorCodigo& c) {
  auto* edit = dynamic_cast<vcl::TWinControl*>(FindComponent(c.edit));
  Foca(edit);
  const std::string sql = c.listagem(*this);
  if (!frame::F_PesquisaGlobal2) vcl::Application().CreateForm(&frame::F_PesquisaGlobal2);
  const rtl::Variant r = frame::F_PesquisaGlobal2->Open(sql, c.res, c.def, 1, frame::pgWordSearch);
  if (r.IsNullOrEmpty()) return;  // cancelled: nothing changes
  bde::TQuery* t = Empresa();
  if (t->State() != bde::dsEdit && t->State() != bde::dsInsert) t->Edit();
  t->FieldByName(c.coluna)->SetValue(r);
  // Exactly what leaving the field after typing the code does.
  if (edit->OnExit) edit->OnExit(edit);
}

void TF_EmpresaDetalhe::verifica_conta_contabil(double conta) {
  bde::TQuery* t = Empresa();
  Q_ContaContabil->Close();
  Q_ContaContabil->ParamByName("conta")->SetAsFloat(conta);
  Q_ContaContabil->ParamByName("codigo_empresa")
      ->SetValue(t->FieldByName("CODIGO_EMPRESA")->Value());
  Q_ContaContabil->Open();
  if (t->State() != bde::dsEdit && t->State() != bde::dsInsert) t->Edit();
  // No row reads as 0 everywhere; an account that matches nothing stores no id rather than 0.
  auto valor = [this](const char* coluna) {
    return Q_ContaContabil->IsEmpty() ? rtl::Variant::Null()
                                      : Q_ContaContabil->FieldByName(coluna)->Value();
  };
  auto inteiro = [this](const char* coluna) {
    return Q_ContaContabil->IsEmpty() ? 0 : Q_ContaContabil->FieldByName(coluna)->AsInteger();
  };
  if (conta > 0)
    t->FieldByName("CONTA_CONTABIL_FUNDERSUL")->SetValue(valor("codigo_conta_contabil"));

  auto* edit = dynamic_cast<vcl::TWinControl*>(FindComponent("DBEdit86"));
  auto* botao = dynamic_cast<vcl::TControl*>(FindComponent("B_Objeto_Custo"));
  auto liga = [&](bool ligado) {
    if (edit) {
      edit->SetEnabled(ligado);
      edit->SetColor(ligado ? vcl::clWindow : vcl::clMenu);
    }
    // While the read-only lock holds, the lookup button stays as the lock left it.
    if (botao && SavedObjectsCount() == 0) botao->SetEnabled(ligado);
  };
  const std::int64_t centro = inteiro("possui_centro_custo");
  if (centro == 1 && inteiro("possui_objeto_custo") == 1) {
    t->FieldByName("OBJETO_CUSTO_FUNDERSUL")->SetValue(valor("codigo_objeto_custo"));
    t->FieldByName("DESC_OBJETO_FUNDERSUL")->SetValue(valor("descricao"));
    liga(false);
  } else if (centro != 0) {
    liga(true);
  } else {
    t->FieldByName("OBJETO_CUSTO_FUNDERSUL")->Clear();
    t->FieldByName("DESC_OBJETO_FUNDERSUL")->Clear();
    liga(false);
  }
}

void TF_EmpresaDetalhe::MostraCampo(std::initializer_list<const char*> abas, const char* campo) {
  for (const char* nome : abas)
    if (auto* aba = dynamic_cast<vcl::TTabSheet*>(FindComponent(nome)))
      if (aba->PageControl()) aba->PageControl()->SetActivePage(aba);
  if (campo) Foca(dynamic_cast<vcl::TWinControl*>(FindComponent(campo)));
}

// The CPF or CNPJ as the mask shows it: only advice, the value stays.
void TF_EmpresaDetalhe::DBEdit12Exit(rtl::TObject* Sender) {
  if (ChaveConfiguracao("validar_cnpj_cpf") != 1) return;
  auto* edit = dynamic_cast<vcl::TWinControl*>(Sender);
  const std::string texto = Mostrado(edit);
  CheckCPF1->SetCPF(texto);
  CheckCGC1->SetCGC(texto);
  auto* pessoa = dynamic_cast<vcl::TCustomRadioGroup*>(FindComponent("DBRadioGroup1"));
  const bool fisica = pessoa && pessoa->ItemIndex() == 0;
  if (!fisica && !CheckCGC1->Valid()) {
    vcl::ShowMessage("CNPJ Inválido !");
    Foca(edit);
  } else if (fisica && !CheckCPF1->Valid()) {
    vcl::ShowMessage("CPF Inválido !");
    Foca(edit);
  }
}

// The state registration of a legal person, whichever of its three edits was left.
void TF_EmpresaDetalhe::DBEdit13Exit(rtl::TObject*) {
  bde::TQuery* t = Empresa();
  if (t->FieldByName("TIPO_PESSOA")->AsString() != "J") return;
  if (ChaveConfiguracao("validar_inscricao_estadual") != 1) return;
  if (frame::ConsisteIE(t->FieldByName("INSCRICAO_ESTADUAL")->AsString(),
                        t->FieldByName("UF")->AsString()) != 1)
    return;
  vcl::MessageDlg("A Inscrição Estadual não é válida !", vcl::mtError, vcl::mbOK);
  Foca(dynamic_cast<vcl::TWinControl*>(FindComponent("DBEdit_InscricaoEstadual")));
  rtl::Abort();
}

// The postcode must be registered; only advice.
void TF_EmpresaDetalhe::DBEdit8Exit(rtl::TObject* Sender) {
  auto q = frame::NovaQuery({"SELECT /*PRG#5998*/ CEP.CEP, CEP.LOGRADOURO, C.DESCRICAO, C.UF",
                             "  FROM VORNA_FIN.CEP, VORNA_FIN.CIDADE C",
                             " WHERE CEP.CODIGO_CIDADE = C.ID_CIDADE", "   AND CEP.CEP = :CEP"});
  q->ParamByName("CEP")->SetAsString(Empresa()->FieldByName("CEP")->AsString());
  q->Open();
  if (!q->IsEmpty()) return;
  vcl::MessageDlg("Cep inválido ou não cadastrado", vcl::mtError, vcl::mbOK);
  Foca(dynamic_cast<vcl::TWinControl*>(Sender));
}

// A warning, the focus back on the field, and the silent abort that stops a pending save.
[[noreturn]] void TF_EmpresaDetalhe::Adverte(const std::string& mensagem, rtl::TObject* campo) {
  vcl::MessageDlg(mensagem, vcl::mtWarning, vcl::mbOK);
  Foca(dynamic_cast<vcl::TWinControl*>(campo));
  rtl::Abort();
}

void TF_EmpresaDetalhe::DBEdit30Exit(rtl::TObject* Sender) {
  PreencheDescricao(*Descritor("DBEdit30"));
  const std::string texto = Mostrado(dynamic_cast<rtl::TComponent*>(Sender));
  if (texto.empty()) return;
  auto q =
      frame::NovaQuery({"Select /*PRG #5998*/ ativo, tipo_empenho_financeiro from "
                        "vorna_ger.empenho",
                        "Where codigo_empenho = :codigo_empenho"});
  q->ParamByName("codigo_empenho")->SetAsString(texto);
  q->Open();
  // No row reads as inactive.
  if (q->IsEmpty() || q->FieldByName("ativo")->AsInteger() == 0)
    Adverte("Empenho Desativado!!", Sender);
  if (q->FieldByName("tipo_empenho_financeiro")->AsInteger() == 0)
    Adverte("Empenho não ativado para Financeiro!!", Sender);
}

void TF_EmpresaDetalhe::DBEdit83Exit(rtl::TObject* Sender) {
  const std::string texto = Mostrado(dynamic_cast<rtl::TComponent*>(Sender));
  if (texto.empty()) return;
  bde::TQuery* t = Empresa();
  if (F_Empresa->plano_contas_unificado == 1)
    verifica_conta_contabil(t->FieldByName("CONTA_FUNDERSUL")->AsFloat());
  PreencheDescricao(*Descritor("DBEdit83"));
  // The account of the company or of its head office, its own first: never another company's.
  auto q = frame::NovaQuery(
      {"Select /*PRG# 5998*/ ativa, visivel_financeiro from vorna_fis.conta_contabil",
       " Where conta = :conta ", "   and (codigo_empresa = :codigo_empresa",
       "        or codigo_empresa in (select f.codigo_empresa from vorna_fis.filial f",
       "                               where f.codigo_empresa_filial = :codigo_empresa))",
       " order by decode(codigo_empresa, :codigo_empresa, 0, 1)"});
  q->ParamByName("conta")->SetAsString(texto);
  q->ParamByName("codigo_empresa")->SetValue(t->FieldByName("CODIGO_EMPRESA")->Value());
  q->Open();
  if (q->IsEmpty() || q->FieldByName("ativa")->AsInteger() == 0)
    Adverte("Conta Desativada!!", Sender);
  if (q->FieldByName("visivel_financeiro")->AsInteger() == 0)
    Adverte("Conta não permitida para Financeiro!!", Sender);
}

void TF_EmpresaDetalhe::DBEdit86Exit(rtl::TObject* Sender) {
  PreencheDescricao(*Descritor("DBEdit86"));
  const std::string texto = Empresa()->FieldByName("OBJETO_CUSTO_FUNDERSUL")->AsString();
  if (texto.empty()) return;
  auto q = frame::NovaQuery({"SELECT /*PRG# 5998*/ Ativo FROM VORNA_GER.OBJETO_CUSTO",
                             " Where Codigo_Objeto_Custo = :codigo_objeto_custo "});
  q->ParamByName("codigo_objeto_custo")->SetAsString(texto);
  q->Open();
  if (q->IsEmpty() || q->FieldByName("Ativo")->AsInteger() == 0)
    Adverte("Objeto de Custo não está Ativo!!", Sender);
}

}  // namespace company
