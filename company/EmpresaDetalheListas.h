// The four fiscal child lists of the company's detail screen: their statements, which of their
// commands a user may run, and the uniqueness rule of the ICMS benefits. The screen's own part
// (queries, grids, buttons and handlers of TF_EmpresaDetalhe) is in EmpresaDetalheListas.cpp.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "rtl/Variant.h"

#include "EmpresaSql.h"

namespace company {

// The read statements of the lists, each with the company parameter :CODIGO_EMPRESA.
const SqlLines& Q_SubstitutoSQL();
const SqlLines& qryEmpresaCSTSQL();
const SqlLines& Qr_HistoricoBancarioEFDSQL();
// A row stores the CFOP as a whole number or as one of its variants (1403.001); it is listed
// once, as the whole number, named after the nature of exactly its code or else the CFOP's
// lowest variant.
const SqlLines& Qr_CFOP_SubstituidoSQL();

// The lookups of the two lists picked without a dialog: what the company may still add. The
// company code is written into the text, so it is taken as an integer only.
std::string PesquisaHistoricoBancario1601SQL(std::int64_t empresa);
std::string PesquisaCFOPSubstituidoSQL(std::int64_t empresa);

// What decides a child list's commands.
struct TEstadoFilho {
  bool Trava = false;     // the read-only lock of the screen
  bool NoInsert = false;  // NO_INSERT
  bool NoDelete = false;  // NO_DELETE
  bool Chave = true;      // the page's switch ("Gerar Registro 1601"); true where none
  bool TemLinha = false;  // the list has a current row
  bool NoUpdate = false;  // NO_UPDATE: a change of a row is refused, an add is not
};
struct TComandosFilho {
  bool Adiciona = false;
  bool Modifica = false;
  bool Exclui = false;
};
TComandosFilho ComandosFilho(const TEstadoFilho& e);
// "Atualização Benefício" inserts and changes: both rights, the switch and no lock.
bool AtualizacaoBeneficioHabilitada(const TEstadoFilho& e);

// The warning that refuses a benefit row for the CST and operation, or none. Reads the company's
// other rows (not `id`) on "Data_Base"; a row with no operation counts for no operation.
std::optional<std::string> BeneficioDuplicado(const std::string& cst, const std::string& operacao,
                                              const rtl::Variant& id, const rtl::Variant& empresa);

}  // namespace company
