#include "U_ProcessarContabilizacaoInconsistencia.h"

#include "C_Global_Form5.h"
#include "RelatorioBase.h"
#include "U_RotinasGerais.h"

#include <string_view>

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
      ToolBar1, "B_Imprime", vcl::TButtonRole::Print, "&Imprime", "Imprimir o relatório",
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
  // The codes are at least as wide as their titles and a date; the description takes the rest.
  cxGrid1DBTableView1->OptionsView.ColumnAutoWidth = true;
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
    coluna->AutoWidthSizable = std::string_view(c.field) == "DESCRICAO";
  }
  cxGrid1DBTableView1->AddFooterSummary(cxGrid1DBTableView1->Columns(0), vcl::skCount, "Total:,0");
  cxGrid1->AddLevel()->SetGridView(cxGrid1DBTableView1);
  CriaRelatorio();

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

namespace {

template <class T>
T* Novo(report::TReportBand* band, int left, int top, int width, int height = 17) {
  auto* p = new T(band);
  p->Left = left;
  p->Top = top;
  p->Width = width;
  p->Height = height;
  return p;
}

// The report's columns: left, width, alignment, the field printed and its title. The
// description takes what is left of the width as a memo.
struct TColunaRelatorio {
  int left, width;
  bde::TAlignment alignment;
  const char* field;
  const char* title;
};
constexpr TColunaRelatorio kColunas[] = {
    {0, 56, bde::taRightJustify, "CODIGO_EMPRESA", "Empresa"},
    {62, 68, bde::taLeftJustify, "DATA", "Data"},
    {136, 56, bde::taRightJustify, "CHAVE", "Chave"},
    {200, 52, bde::taLeftJustify, "ESPECIE", "Espécie"},
    {258, 82, bde::taLeftJustify, "DOCUMENTO", "Documento"},
    {346, 0, bde::taLeftJustify, "DESCRICAO_ERRO", "Descrição"},
};

}  // namespace

void TF_ProcessarContabilizacaoInconsistencia::CriaRelatorio() {
  Q_Relatorio = vcl::Make<report::TppBDEPipeline>(this, "Q_Relatorio");
  Q_Relatorio->DataSource = DS_Inconsistencia;
  Relatorio = vcl::Make<report::TppReport>(this, "Relatorio");
  Relatorio->DataPipeline = Q_Relatorio;
  Relatorio->TopMargin = Relatorio->LeftMargin = Relatorio->RightMargin = 6.35;
  Relatorio->BottomMargin = 19.05;
  Relatorio->ReportTitle = "Relação Inconsistências Contabilização";
  Relatorio->BeforePrint = [this](report::TReport* s, bool& p) { RelatorioBeforePrint(s, p); };
  const int largura = Relatorio->PageWidth();

  auto* header = new report::TppBand(Relatorio, report::rbPageHeader);
  header->SetName("ppHeaderBand1");
  header->Height = 96;
  auto* titulo = Novo<report::TppLabel>(header, 0, 0, 500, 24);
  titulo->SetName("ppLabelTitulo");
  titulo->Caption = Relatorio->ReportTitle;
  titulo->Font.SetSize(14);
  titulo->Alignment = bde::taRightJustify;
  titulo->AlignToBand = true;
  Novo<report::TppLabel>(header, 0, 34, 64)->Caption = "Empresa:";
  pplbEmpresa = Novo<report::TppLabel>(header, 66, 34, largura - 66);
  pplbEmpresa->SetName("pplbEmpresa");
  pplbEmpresa->Caption = "-";
  Novo<report::TppLabel>(header, 0, 52, 64)->Caption = "Período:";
  pplbPeriodo = Novo<report::TppLabel>(header, 66, 52, largura - 66);
  pplbPeriodo->SetName("pplbPeriodo");
  pplbPeriodo->Caption = "-";
  Novo<report::TppLine>(header, 0, 73, 0, 1);
  for (const auto& c : kColunas) {
    auto* l = Novo<report::TppLabel>(header, c.left, 76, c.width ? c.width : largura - c.left);
    l->Caption = c.title;
    l->Alignment = c.alignment;
    l->Font.SetStyle(vcl::fsBold);
  }
  Novo<report::TppLine>(header, 0, 94, 0, 1);

  auto* detail = new report::TppBand(Relatorio, report::rbDetail);
  detail->SetName("ppDetailBand1");
  detail->Height = 18;
  for (const auto& c : kColunas) {
    report::TReportDBText* t = nullptr;
    if (c.width)
      t = Novo<report::TppDBText>(detail, c.left, 1, c.width);
    else
      t = Novo<report::TppDBMemo>(detail, c.left, 1, largura - c.left);
    t->SetName(std::string("ppDB_") + c.field);
    t->DataSet = Q_Inconsistencia;
    t->DataField = c.field;
    t->Alignment = c.alignment;
  }

  auto* footer = new report::TppBand(Relatorio, report::rbPageFooter);
  footer->SetName("ppFooterBand1");
  footer->Height = 24;
  footer->FrameTop = true;
  Novo<report::TppLabel>(footer, 0, 5, 200)->Caption = kNomeProduto;
  Novo<report::TppLabel>(footer, 330, 5, 60)->Caption = "Emissão:";
  Novo<report::TppSystemVariable>(footer, 392, 5, 90)->Data = report::sdDate;
  Novo<report::TppLabel>(footer, largura - 110, 5, 40)->Caption = "Pag.:";
  auto* pagina = Novo<report::TppSystemVariable>(footer, largura - 68, 5, 68);
  pagina->Data = report::sdPageNumber;
  pagina->Alignment = bde::taRightJustify;
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick(rtl::TObject*) {
  Relatorio->DeviceType = "Printer";
  Relatorio->Print();
}

void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint(report::TReport*, bool&) {
  pplbEmpresa->Caption = sEmpresaContabil;
  pplbPeriodo->Caption = sPeriodoContabil;
}

}  // namespace frame
