// Column maps: each item pairs a dataset column with the key of an outside JSON API and the type
// its value is written in. The unit builds the five maps of the bank-slip service at load and
// frees them at unload; nothing in the plug-ins reads them yet.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "rtl/Classes.h"

namespace frame {

// The ordinals are part of the type: 0 to 6 in this order.
enum TJSONTipoCampo : int {
  tpString,
  tpNumeric,
  tpInteger,
  tpBoolean,
  tpDate,
  tpDateTime,
  tpMoney
};

// One entry of a map. Its list does not own it: whoever frees a map frees its entries first.
class TDeDadosParaJSON : public rtl::TObject {
  RTL_CLASS(TDeDadosParaJSON, rtl::TObject)
 public:
  TDeDadosParaJSON(std::string NomeColunaDataSet, std::string NomeColunaAPI,
                   TJSONTipoCampo TipoDoCampoJSON);
  ~TDeDadosParaJSON() override;
  TDeDadosParaJSON(const TDeDadosParaJSON&) = delete;
  TDeDadosParaJSON& operator=(const TDeDadosParaJSON&) = delete;

  const std::string& NomeColunaDataSet() const { return FNomeColunaDataSet; }
  void SetNomeColunaDataSet(std::string v) { FNomeColunaDataSet = std::move(v); }
  const std::string& NomeColunaAPI() const { return FNomeColunaAPI; }
  void SetNomeColunaAPI(std::string v) { FNomeColunaAPI = std::move(v); }
  TJSONTipoCampo TipoDoCampoJSON() const { return FTipoDoCampoJSON; }
  void SetTipoDoCampoJSON(TJSONTipoCampo v) { FTipoDoCampoJSON = v; }

  // The entries alive in this plug-in: after the maps are freed it is 0, so none outlived them.
  static int Vivas();

 private:
  std::string FNomeColunaDataSet;
  std::string FNomeColunaAPI;
  TJSONTipoCampo FTipoDoCampoJSON;
};

// A row of a map's table: the item's text and the three values of its entry.
struct TLinhaMapa {
  std::string_view Texto;
  std::string_view Coluna;
  std::string_view Chave;
  TJSONTipoCampo Tipo;
};
// A row keyed by its dataset column, which is also the item's text.
constexpr TLinhaMapa Col(std::string_view coluna, std::string_view chave, TJSONTipoCampo tipo) {
  return {coluna, coluna, chave, tipo};
}
// A row known by its text alone: its entry carries only the type.
constexpr TLinhaMapa Item(std::string_view texto, TJSONTipoCampo tipo) {
  return {texto, {}, {}, tipo};
}

// One map of a unit: its name, its global and the table it is built from, in order.
struct TDefinicaoMapa {
  std::string_view Nome;
  const rtl::TStringList** Mapa;
  std::span<const TLinhaMapa> Linhas;
};

// Builds each map from its table, in order: an unsorted list that accepts duplicates, one item
// per row. On a failure the maps built so far are freed again before the error goes on.
void CriaMapas(std::span<const TDefinicaoMapa> mapas);
// Frees one map: nothing when it does not exist; else every entry in order, then the global is
// cleared and the list freed.
void LiberaMapa(const rtl::TStringList*& mapa);
void LiberaMapas(std::span<const TDefinicaoMapa> mapas);

// The bank-slip maps, read-only for their readers; they do not change between load and unload.
extern const rtl::TStringList* MapaBoletoTitulo;
extern const rtl::TStringList* MapaBoletoImpressao;
extern const rtl::TStringList* MapaBoletoCedente;
extern const rtl::TStringList* MapaBoletoConta;
extern const rtl::TStringList* MapaBoletoConvenio;

// The five maps by name, in the order they are built.
std::span<const TDefinicaoMapa> MapasBoleto();

// The unit's initialization and finalization, for the plug-ins' unit lists. The finalization is
// safe without an initialization, after a failed one, and twice.
void UDeDadosParaJSONInitialization();
void UDeDadosParaJSONFinalization();

}  // namespace frame
