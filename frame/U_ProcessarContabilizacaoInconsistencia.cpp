#include "U_ProcessarContabilizacaoInconsistencia.h"

#include "C_Global_Form5.h"
#include "U_RotinasGerais.h"

#include "vcl/Builder.h"

namespace frame {

TF_ProcessarContabilizacaoInconsistencia* F_ProcessarContabilizacaoInconsistencia = nullptr;

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(
    rtl::TComponent* AOwner)
    : TF_Single_Form5(AOwner) {
  SetName("F_ProcessarContabilizacaoInconsistencia");
  SetCaption("Inconsistências Contábeis");
  SetBorderIcons(vcl::biSystemMenu | vcl::biMinimize | vcl::biMaximize);
  SetClientWidth(760);
  SetClientHeight(420);

  ToolButton1 = CreateToolBarDivider(ToolBar1, "ToolButton1");
  B_Imprime = CreateToolBarButton(
      ToolBar1, "B_Imprime", "&Imprime", "Imprimir o relatório",
      vcl::Handler(this, &TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick));
  B_Imprime->SetLayout(vcl::blGlyphTop);

  Q_Inconsistencia = vcl::Make<bde::TQuery>(this, "Q_Inconsistencia");
  Q_Inconsistencia->SetDatabaseName(kDataBase);
  for (const char* linha : {"select i.*,", "       substr(i.descricao_erro, 1, 250) descricao",
                            "  from vorna_fis.inconsistencia_contabilizacao i", "order by i.data,",
                            "         i.especie"})
    Q_Inconsistencia->SQL().Add(linha);
  DS_Inconsistencia = vcl::Make<bde::TDataSource>(this, "DS_Inconsistencia");
  DS_Inconsistencia->SetDataSet(Q_Inconsistencia);

  cxGrid1 = vcl::Make<vcl::TcxGrid>(this, this, "cxGrid1").Align(vcl::alClient);
  cxGrid1DBTableView1 = vcl::Make<vcl::TcxGridDBTableView>(this, "cxGrid1DBTableView1");
  cxGrid1DBTableView1->SetDataSource(DS_Inconsistencia);
  cxGrid1DBTableView1->OptionsView.Footer = true;
  const struct {
    const char* field;
    const char* caption;
  } colunas[] = {
      {"CODIGO_EMPRESA", "Empresa"}, {"DATA", "Data"},           {"CHAVE", "Chave"},
      {"ESPECIE", "Espécie"},        {"DOCUMENTO", "Documento"}, {"DESCRICAO", "Descrição"}};
  for (const auto& c : colunas) {
    vcl::TcxGridDBColumn* coluna = cxGrid1DBTableView1->CreateColumn();
    coluna->SetFieldName(c.field);
    coluna->SetCaption(c.caption);
    coluna->SetHeaderAlignmentHorz(bde::taCenter);
  }
  cxGrid1DBTableView1->AddFooterSummary(cxGrid1DBTableView1->Columns(0), vcl::skCount, "Total:,0");
  cxGrid1->AddLevel()->SetGridView(cxGrid1DBTableView1);

  vcl::Bind(OnCreate, this, &TF_ProcessarContabilizacaoInconsistencia::FormCreate);
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate(rtl::TObject* Sender) {
  TF_Single_Form5::FormCreate(Sender);
  Q_Inconsistencia->Open();
  sEmpresaContabil = BuscaNomeEmpresa(EmpresaAtual().ToDouble());
  // Both ends of the period are today on the server, each read on its own.
  const std::string inicio = rtl::DateToStr(DataHoraServidor());
  sPeriodoContabil = inicio + " a " + rtl::DateToStr(DataHoraServidor());
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick(rtl::TObject*) {
  // No report is built behind the list: the button is shown and does nothing.
}

}  // namespace frame
