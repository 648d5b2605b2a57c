// The code fields of the company's detail screen: the Fundersul account query and its check,
// and the way the save shows a refused field.
#include "U_Empresa.h"
#include "U_EmpresaDetalhe.h"
#include "U_RotinasGerais.h"
#include "db/Fields.h"
#include "vcl/Builder.h"
#include "vcl/ComCtrls.h"
#include "vcl/Graphics.h"

namespace company {
namespace {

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

}  // namespace

void TF_EmpresaDetalhe::CriaCodigos() {
  Q_ContaContabil = vcl::Make<bde::TQuery>(this, "Q_ContaContabil");
  Q_ContaContabil->SetDatabaseName(frame::kDataBase);
  for (const std::string& l : kContaContabilSQL) Q_ContaContabil->SQL().Add(l);
}

void TF_EmpresaDetalhe::verifica_conta_contabil(double conta) {
  bde::TQuery* t = F_Empresa->Q_Empresa;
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
    // The read-only lock keeps every lookup button off.
    if (botao) botao->SetEnabled(ligado && !NO_Update);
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
  if (!campo) return;
  if (auto* c = dynamic_cast<vcl::TWinControl*>(FindComponent(campo)))
    if (c->CanFocus()) c->SetFocus();
}

}  // namespace company
