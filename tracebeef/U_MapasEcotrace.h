// The column maps of the ECOTRACE traceability API: slaughter-data columns paired with the API's
// JSON keys. Built at load and freed at unload; nothing in the plug-in reads them yet.
#pragma once

#include <span>

#include "UDeDadosParaJSON.h"

namespace tracebeef {

// Read-only for their readers; they do not change between load and unload. A row without a
// dataset column carries a single blank as its column, in the item and in the entry.
extern const rtl::TStringList* MapaLoteAbate;
extern const rtl::TStringList* MapaNotaFiscalProdutor;
extern const rtl::TStringList* MapaCarcaca;
extern const rtl::TStringList* MapaPesagemCarcaca;
extern const rtl::TStringList* MapaPesagemCarcacaSemLote;
extern const rtl::TStringList* MapaCarcacaSemPeso;
extern const rtl::TStringList* MapaLoteFornecedor;
extern const rtl::TStringList* MapaLadoCarcaca;

// Frees one map: nothing when it does not exist; else its entries in order, then the reference
// is cleared and the list freed.
using frame::LiberaMapa;

// The eight maps by name, in the order they are built.
std::span<const frame::TDefinicaoMapa> MapasEcotrace();

// The unit's initialization and finalization, for the plug-in's unit list; the finalization is
// safe without an initialization, after a failed one, and twice.
void U_MapasEcotraceInitialization();
void U_MapasEcotraceFinalization();

}  // namespace tracebeef
