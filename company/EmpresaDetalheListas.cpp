// The fiscal child lists of the company's detail screen: tax substitutes, ICMS benefits, bank
// histories of register 1601 and substituted CFOPs. Each is a query with cached updates keyed on
// the old id; the 1601 and CFOP lists write each added or deleted row at once.
#include "EmpresaDetalheListas.h"

#include <memory>

#include "C_PesquisaGlobal2.h"
#include "U_Empresa.h"
#include "U_EmpresaDetalhe.h"
#include "U_EmpresaDetalheBeneficioFiscal.h"
#include "U_EmpresaDetalheBeneficioFiscalICMS.h"
#include "U_EmpresaDetalhePagamentoRecebimento.h"
#include "U_EmpresaDetalheSubstitutoTributario.h"
#include "U_Library.h"
#include "U_RotinasGerais.h"
#include "db/Fields.h"
#include "rtl/SysUtils.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"
#include "vcl/Dialogs.h"

namespace company {
namespace {

const char* const kSemInclusao = "Você não tem permissão para incluir registros.";
const char* const kSemExclusao = "Você não tem permissão para excluir registros.";
const char* const kSemAlteracao = "Você não tem permissão para alterar registros.";

const SqlLines kSubstituto = {
    "SELECT /*PRG# 5998*/ S.*, E.NOME DESCRICAO_UF",
    "  FROM VORNA_FIS.SUBSTITUTO_TRIBUTARIO S, VORNA_MAT.ESTADO E",
    " WHERE E.UF = S.UF",
    "   AND S.CODIGO_EMPRESA = :CODIGO_EMPRESA",
};

const SqlLines kEmpresaCST = {
    "SELECT /*PRG# 5998*/ ebi.*, sti.Descricao,",
    "       DECODE(NVL(ebi.operacao, 'A'), 'I', 'Interna', 'F', 'Interestadual', 'Ambas')",
    "         Operacao_Descricao",
    "  FROM vorna_fis.empresa_beneficio_icms ebi, vorna_fis.situacao_tributaria sti",
    " WHERE sti.codigo_situacao_tributaria = ebi.codigo_situacao_tributaria",
    "   AND ebi.codigo_empresa = :codigo_empresa",
    " ORDER BY ebi.codigo_situacao_tributaria",
};

const SqlLines kHistoricoBancarioEFD = {
    "SELECT /*PRG# */ e.id_empresa_hist_bancario_efd, e.codigo_empresa,",
    "       e.codigo_historico_bancario, h.descricao",
    "  FROM vorna_fis.empresa_historico_bancario_efd e, vorna_fin.historico_bancario h",
    " WHERE h.codigo_historico_bancario = e.codigo_historico_bancario",
    "   AND e.codigo_empresa = :codigo_empresa",
};

// Both sides truncated: a row that stores 1403 meets the natures 1403.001 and 1403.002, one
// that stores 1401.001 meets its own nature first.
const SqlLines kCFOPSubstituido = {
    "SELECT /*PRG# */ c.id_cfop_icmsst_substituido, c.codigo_empresa,",
    "       TRUNC(c.codigo_natureza_operacao) codigo_natureza_operacao, n.nome",
    "  FROM vorna_fis.cfop_icmsst_substituido c, vorna_mat.natureza_operacao n",
    " WHERE n.codigo_natureza_operacao =",
    "       (SELECT NVL(MAX(DECODE(x.codigo_natureza_operacao, c.codigo_natureza_operacao,",
    "                              x.codigo_natureza_operacao)),",
    "                   MIN(x.codigo_natureza_operacao))",
    "          FROM vorna_mat.natureza_operacao x",
    "         WHERE TRUNC(x.codigo_natureza_operacao) = TRUNC(c.codigo_natureza_operacao))",
    "   AND c.codigo_empresa = :codigo_empresa",
};

// The statements of an update object keyed on `id`, writing `colunas` (the id among them where
// the modify sets it too).
void Atualizacao(bde::TUpdateSQL& u, const std::string& tabela, const std::string& id,
                 std::initializer_list<const char*> modifica,
                 std::initializer_list<const char*> insere) {
  std::string set, cols, vals;
  for (const char* c : modifica) set += std::string(set.empty() ? "" : ", ") + c + " = :" + c;
  for (const char* c : insere) {
    cols += std::string(cols.empty() ? "" : ", ") + c;
    vals += std::string(vals.empty() ? ":" : ", :") + c;
  }
  u.ModifySQL().SetText("UPDATE " + tabela + " SET " + set + " WHERE " + id + " = :OLD_" + id);
  u.InsertSQL().SetText("INSERT INTO " + tabela + " (" + cols + ") VALUES (" + vals + ")");
  u.DeleteSQL().SetText("DELETE FROM " + tabela + " WHERE " + id + " = :OLD_" + id);
}

bde::TQuery* NovaLista(rtl::TComponent* dono, const char* nome, const SqlLines& sql,
                       bde::TUpdateSQL*& upd, const char* nomeUpd, bde::TDataSource*& ds,
                       const char* nomeDs) {
  auto* q = vcl::Make<bde::TQuery>(dono, nome);
  q->SetDatabaseName(frame::kDataBase);
  for (const std::string& l : sql) q->SQL().Add(l);
  upd = vcl::Make<bde::TUpdateSQL>(dono, nomeUpd);
  q->SetCachedUpdates(true);
  q->SetUpdateObject(upd);
  ds = vcl::Make<bde::TDataSource>(dono, nomeDs);
  ds->SetDataSet(q);
  return q;
}

vcl::TSpeedButton* Botao(rtl::TComponent* dono, vcl::TWinControl* pai, const char* nome,
                         const char* titulo, const char* dica, int x, int y,
                         vcl::TButtonRole papel) {
  auto b = vcl::Make<vcl::TSpeedButton>(dono, pai, nome)
               .Bounds(x, y, 90, 25)
               .Caption(titulo)
               .Set(&vcl::TSpeedButton::SetRole, papel);
  if (dica) b.Hint(dica);
  return b;
}

// A read-only view of `ds` filling `pai`'s client area under its buttons.
vcl::TcxGridDBTableView* Grade(rtl::TComponent* dono, vcl::TWinControl* pai, const char* grade,
                               const char* vista, bde::TDataSource* ds,
                               std::initializer_list<std::pair<const char*, const char*>> cols,
                               vcl::TcxGrid*& g) {
  g = vcl::Make<vcl::TcxGrid>(dono, pai, grade).Align(vcl::alClient);
  auto* v = vcl::Make<vcl::TcxGridDBTableView>(dono, vista);
  v->SetDataSource(ds);
  v->OptionsData.Editing = false;
  v->OptionsData.Inserting = false;
  v->OptionsData.Deleting = false;
  v->OptionsData.DeletingConfirmation = false;
  v->OptionsView.GroupByBox = false;
  v->OptionsView.ColumnAutoWidth = true;
  for (auto [campo, titulo] : cols) {
    vcl::TcxGridDBColumn* c = v->CreateColumn();
    c->SetFieldName(campo);
    c->SetCaption(titulo);
    c->SetEditing(false);
  }
  g->AddLevel()->SetGridView(v);
  return v;
}

vcl::TPanel* Barra(rtl::TComponent* dono, vcl::TWinControl* pai, const std::string& nome) {
  auto p = vcl::Make<vcl::TPanel>(dono, pai, nome).Align(vcl::alTop).Height(33);
  p->SetBevelOuter(vcl::bvNone);
  return p;
}

const char* NomeOperacao(const std::string& op) {
  if (op == "I") return "Interna";
  if (op == "A") return "Ambas";
  return "Interestadual";
}

}  // namespace

const SqlLines& Q_SubstitutoSQL() {
  return kSubstituto;
}
const SqlLines& qryEmpresaCSTSQL() {
  return kEmpresaCST;
}
const SqlLines& Qr_HistoricoBancarioEFDSQL() {
  return kHistoricoBancarioEFD;
}
const SqlLines& Qr_CFOP_SubstituidoSQL() {
  return kCFOPSubstituido;
}

std::string PesquisaHistoricoBancario1601SQL(std::int64_t empresa) {
  return "SELECT hist.codigo_historico_bancario \"Código\", hist.descricao \"Descrição\"\n"
         "  FROM vorna_fin.historico_bancario hist, vorna_fis.historico h,\n"
         "       vorna_fin.especie_movimento em\n"
         " WHERE h.codigo_historico(+) = hist.codigo_historico\n"
         "   AND em.codigo_especie_movimento(+) = hist.codigo_especie_movimento\n"
         "   AND em.tipo = 'C'\n"
         "   AND NOT EXISTS (SELECT 1 FROM vorna_fis.empresa_historico_bancario_efd x\n"
         "                    WHERE x.codigo_historico_bancario = hist.codigo_historico_bancario\n"
         "                      AND x.codigo_empresa = " +
         std::to_string(empresa) +
         ")\n"
         " ORDER BY hist.codigo_historico_bancario";
}

std::string PesquisaCFOPSubstituidoSQL(std::int64_t empresa) {
  return "SELECT TRUNC(n.codigo_natureza_operacao) \"Código\", n.nome \"Descrição\"\n"
         "  FROM vorna_mat.natureza_operacao n\n"
         " WHERE n.operacao = 'E'\n"
         "   AND NOT EXISTS (SELECT 1 FROM vorna_fis.cfop_icmsst_substituido c\n"
         "                    WHERE TRUNC(c.codigo_natureza_operacao) =\n"
         "                          TRUNC(n.codigo_natureza_operacao)\n"
         "                      AND c.codigo_empresa = " +
         std::to_string(empresa) +
         ")\n"
         " ORDER BY n.codigo_natureza_operacao";
}

TComandosFilho ComandosFilho(const TEstadoFilho& e) {
  TComandosFilho c;
  if (e.Trava || !e.Chave) return c;
  c.Adiciona = !e.NoInsert;
  c.Modifica = e.TemLinha && !e.NoUpdate;
  c.Exclui = e.TemLinha && !e.NoDelete;
  return c;
}

bool AtualizacaoBeneficioHabilitada(const TEstadoFilho& e) {
  return !e.Trava && e.Chave && !e.NoInsert && !e.NoUpdate;
}

std::optional<std::string> BeneficioDuplicado(const std::string& cst, const std::string& operacao,
                                              const rtl::Variant& id, const rtl::Variant& empresa) {
  auto q = std::make_unique<bde::TQuery>(nullptr);
  q->SetDatabaseName(frame::kDataBase);
  const auto liga = [&] {
    q->ParamByName("cst")->SetAsString(cst);
    q->ParamByName("id")->SetValue(id);
    q->ParamByName("empresa")->SetValue(empresa);
  };
  q->SQL().SetText(
      "SELECT COUNT(eb.operacao) FROM vorna_fis.empresa_beneficio_icms eb"
      " WHERE eb.codigo_situacao_tributaria = :cst AND eb.operacao = :operacao"
      "   AND eb.id_empresa_beneficio_icms <> NVL(:id, -1) AND eb.codigo_empresa = :empresa");
  liga();
  q->ParamByName("operacao")->SetAsString(operacao);
  q->Open();
  if (q->Fields(0)->AsInteger() > 0)
    return "Já existe um Benefício Fiscal para o CST " + cst + "  e Operação " +
           NomeOperacao(operacao) + ".";
  q->Close();
  q->SQL().SetText(
      "SELECT NVL(SUM(DECODE(eb.operacao, 'A', 1, 0)), 0),"
      "       NVL(SUM(DECODE(eb.operacao, 'I', 1, 'F', 1, 0)), 0),"
      "       NVL(SUM(DECODE(eb.operacao, 'I', 1, 0)), 0)"
      "  FROM vorna_fis.empresa_beneficio_icms eb"
      " WHERE eb.codigo_situacao_tributaria = :cst"
      "   AND eb.id_empresa_beneficio_icms <> NVL(:id, -1) AND eb.codigo_empresa = :empresa");
  liga();
  q->Open();
  const std::int64_t ambas = q->Fields(0)->AsInteger();
  const std::int64_t internaOuFora = q->Fields(1)->AsInteger();
  const std::int64_t interna = q->Fields(2)->AsInteger();
  if (operacao == "A" && ambas + internaOuFora > 0)
    return "Já existe um Benefício Fiscal para o CST " + cst + " e Operação " +
           (interna > 0 ? "Interna" : "Interestadual") + ".";
  if ((operacao == "I" || operacao == "F") && ambas > 0)
    return "Já existe um Benefício Fiscal para o CST " + cst + " e Operação Ambas.";
  return std::nullopt;
}

// ---------------------------------------------------------------------------------------------

void TF_EmpresaDetalhe::CriaListasFiscais() {
  using T = TF_EmpresaDetalhe;
  // Tax substitutes, on their page.
  Q_Substituto = NovaLista(this, "Q_Substituto", kSubstituto, Upd_Substituto, "Upd_Substituto",
                           DS_Substituto, "DS_Substituto");
  Atualizacao(*Upd_Substituto, "VORNA_FIS.SUBSTITUTO_TRIBUTARIO", "ID_SUBSTITUTO_TRIBUTARIO",
              {"CODIGO_EMPRESA", "UF", "INSCRICAO_ESTADUAL"},
              {"ID_SUBSTITUTO_TRIBUTARIO", "CODIGO_EMPRESA", "UF", "INSCRICAO_ESTADUAL"});
  vcl::Bind(Q_Substituto->AfterInsert, this, &T::Q_SubstitutoAfterInsert);
  Q_Substituto->BeforePost = [this](bde::TDataSet* d) {
    ValidaSubstituto(*d, EmpresaDosFilhos()->FieldByName("UF")->AsString());
  };
  vcl::TPanel* barra = Barra(this, TabSheet8, "Panel_Substituto");
  b_adiciona = Botao(this, barra, "b_adiciona", "A&diciona", nullptr, 4, 4, vcl::TButtonRole::Add);
  b_modifica =
      Botao(this, barra, "b_modifica", "M&odifica", nullptr, 98, 4, vcl::TButtonRole::Edit);
  b_exclui = Botao(this, barra, "b_exclui", "E&xclui", nullptr, 192, 4, vcl::TButtonRole::Delete);
  DBGrid1 = vcl::Make<vcl::TDBGrid>(this, TabSheet8, "DBGrid1").Align(vcl::alClient);
  DBGrid1->SetDataSource(DS_Substituto);
  DBGrid1->SetOptions(vcl::dgTitles | vcl::dgIndicator | vcl::dgColLines | vcl::dgRowLines |
                      vcl::dgRowSelect);
  DBGrid1->SetReadOnly(true);
  // Wide enough for the titles and a registration of any state.
  struct Coluna {
    const char* campo;
    const char* titulo;
    int largura;
  };
  for (const Coluna& col :
       {Coluna{"UF", "UF", 40}, Coluna{"INSCRICAO_ESTADUAL", "Inscrição Estadual", 160}}) {
    vcl::TColumn* c = DBGrid1->Columns().Add();
    c->SetFieldName(col.campo);
    c->Title().SetCaption(col.titulo);
    c->SetWidth(col.largura);
  }
  DBGrid1->SetPopupMenu(PopupMenu2);
  vcl::Bind(b_adiciona->OnClick, this, &T::b_adicionaClick);
  vcl::Bind(b_modifica->OnClick, this, &T::b_modificaClick);
  vcl::Bind(b_exclui->OnClick, this, &T::b_excluiClick);
  vcl::Bind(Adiciona1->OnClick, this, &T::b_adicionaClick);
  vcl::Bind(Modifica1->OnClick, this, &T::b_modificaClick);
  vcl::Bind(Exclui1->OnClick, this, &T::b_excluiClick);

  // ICMS benefits, in the panel the benefit switch turns on and off.
  qryEmpresaCST = NovaLista(this, "qryEmpresaCST", kEmpresaCST, udsEmpresaCST, "udsEmpresaCST",
                            dsEmpresaCST, "dsEmpresaCST");
  Atualizacao(*udsEmpresaCST, "vorna_fis.empresa_beneficio_icms", "id_empresa_beneficio_icms",
              {"id_empresa_beneficio_icms", "codigo_empresa", "codigo_situacao_tributaria",
               "codigo_beneficio", "operacao"},
              {"id_empresa_beneficio_icms", "codigo_empresa", "codigo_situacao_tributaria",
               "codigo_beneficio", "operacao"});
  vcl::Bind(qryEmpresaCST->AfterInsert, this, &T::qryEmpresaCSTAfterInsert);
  vcl::Bind(qryEmpresaCST->BeforePost, this, &T::qryEmpresaCSTBeforePost);
  barra = Barra(this, pnlBeneficioFiscal, "Panel_BeneficioFiscal");
  btnInserirBeneficioFiscal = Botao(this, barra, "btnInserirBeneficioFiscal", "Incluir",
                                    "Incluir Benefício Fiscal", 4, 4, vcl::TButtonRole::Add);
  btnAlterarBeneficioFiscal = Botao(this, barra, "btnAlterarBeneficioFiscal", "Alterar",
                                    "Alterar Benefício Fiscal", 98, 4, vcl::TButtonRole::Edit);
  btnExcluirBeneficioFiscal = Botao(this, barra, "btnExcluirBeneficioFiscal", "Excluir",
                                    "Excluir Benefício Fiscal", 192, 4, vcl::TButtonRole::Delete);
  btnAtualizacaoBeneficio = Botao(this, barra, "btnAtualizacaoBeneficio", "Atualização Benefício",
                                  "Atualização Benefício Fiscal", 300, 4, vcl::TButtonRole::Apply);
  btnAtualizacaoBeneficio->SetWidth(160);
  grdEmpresaCSTDBTb =
      Grade(this, pnlBeneficioFiscal, "grdEmpresaCST", "grdEmpresaCSTDBTb", dsEmpresaCST,
            {{"CODIGO_SITUACAO_TRIBUTARIA", "CST"},
             {"DESCRICAO", "Descrição CST"},
             {"CODIGO_BENEFICIO", "Código Beneficio"},
             {"OPERACAO_DESCRICAO", "Operação"}},
            grdEmpresaCST);
  grdEmpresaCSTDBTb->OptionsSelection.CellSelect = false;  // a row is chosen, not a cell
  grdEmpresaCSTDBTb->Changed();
  vcl::Bind(grdEmpresaCSTDBTb->OnDblClick, this, &T::grdEmpresaCSTDBTbDblClick);
  vcl::Bind(btnInserirBeneficioFiscal->OnClick, this, &T::btnInserirBeneficioFiscalClick);
  vcl::Bind(btnAlterarBeneficioFiscal->OnClick, this, &T::btnAlterarBeneficioFiscalClick);
  vcl::Bind(btnExcluirBeneficioFiscal->OnClick, this, &T::btnExcluirBeneficioFiscalClick);
  vcl::Bind(btnAtualizacaoBeneficio->OnClick, this, &T::btnAtualizacaoBeneficioClick);

  // Bank histories of register 1601.
  Qr_HistoricoBancarioEFD =
      NovaLista(this, "Qr_HistoricoBancarioEFD", kHistoricoBancarioEFD, Upd_HistoricoBancarioEFD,
                "Upd_HistoricoBancarioEFD", DS_HistoricoBancarioEFD, "DS_HistoricoBancarioEFD");
  Atualizacao(*Upd_HistoricoBancarioEFD, "vorna_fis.empresa_historico_bancario_efd",
              "id_empresa_hist_bancario_efd",
              {"id_empresa_hist_bancario_efd", "codigo_empresa", "codigo_historico_bancario"},
              {"id_empresa_hist_bancario_efd", "codigo_empresa", "codigo_historico_bancario"});
  vcl::Bind(Qr_HistoricoBancarioEFD->BeforeOpen, this, &T::Qr_HistoricoBancarioEFDBeforeOpen);
  vcl::Bind(Qr_HistoricoBancarioEFD->AfterOpen, this, &T::Qr_HistoricoBancarioEFDAfterOpen);
  vcl::Bind(Qr_HistoricoBancarioEFD->AfterInsert, this, &T::Qr_HistoricoBancarioEFDAfterInsert);
  vcl::Bind(Qr_HistoricoBancarioEFD->AfterPost, this, &T::Qr_HistoricoBancarioEFDAfterPost);
  barra = Barra(this, GroupBox_HistoricoBancario1601, "Panel_HistoricoBancario1601");
  BtnInserirRegistro1601 = Botao(this, barra, "BtnInserirRegistro1601", "Inserir",
                                 "Inserir Histórico Bancário", 4, 4, vcl::TButtonRole::Add);
  BtnExcluirRegistro1601 = Botao(this, barra, "BtnExcluirRegistro1601", "Excluir",
                                 "Excluir Histórico Bancário", 98, 4, vcl::TButtonRole::Delete);
  View_EmpresaHistoricoBancarioEfd =
      Grade(this, GroupBox_HistoricoBancario1601, "grdEmpresaHistoricoBancarioEfd",
            "View_EmpresaHistoricoBancarioEfd", DS_HistoricoBancarioEFD,
            {{"CODIGO_HISTORICO_BANCARIO", "Código"}, {"DESCRICAO", "Histórico"}},
            grdEmpresaHistoricoBancarioEfd);
  vcl::Bind(BtnInserirRegistro1601->OnClick, this, &T::BtnInserirRegistro1601Click);
  vcl::Bind(BtnExcluirRegistro1601->OnClick, this, &T::BtnExcluirRegistro1601Click);

  // Substituted CFOPs.
  Qr_CFOP_Substituido =
      NovaLista(this, "Qr_CFOP_Substituido", kCFOPSubstituido, Upd_CFOP_Substituido,
                "Upd_CFOP_Substituido", DS_CFOP_Substituido, "DS_CFOP_Substituido");
  Atualizacao(*Upd_CFOP_Substituido, "vorna_fis.cfop_icmsst_substituido",
              "id_cfop_icmsst_substituido",
              {"id_cfop_icmsst_substituido", "codigo_empresa", "codigo_natureza_operacao"},
              {"id_cfop_icmsst_substituido", "codigo_empresa", "codigo_natureza_operacao"});
  vcl::Bind(Qr_CFOP_Substituido->BeforeOpen, this, &T::Qr_CFOP_SubstituidoBeforeOpen);
  vcl::Bind(Qr_CFOP_Substituido->AfterOpen, this, &T::Qr_CFOP_SubstituidoAfterOpen);
  vcl::Bind(Qr_CFOP_Substituido->AfterInsert, this, &T::Qr_CFOP_SubstituidoAfterInsert);
  vcl::Bind(Qr_CFOP_Substituido->AfterPost, this, &T::Qr_CFOP_SubstituidoAfterPost);
  barra = Barra(this, GroupBox_CFOPSubstituido, "Panel_CFOPSubstituido");
  Btn_InserirCFOPSubstituido = Botao(this, barra, "Btn_InserirCFOPSubstituido", "Inserir",
                                     "Inserir CFOP", 4, 4, vcl::TButtonRole::Add);
  Btn_ExcluirCFOPSubstituido = Botao(this, barra, "Btn_ExcluirCFOPSubstituido", "Excluir",
                                     "Excluir CFOP", 98, 4, vcl::TButtonRole::Delete);
  View_CFOPSubstituido =
      Grade(this, GroupBox_CFOPSubstituido, "grdCFOPSubstituido", "View_CFOPSubstituido",
            DS_CFOP_Substituido, {{"CODIGO_NATUREZA_OPERACAO", "Código"}, {"NOME", "Nome"}},
            grdCFOPSubstituido);
  View_CFOPSubstituido->OptionsSelection.CellSelect = false;
  View_CFOPSubstituido->Changed();
  vcl::Bind(Btn_InserirCFOPSubstituido->OnClick, this, &T::Btn_InserirCFOPSubstituidoClick);
  vcl::Bind(Btn_ExcluirCFOPSubstituido->OnClick, this, &T::Btn_ExcluirCFOPSubstituidoClick);

  // A row change of a list, and the 1601 switch, decide the commands again (the benefit
  // switch's own step does).
  for (bde::TQuery* q : {Q_Substituto, qryEmpresaCST, Qr_HistoricoBancarioEFD, Qr_CFOP_Substituido})
    q->AfterScroll = [this](bde::TDataSet*) { HabilitaComandosFilhos(); };
  rtl::TNotifyEvent antes = std::move(chkRegistro1601->OnClick);
  chkRegistro1601->OnClick = [this, antes = std::move(antes)](rtl::TObject* s) {
    if (antes) antes(s);
    HabilitaComandosFilhos();
  };
}

void TF_EmpresaDetalhe::CriaDialogos() {
  b_pgto_receb = Botao(this, TabConta, "b_pgto_receb", "Pagamentos/Recebimentos", nullptr, 430,
                       10 + 26 * 15, vcl::TButtonRole::Edit);
  b_pgto_receb->SetWidth(196);  // its caption whole beside its picture
  vcl::Bind(b_pgto_receb->OnClick, this, &TF_EmpresaDetalhe::b_pgto_recebClick);
  rtl::TComponent* app = &vcl::Application();
  F_EmpresaDetalhePagamentoRecebimento =
      vcl::NewForm<TF_EmpresaDetalhePagamentoRecebimento>(app, F_Empresa->DS_Empresa);
  F_EmpresaDetalheSubstitutoTributario =
      vcl::NewForm<TF_EmpresaDetalheSubstitutoTributario>(app, DS_Substituto);
  F_EmpresaDetalheBeneficioFiscalICMS =
      vcl::NewForm<TF_EmpresaDetalheBeneficioFiscalICMS>(app, dsEmpresaCST);
}

void TF_EmpresaDetalhe::LiberaDialogos() {
  // Each clears its global when freed, also when the application freed it first.
  delete F_EmpresaDetalheBeneficioFiscalICMS;
  delete F_EmpresaDetalheSubstitutoTributario;
  delete F_EmpresaDetalhePagamentoRecebimento;
}

void TF_EmpresaDetalhe::b_pgto_recebClick(rtl::TObject*) {
  F_EmpresaDetalhePagamentoRecebimento->ShowModal();
}

void TF_EmpresaDetalhe::NovoFilho(frame::TF_DetailGrid2& dialogo, bde::TQuery* lista) {
  ExigeDireito(NO_Insert, kSemInclusao);
  SalvaEmpresaPrimeiro();
  try {
    dialogo.NovoRegistro(lista);
  } catch (...) {
    AposDialogo();
    throw;
  }
  AposDialogo();
}

void TF_EmpresaDetalhe::AlteraFilho(frame::TF_DetailGrid2& dialogo, bde::TQuery* lista) {
  ExigeDireito(NO_Update, kSemAlteracao);
  if (!lista->Active() || lista->IsEmpty()) return;
  try {
    dialogo.AlteraRegistro(lista);
  } catch (...) {
    HabilitaComandosFilhos();
    throw;
  }
  HabilitaComandosFilhos();
}

void TF_EmpresaDetalhe::ExcluiFilho(frame::TF_DetailGrid2& dialogo, bde::TQuery* lista) {
  ExigeDireito(NO_Delete, kSemExclusao);
  if (!lista->Active() || lista->IsEmpty()) return;
  dialogo.NO_Delete = NO_Delete;  // the dialog refuses on this screen's rights
  try {
    dialogo.ExcluiRegistro(lista);
  } catch (...) {
    HabilitaComandosFilhos();
    throw;
  }
  HabilitaComandosFilhos();
}

void TF_EmpresaDetalhe::AposDialogo() {
  bde::TQuery* t = EmpresaDosFilhos();
  if (t->Active() && t->State() == bde::dsBrowse) t->Edit();
  HabilitaComandosFilhos();
}

bde::TQuery* TF_EmpresaDetalhe::EmpresaDosFilhos() const {
  return MainTable ? MainTable : F_Empresa->Q_Empresa;
}

void TF_EmpresaDetalhe::LigaEmpresa(bde::TQuery* lista, const char* parametro) {
  // A company not yet saved has no code: null finds no row, where 0 could find another's.
  bde::TField* f = EmpresaDosFilhos()->FieldByName("CODIGO_EMPRESA");
  lista->ParamByName(parametro)->SetValue(f->IsNull() ? rtl::Variant::Null()
                                                      : rtl::Variant(f->AsInteger()));
}

void TF_EmpresaDetalhe::Reabre(bde::TQuery* lista) {
  lista->Close();
  if (lista == Q_Substituto) LigaEmpresa(lista, "CODIGO_EMPRESA");
  if (lista == qryEmpresaCST) LigaEmpresa(lista, "codigo_empresa");
  lista->Open();
  HabilitaComandosFilhos();
}

void TF_EmpresaDetalhe::HabilitaComandosFilhos() {
  TEstadoFilho e;
  // The lock comes at the first activation: a screen opened read-only is already locked here.
  // NO_UPDATE alone locks nothing: a new company's lists take their rows.
  e.Trava = Travado();
  e.NoUpdate = NO_Update;
  e.NoInsert = NO_Insert;
  e.NoDelete = NO_Delete;
  const auto linha = [](bde::TQuery* q) { return q->Active() && !q->IsEmpty(); };
  const auto aplica = [](const TComandosFilho& c, vcl::TControl* adiciona, vcl::TControl* modifica,
                         vcl::TControl* exclui) {
    if (adiciona) adiciona->SetEnabled(c.Adiciona);
    if (modifica) modifica->SetEnabled(c.Modifica);
    if (exclui) exclui->SetEnabled(c.Exclui);
  };

  e.TemLinha = linha(Q_Substituto);
  const TComandosFilho s = ComandosFilho(e);
  aplica(s, b_adiciona, b_modifica, b_exclui);
  Adiciona1->SetEnabled(s.Adiciona);
  Modifica1->SetEnabled(s.Modifica);
  Exclui1->SetEnabled(s.Exclui);

  e.Chave = ckb_beneficioFiscal->Checked();
  e.TemLinha = linha(qryEmpresaCST);
  aplica(ComandosFilho(e), btnInserirBeneficioFiscal, btnAlterarBeneficioFiscal,
         btnExcluirBeneficioFiscal);
  btnAtualizacaoBeneficio->SetEnabled(AtualizacaoBeneficioHabilitada(e));

  e.Chave = chkRegistro1601->Checked();
  e.TemLinha = linha(Qr_HistoricoBancarioEFD);
  aplica(ComandosFilho(e), BtnInserirRegistro1601, nullptr, BtnExcluirRegistro1601);

  e.Chave = true;
  e.TemLinha = linha(Qr_CFOP_Substituido);
  aplica(ComandosFilho(e), Btn_InserirCFOPSubstituido, nullptr, Btn_ExcluirCFOPSubstituido);
}

void TF_EmpresaDetalhe::SalvaEmpresaPrimeiro() {
  bde::TQuery* t = EmpresaDosFilhos();
  if (t->State() != bde::dsEdit && t->State() != bde::dsInsert) return;
  // A new company that an earlier add saved and nobody changed since needs no second save.
  if (NO_Update && !Travado() && t->State() == bde::dsEdit && !t->UpdatesPending() &&
      !t->Modified())
    return;
  Grava();  // refuses under the rights and raises on a failed check or apply
  t->Edit();
}

void TF_EmpresaDetalhe::ExigeDireito(bool negado, const char* mensagem) {
  if (negado) throw rtl::Exception(mensagem);
}

void TF_EmpresaDetalhe::NovaLinha(bde::TDataSet* ds, const char* sequencia, const char* id) {
  ds->FieldByName(id)->SetAsFloat(frame::ProximoSequencial(sequencia));
  ds->FieldByName("CODIGO_EMPRESA")
      ->SetValue(EmpresaDosFilhos()->FieldByName("CODIGO_EMPRESA")->Value());
}

void TF_EmpresaDetalhe::GravaJa(bde::TDataSet* ds) {
  auto* q = static_cast<bde::TQuery*>(ds);
  try {
    q->ApplyUpdates();
    q->CommitUpdates();
  } catch (...) {
    // The failed change is dropped, so nothing stale fails the next add.
    q->CancelUpdates();
    throw;
  }
}

void TF_EmpresaDetalhe::AdicionaEscolhido(bde::TQuery* lista, const char* campo,
                                          const rtl::Variant& valor) {
  try {
    lista->Insert();
    lista->FieldByName(campo)->SetValue(valor);
    lista->Post();  // written at once by the after-post step
  } catch (...) {
    if (lista->State() == bde::dsInsert) lista->Cancel();
    if (lista->UpdatesPending()) lista->CancelUpdates();
    Reabre(lista);
    throw;
  }
  Reabre(lista);
}

void TF_EmpresaDetalhe::ExcluiEscolhido(bde::TQuery* lista) {
  if (vcl::MessageDlg("Deseja excluir o registro?", vcl::mtConfirmation, vcl::mbYesNo) !=
      vcl::mrYes)
    return;
  try {
    lista->Delete();
    lista->ApplyUpdates();
    lista->CommitUpdates();
  } catch (...) {
    if (lista->UpdatesPending()) lista->CancelUpdates();
    Reabre(lista);
    throw;
  }
  Reabre(lista);
}

rtl::Variant TF_EmpresaDetalhe::Pesquisa(const std::string& sql) {
  if (!frame::F_PesquisaGlobal2) vcl::Application().CreateForm(&frame::F_PesquisaGlobal2);
  return frame::F_PesquisaGlobal2->Open(sql, 1, 1, 1, frame::pgWordSearch);
}

std::int64_t TF_EmpresaDetalhe::CodigoEmpresa() {
  return EmpresaDosFilhos()->FieldByName("CODIGO_EMPRESA")->AsInteger();
}

// --- Tax substitutes ---------------------------------------------------------------------------

void TF_EmpresaDetalhe::Q_SubstitutoAfterInsert(bde::TDataSet* DataSet) {
  NovaLinha(DataSet, "Vorna_Fis.SQ_Substituto_Tributario", "ID_SUBSTITUTO_TRIBUTARIO");
}

void TF_EmpresaDetalhe::b_adicionaClick(rtl::TObject*) {
  NovoFilho(*F_EmpresaDetalheSubstitutoTributario, Q_Substituto);
}

void TF_EmpresaDetalhe::b_modificaClick(rtl::TObject*) {
  AlteraFilho(*F_EmpresaDetalheSubstitutoTributario, Q_Substituto);
}

void TF_EmpresaDetalhe::b_excluiClick(rtl::TObject*) {
  ExcluiFilho(*F_EmpresaDetalheSubstitutoTributario, Q_Substituto);
}

// --- ICMS benefits -----------------------------------------------------------------------------

void TF_EmpresaDetalhe::qryEmpresaCSTAfterInsert(bde::TDataSet* DataSet) {
  NovaLinha(DataSet, "Vorna_Fis.SQ_EMPRESA_BENEFICIO_ICMS", "ID_EMPRESA_BENEFICIO_ICMS");
  DataSet->FieldByName("OPERACAO")->SetAsString("A");
  DataSet->FieldByName("OPERACAO_DESCRICAO")->SetAsString("Ambas");
}

void TF_EmpresaDetalhe::qryEmpresaCSTBeforePost(bde::TDataSet* DataSet) {
  validaBeneficioPorOperacao(DataSet->FieldByName("CODIGO_SITUACAO_TRIBUTARIA")->AsString(),
                             DataSet->FieldByName("OPERACAO")->AsString(),
                             DataSet->FieldByName("ID_EMPRESA_BENEFICIO_ICMS")->Value(),
                             DataSet->FieldByName("CODIGO_EMPRESA")->Value());
}

void TF_EmpresaDetalhe::validaBeneficioPorOperacao(const std::string& cst,
                                                   const std::string& operacao,
                                                   const rtl::Variant& id,
                                                   const rtl::Variant& empresa) {
  const std::optional<std::string> recusa = BeneficioDuplicado(cst, operacao, id, empresa);
  if (!recusa) return;
  vcl::MessageDlg(*recusa, vcl::mtWarning, vcl::mbOK);
  rtl::Abort();
}

void TF_EmpresaDetalhe::btnInserirBeneficioFiscalClick(rtl::TObject*) {
  NovoFilho(*F_EmpresaDetalheBeneficioFiscalICMS, qryEmpresaCST);
}

void TF_EmpresaDetalhe::btnAlterarBeneficioFiscalClick(rtl::TObject*) {
  AlteraFilho(*F_EmpresaDetalheBeneficioFiscalICMS, qryEmpresaCST);
}

void TF_EmpresaDetalhe::btnExcluirBeneficioFiscalClick(rtl::TObject*) {
  ExcluiFilho(*F_EmpresaDetalheBeneficioFiscalICMS, qryEmpresaCST);
}

void TF_EmpresaDetalhe::btnAtualizacaoBeneficioClick(rtl::TObject*) {
  ExigeDireito(NO_Insert, kSemInclusao);
  ExigeDireito(NO_Update, kSemAlteracao);
  SalvaEmpresaPrimeiro();
  if (!ckb_beneficioFiscal->Checked()) return;
  std::unique_ptr<TF_EmpresaDetalheBeneficioFiscal> wizard(
      vcl::NewForm<TF_EmpresaDetalheBeneficioFiscal>(this));
  wizard->codigo_empresa = EmpresaDosFilhos()->FieldByName("CODIGO_EMPRESA")->AsFloat();
  // The wizard commits its corrections row by row, so the list is read again however it ended.
  try {
    wizard->ShowModal();
  } catch (...) {
    wizard.reset();
    try {
      Reabre(qryEmpresaCST);
    } catch (const std::exception&) {
      // The showing's failure is the one reported.
    }
    throw;
  }
  wizard.reset();
  Reabre(qryEmpresaCST);
}

void TF_EmpresaDetalhe::grdEmpresaCSTDBTbDblClick(rtl::TObject*) {
  if (btnAlterarBeneficioFiscal->Enabled()) btnAlterarBeneficioFiscal->Click();
}

// --- Register 1601 -----------------------------------------------------------------------------

void TF_EmpresaDetalhe::Qr_HistoricoBancarioEFDBeforeOpen(bde::TDataSet*) {
  LigaEmpresa(Qr_HistoricoBancarioEFD, "codigo_empresa");
}

void TF_EmpresaDetalhe::Qr_HistoricoBancarioEFDAfterOpen(bde::TDataSet*) {
  HabilitaComandosFilhos();
}

void TF_EmpresaDetalhe::Qr_HistoricoBancarioEFDAfterInsert(bde::TDataSet* DataSet) {
  NovaLinha(DataSet, "VORNA_FIS.SQ_EMPRESA_HIST_BANCARIO_EFD", "ID_EMPRESA_HIST_BANCARIO_EFD");
}

void TF_EmpresaDetalhe::Qr_HistoricoBancarioEFDAfterPost(bde::TDataSet* DataSet) {
  GravaJa(DataSet);
}

void TF_EmpresaDetalhe::BtnInserirRegistro1601Click(rtl::TObject*) {
  ExigeDireito(NO_Insert, kSemInclusao);
  SalvaEmpresaPrimeiro();
  const rtl::Variant escolhido = Pesquisa(PesquisaHistoricoBancario1601SQL(CodigoEmpresa()));
  if (escolhido.IsNullOrEmpty()) return;
  if (Qr_HistoricoBancarioEFD->Locate("CODIGO_HISTORICO_BANCARIO", {escolhido},
                                      bde::loCaseInsensitive)) {
    vcl::ShowMessage("Histórico Já Selecionado, Selecione Outro!");
    return;
  }
  AdicionaEscolhido(Qr_HistoricoBancarioEFD, "CODIGO_HISTORICO_BANCARIO", escolhido);
}

void TF_EmpresaDetalhe::BtnExcluirRegistro1601Click(rtl::TObject*) {
  ExigeDireito(NO_Delete, kSemExclusao);
  if (Qr_HistoricoBancarioEFD->IsEmpty()) return;
  ExcluiEscolhido(Qr_HistoricoBancarioEFD);
}

// --- Substituted CFOPs -------------------------------------------------------------------------

void TF_EmpresaDetalhe::Qr_CFOP_SubstituidoBeforeOpen(bde::TDataSet*) {
  LigaEmpresa(Qr_CFOP_Substituido, "codigo_empresa");
}

void TF_EmpresaDetalhe::Qr_CFOP_SubstituidoAfterOpen(bde::TDataSet*) {
  HabilitaComandosFilhos();
}

void TF_EmpresaDetalhe::Qr_CFOP_SubstituidoAfterInsert(bde::TDataSet* DataSet) {
  NovaLinha(DataSet, "VORNA_FIS.SQ_CFOP_ICMSST_SUBSTITUIDO", "ID_CFOP_ICMSST_SUBSTITUIDO");
}

void TF_EmpresaDetalhe::Qr_CFOP_SubstituidoAfterPost(bde::TDataSet* DataSet) {
  GravaJa(DataSet);
}

void TF_EmpresaDetalhe::Btn_InserirCFOPSubstituidoClick(rtl::TObject*) {
  ExigeDireito(NO_Insert, kSemInclusao);
  SalvaEmpresaPrimeiro();
  const rtl::Variant escolhido = Pesquisa(PesquisaCFOPSubstituidoSQL(CodigoEmpresa()));
  if (escolhido.IsNullOrEmpty()) return;
  AdicionaEscolhido(Qr_CFOP_Substituido, "CODIGO_NATUREZA_OPERACAO",
                    rtl::Variant(escolhido.ToDouble()));
}

void TF_EmpresaDetalhe::Btn_ExcluirCFOPSubstituidoClick(rtl::TObject*) {
  ExigeDireito(NO_Delete, kSemExclusao);
  if (Qr_CFOP_Substituido->IsEmpty()) return;
  ExcluiEscolhido(Qr_CFOP_Substituido);
}

}  // namespace company
