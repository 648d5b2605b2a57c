// The questions a script may put about the column maps a plug-in carries, which nothing else
// reads ("expect-call" in docs/erp-host-script.md):
//   Mapa.Count NAME  the number of items of the map, or "absent" for a map not carried (or not
//                    built);
//   Mapa.Item NAME N the item at 1-based position N as its column, key and type name, each
//                    quoted ("absent" for a map not carried, "none" for a position out of range).
// Neither question changes a map.
#pragma once

#include <initializer_list>
#include <span>

#include "UDeDadosParaJSON.h"

namespace frame {

// The plug-in's sets of maps, as their units give them (their definitions outlive the calls).
void RegisterColumnMapCalls(std::initializer_list<std::span<const TDefinicaoMapa>> conjuntos);
void UnregisterColumnMapCalls();

// "tpString" ... "tpMoney".
const char* NomeTipoCampo(TJSONTipoCampo tipo);

}  // namespace frame
