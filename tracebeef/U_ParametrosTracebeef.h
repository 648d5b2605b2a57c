// The Tracebeef code links: seven tabs, each linking the rows of one of the slaughterhouse's
// livestock code tables to the rows of the matching Tracebeef code table. The user types a
// Tracebeef code or picks one (F3 or the column's button); a changed row is written the moment
// it is posted. No row is created or deleted here.
#pragma once

#include <array>
#include <string>

#include "C_EntryGrid5.h"
#include "rtl/Variant.h"
#include "vcl/Keys.h"

namespace bde {
class TQuery;
class TDataSource;
class TUpdateSQL;
}  // namespace bde
namespace vcl {
class TPageControl;
class TTabSheet;
class TcxGrid;
class TcxGridDBColumn;
class TcxGridDBTableView;
}  // namespace vcl

namespace tracebeef {

class TF_ParametrosTracebeef;
extern TF_ParametrosTracebeef* F_ParametrosTracebeef;

// The components of one tab, named after its suffix (tabQualidade, Q_Qualidade, DS_Qualidade,
// UPD_Qualidade, cxGridQualidade, cxGridQualidadeDBTV and its four columns).
struct TAbaTracebeef {
  vcl::TTabSheet* Tab = nullptr;
  bde::TQuery* Query = nullptr;
  bde::TDataSource* DataSource = nullptr;
  bde::TUpdateSQL* Update = nullptr;
  vcl::TcxGrid* Grid = nullptr;
  vcl::TcxGridDBTableView* View = nullptr;
  vcl::TcxGridDBColumn* ColunaCodigo = nullptr;
  vcl::TcxGridDBColumn* ColunaDescricao = nullptr;
  vcl::TcxGridDBColumn* ColunaTracebeef = nullptr;
  vcl::TcxGridDBColumn* ColunaDescricaoTracebeef = nullptr;
};

class TF_ParametrosTracebeef : public TF_EntryGrid5 {
  RTL_CLASS(TF_ParametrosTracebeef, TF_EntryGrid5)
 public:
  static constexpr int kAbas = 7;
  explicit TF_ParametrosTracebeef(rtl::TComponent* AOwner);
  ~TF_ParametrosTracebeef() override;

  vcl::TPageControl* PageControl1 = nullptr;
  // In the order the page control shows them: Qualidade, Raça, Tipificação, Idade, Espécie,
  // Destino, Motivo Entrada DIF.
  const TAbaTracebeef& Aba(int i) const { return abas_.at(static_cast<std::size_t>(i)); }

  void FormShow(rtl::TObject* Sender);
  void FormClose(rtl::TObject* Sender, vcl::TCloseAction& Action);
  void PageControl1Change(rtl::TObject* Sender);
  // "&Sair" finishes an open cell editor before the close posts the rows.
  void B_SairClick(rtl::TObject* Sender);

  // Per tab: the view's keys, the Tracebeef column's button (and F3), the typed code's check,
  // and the write of a posted row.
#define VORNA_ABA_TRACEBEEF(T, COLUNA, BOTAO)                                                   \
  void cxGrid##T##DBTVEditKeyDown(vcl::TcxGridDBTableView* Sender, vcl::TcxGridDBColumn* AItem, \
                                  vcl::Word& Key, vcl::TShiftState Shift);                      \
  void BOTAO(rtl::TObject* Sender, int AButtonIndex);                                           \
  void COLUNA##PropertiesValidate(rtl::TObject* Sender, rtl::Variant& DisplayValue,             \
                                  std::string& ErrorText, bool& Error);                         \
  void Q_##T##AfterPost(bde::TDataSet* DataSet);
  VORNA_ABA_TRACEBEEF(Qualidade, cxGridQualidadeDBTVCODIGO_TRACEBEEF,
                      cxGridQualidadeDBTVCODIGOPropertiesButtonClick)
  VORNA_ABA_TRACEBEEF(Raca, cxGridRacaDBTVCODIGO_TRACEBEEF_RACA,
                      cxGridRacaDBTVCODIGO_TRACEBEEF_RACAPropertiesButtonClick)
  VORNA_ABA_TRACEBEEF(Tipificacao, cxGridTipificacaoDBTVCODIGO_TRACEBEEF_TIPIFICACAO,
                      cxGridTipificacaoDBTVCODIGO_TRACEBEEF_TIPIFICACAOPropertiesButtonClick)
  VORNA_ABA_TRACEBEEF(Idade, cxGridIdadeDBTVCODIGO_TRACEBEEF_IDADE,
                      cxGridIdadeDBTVCODIGO_TRACEBEEF_IDADEPropertiesButtonClick)
  VORNA_ABA_TRACEBEEF(Especie, cxGridEspecieDBTVCODIGO_TRACEBEEF_ESPECIE,
                      cxGridEspecieDBTVCODIGO_TRACEBEEF_ESPECIEPropertiesButtonClick)
  VORNA_ABA_TRACEBEEF(Destino, cxGridDestinoDBTVCODIGO_TRACEBEEF_DESTINO,
                      cxGridDestinoDBTVCODIGO_TRACEBEEF_DESTINOPropertiesButtonClick)
  VORNA_ABA_TRACEBEEF(MotivoEntradaDIF, cxGridMotivoEntradaDIFDBTVCODIGO_TRACEBEEF_MOTIVO,
                      cxGridMotivoEntradaDIFDBTVCODIGO_TRACEBEEF_MOTIVOPropertiesButtonClick)
#undef VORNA_ABA_TRACEBEEF

 private:
  // The shared steps behind the handlers, by tab.
  void ValidaCodigoTracebeef(int aba, const rtl::Variant& codigo, std::string& mensagem,
                             bool& erro);
  void TeclaNaGrade(int aba, vcl::Word& Key);
  void EscolheCodigo(int aba);
  void ValidaDigitado(int aba, rtl::Variant& DisplayValue, std::string& ErrorText, bool& Error);
  void Grava(int aba);
  // An open cell editor is finished as if the cell were left: an accepted code is stored, a
  // refused one shows its message and is dropped.
  void FinalizaEdicao();
  // Posts every tab's pending row, in tab order; the first failure is raised after all tried.
  void GravaPendentes();

  std::array<TAbaTracebeef, kAbas> abas_{};
};

}  // namespace tracebeef
