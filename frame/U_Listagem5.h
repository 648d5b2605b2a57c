// The newer printed listing: from a data grid or either DevExpress view, one column per grid
// column, titles on a silver band, one line per row of the dataset.
#pragma once

#include "U_Relatorio_Default5.h"

namespace vcl {
class TDBGrid;
class TcxGridDBTableView;
class TcxGridDBBandedTableView;
}  // namespace vcl

namespace frame {

class TF_Listagem5 : public TF_Relatorio_Default5 {
  RTL_CLASS(TF_Listagem5, TF_Relatorio_Default5)
 public:
  explicit TF_Listagem5(rtl::TComponent* AOwner);

  report::TQRBand* ColumnHeaderBand1 = nullptr;
  report::TQRBand* DetailBand1 = nullptr;

  // Every column of a data grid, hidden ones too; numbers right-justified.
  void CriaRelatorio(vcl::TDBGrid* Grid);
  // Every column of a table view, hidden ones too; texts, numbers and date-times right-justified.
  void CriaRelatorio(vcl::TcxGridDBTableView* cxGridTV);
  // The visible columns of a banded view, aligned as a table view's.
  void CriaRelatorio(vcl::TcxGridDBBandedTableView* cxGridBDTV);

 private:
  void Coluna(const std::string& titulo, int largura, bde::TField* campo, bool visao);
  void DosCampos(vcl::TcxGridDBTableView* view, bool soVisiveis);
};

// The listing being built; the caller keeps it here until it frees it.
extern TF_Listagem5* F_Listagem5;

}  // namespace frame
