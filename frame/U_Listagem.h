// The older printed listing: one column per visible column of a data grid, titles on a silver
// band, one line per row of the grid's dataset.
#pragma once

#include "U_Relatorio_Default.h"

namespace vcl {
class TDBGrid;
}

namespace frame {

class TF_Listagem : public TF_Relatorio_Default {
  RTL_CLASS(TF_Listagem, TF_Relatorio_Default)
 public:
  explicit TF_Listagem(rtl::TComponent* AOwner);

  report::TQRBand* ColumnHeaderBand1 = nullptr;
  report::TQRBand* DetailBand1 = nullptr;

  // Lays out the report held in F_Listagem from the grid: its dataset, and each visible column
  // with the grid's width and alignments.
  void CriaRelatorio(vcl::TDBGrid* Grid);
};

// The listing being built; the caller keeps it here until it frees it.
extern TF_Listagem* F_Listagem;

}  // namespace frame
