#include "ColumnMapCalls.h"

#include <string>
#include <vector>

#include "HostScript.h"
#include "rtl/SysUtils.h"

namespace frame {

namespace {

constexpr const char* kCount = "Mapa.Count";
constexpr const char* kItem = "Mapa.Item";

const rtl::TStringList* Procura(const std::vector<TDefinicaoMapa>& mapas, std::string_view nome) {
  for (const TDefinicaoMapa& m : mapas)
    if (m.Nome == nome) return *m.Mapa;
  return nullptr;
}

std::string Aspas(const std::string& s) {
  return "\"" + s + "\"";
}

}  // namespace

const char* NomeTipoCampo(TJSONTipoCampo tipo) {
  static constexpr const char* kNomes[] = {"tpString", "tpNumeric",  "tpInteger", "tpBoolean",
                                           "tpDate",   "tpDateTime", "tpMoney"};
  const int i = static_cast<int>(tipo);
  return i >= 0 && i < static_cast<int>(std::size(kNomes)) ? kNomes[i] : "?";
}

void RegisterColumnMapCalls(std::initializer_list<std::span<const TDefinicaoMapa>> conjuntos) {
  std::vector<TDefinicaoMapa> mapas;
  for (const auto& c : conjuntos) mapas.insert(mapas.end(), c.begin(), c.end());
  RegisterScriptCall(kCount, [mapas](const std::string& nome) {
    const rtl::TStringList* mapa = Procura(mapas, nome);
    return mapa ? std::to_string(mapa->Count()) : std::string("absent");
  });
  RegisterScriptCall(kItem, [mapas](const std::string& arg) {
    const auto blank = arg.rfind(' ');
    const rtl::TStringList* mapa =
        blank == std::string::npos ? nullptr : Procura(mapas, arg.substr(0, blank));
    if (!mapa) return std::string("absent");
    const std::string posicao = arg.substr(blank + 1);
    const long long n = rtl::StrToIntDef(posicao, 0);
    if (std::to_string(n) != posicao || n < 1 || n > mapa->Count()) return std::string("none");
    const auto* e = static_cast<const TDeDadosParaJSON*>(mapa->Objects(static_cast<int>(n - 1)));
    return Aspas(e->NomeColunaDataSet()) + " " + Aspas(e->NomeColunaAPI()) + " " +
           Aspas(NomeTipoCampo(e->TipoDoCampoJSON()));
  });
}

void UnregisterColumnMapCalls() {
  UnregisterScriptCall(kCount);
  UnregisterScriptCall(kItem);
}

}  // namespace frame
