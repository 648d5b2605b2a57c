#include "RelatorioBase.h"

#include <algorithm>

#include "U_RotinasGerais.h"

namespace frame {

namespace {

template <class T>
T* Novo(report::TQRBand* band, const char* name, int left, int top, int width, int height) {
  auto* p = new T(band);
  p->SetName(name);
  p->Left = left;
  p->Top = top;
  p->Width = width;
  p->Height = height;
  return p;
}

}  // namespace

TBandasRelatorio CriaBandasRelatorio(report::TQuickRep& r, const char* fonteTitulo) {
  r.Orientation = report::poPortrait;
  r.TopMargin = r.BottomMargin = r.LeftMargin = r.RightMargin = 10;
  r.Font.SetName("Arial");
  r.Font.SetSize(10);
  r.FirstPageHeader = true;
  r.LastPageFooter = true;
  r.PreviewCaption = "Visualização";

  TBandasRelatorio b;
  b.Cabecalho = new report::TQRBand(&r, report::rbPageHeader);
  b.Cabecalho->SetName("QRBand2");
  b.Cabecalho->Height = 52;
  b.Logo = Novo<report::TQRImage>(b.Cabecalho, "QRImage1", 0, 2, 145, 47);
  b.Logo->Stretch = true;
  b.Titulo = Novo<report::TQRLabel>(b.Cabecalho, "QRLabel1", 0, 20, 500, 24);
  b.Titulo->Caption = "Título do Relatório";
  b.Titulo->Font.SetName(fonteTitulo);
  b.Titulo->Font.SetSize(14);
  b.Titulo->Alignment = bde::taRightJustify;
  b.Titulo->AlignToBand = true;
  b.LinhaCabecalho = Novo<report::TQRShape>(b.Cabecalho, "", 0, 50, 0, 1);

  b.Rodape = new report::TQRBand(&r, report::rbPageFooter);
  b.Rodape->SetName("QRBand4");
  b.Rodape->Height = 22;
  b.Produto = Novo<report::TQRLabel>(b.Rodape, "QRLabel4", 0, 4, 200, 17);
  b.Produto->Caption = kNomeProduto;
  b.Emissao = Novo<report::TQRLabel>(b.Rodape, "QRLabel5", 306, 4, 60, 17);
  b.Emissao->Caption = "Emissão:";
  b.DataHora = Novo<report::TQRSysData>(b.Rodape, "QRSysData1", 368, 4, 140, 17);
  b.DataHora->Data = report::sdDateTime;
  b.Pagina = Novo<report::TQRLabel>(b.Rodape, "QRLabel6", 596, 4, 52, 17);
  b.Pagina->Caption = "Página:";
  b.NumeroPagina = Novo<report::TQRSysData>(b.Rodape, "QRSysData2", 650, 4, 68, 17);
  b.NumeroPagina->Data = report::sdPageNumber;
  b.LinhaRodape = Novo<report::TQRShape>(b.Rodape, "", 0, 0, 0, 1);
  return b;
}

namespace {

int ProximaPosicao(const report::TQRBand& band) {
  int right = -1;
  for (const report::TPrintable* p : band.Printables()) right = std::max(right, p->Left + p->Width);
  return right < 0 ? 0 : right + 10;
}

}  // namespace

void AdicionaColuna(report::TQuickRep& r, report::TQRBand& titulos, report::TQRBand& detalhe,
                    const TColunaListagem& coluna,
                    std::initializer_list<report::TPrintable*> rodape) {
  if (coluna.Campo && coluna.Campo->Secret()) return;
  const int left = ProximaPosicao(titulos);
  auto* label = new report::TQRLabel(&titulos);
  label->Left = left;
  label->Top = 2;
  label->Height = titulos.Height - 3;
  label->Width = coluna.Largura;
  label->Caption = coluna.Titulo;
  label->Font.SetStyle(vcl::fsBold);
  label->Alignment = coluna.AlinhamentoTitulo;
  label->Transparent = true;
  auto* text = new report::TQRDBText(&detalhe);
  text->Left = label->Left;
  text->Width = label->Width;
  text->Top = 1;
  text->Height = detalhe.Height - 1;
  text->Alignment = coluna.AlinhamentoTexto;
  text->DataSet = r.DataSet;
  text->DataField = coluna.Campo ? coluna.Campo->FieldName() : std::string();
  if (text->Left + text->Width > detalhe.Width() && r.Orientation == report::poPortrait) {
    const int before = detalhe.Width();
    r.Orientation = report::poLandscape;
    const int shift = detalhe.Width() - before;  // the bands widen with the page
    for (report::TPrintable* p : rodape) p->Left += shift;
  }
  if (text->Left + text->Width > detalhe.Width()) {
    delete text;
    delete label;
  }
}

void CarregaLogotipo(report::TQRImage& imagem) {
  if (!imagem.Enabled || imagem.Tag == 1) return;
  imagem.Tag = 1;
  try {
    if (auto logo = LogotipoEmpresa())
      imagem.Picture.Assign(logo->Pixmap());
    else
      imagem.Picture.Clear();
  } catch (const std::exception&) {
    // A logo that does not read: the report prints without it.
    imagem.Picture.Clear();
  }
}

}  // namespace frame
