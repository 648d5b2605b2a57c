// The VORNA_FIS packages the frame calls: the accounting-posting inconsistencies and the ledger
// accounts.
#pragma once

#include "Ora.h"

namespace erpdb {

// VORNA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA / ZERA_INCONSISTENCIA,
// VORNA_FIS.PKG_CONTABILIZACAO.TESTE_FALHA (stages a row and fails) and TESTE_REGISTRA (stages
// a row), and VORNA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS.
void RegisterPkgVornaFis(ora::Registry& r);

}  // namespace erpdb
