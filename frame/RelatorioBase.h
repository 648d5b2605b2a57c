// What both listing bases build alike: the header and footer bands with their printables, and
// the logo step, so the two bases differ only where they really do.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>

#include "db/Fields.h"
#include "report/QuickRpt.h"
#include "vcl/Application.h"

namespace frame {

// The product caption of the listings' footer.
inline constexpr const char* kNomeProduto = "Vorna ERP";

struct TBandasRelatorio {
  report::TQRBand* Cabecalho = nullptr;
  report::TQRImage* Logo = nullptr;
  report::TQRLabel* Titulo = nullptr;
  report::TQRShape* LinhaCabecalho = nullptr;
  report::TQRBand* Rodape = nullptr;
  report::TQRLabel* Produto = nullptr;
  report::TQRLabel* Emissao = nullptr;
  report::TQRSysData* DataHora = nullptr;
  report::TQRLabel* Pagina = nullptr;
  report::TQRSysData* NumeroPagina = nullptr;
  report::TQRShape* LinhaRodape = nullptr;
};

// The page set-up and bands of a listing base; `titulo` is the title's face.
TBandasRelatorio CriaBandasRelatorio(report::TQuickRep& r, const char* fonteTitulo);

// One grid column as a listing prints it.
struct TColunaListagem {
  std::string Titulo;
  int Largura = 64;
  bde::TAlignment AlinhamentoTitulo = bde::taLeftJustify;
  bde::TAlignment AlinhamentoTexto = bde::taLeftJustify;
  bde::TField* Campo = nullptr;
};

// Adds the column's title label and data text 10 pixels right of what the bands hold (the
// first at the left edge). A text that passes the band turns a portrait page to landscape,
// moving `rodape`'s items 328 pixels right; if it still passes, the column is left out.
// A password column is never printed.
void AdicionaColuna(report::TQuickRep& r, report::TQRBand& titulos, report::TQRBand& detalhe,
                    const TColunaListagem& coluna,
                    std::initializer_list<report::TPrintable*> rodape);

// Once per report object: the current company's logo into the image (none leaves it empty);
// a failure is not retried and never stops the printing.
void CarregaLogotipo(report::TQRImage& imagem);

// Creates the listing into its unit's global reference (owned by the application), lays it out
// from the grid, titles it and previews it; the report is freed and the reference cleared
// however that ends, and an error goes on to the caller.
template <class Listagem, class Grade>
void ImprimeListagem(Listagem*& global, Grade* grade, const std::string& titulo) {
  struct Libera {
    Listagem*& global;
    std::unique_ptr<Listagem> relatorio;
    ~Libera() { global = nullptr; }
  } r{global, std::make_unique<Listagem>(&vcl::Application())};
  global = r.relatorio.get();
  r.relatorio->CriaRelatorio(grade);
  r.relatorio->QRLabel1->Caption = titulo;
  r.relatorio->ReportTitle = titulo;
  r.relatorio->PreviewModal();
}

}  // namespace frame
