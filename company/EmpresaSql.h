// The statements of the company record as the company list's form holds them: the list query
// Q_Empresa, the three statements of its update object Upd_Empresa and the account query
// Q_ValidaConta. Each is a list of lines, as a query's SQL property keeps it.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace company {

using SqlLines = std::vector<std::string>;

// Every company with the descriptions of its coded columns: EMPRESA.* and then the joined
// columns, ordered by CODIGO_EMPRESA. A company whose UF or country finds no row is not listed.
const SqlLines& Q_EmpresaSQL();

// Upd_Empresa. Parameters are named after the columns (the row's new values) and
// :OLD_CODIGO_EMPRESA (the key as read). The modify never writes the key.
const SqlLines& Upd_EmpresaModifySQL();
const SqlLines& Upd_EmpresaInsertSQL();
const SqlLines& Upd_EmpresaDeleteSQL();

// The id and the number of child accounts of the account :numero_conta of the company
// :codigo_empresa or of its head office; no row when there is none.
const SqlLines& Q_ValidaContaSQL();

// The columns Upd_Empresa writes: CODIGO_EMPRESA, then the 194 others in the order of the
// statements. Every other column of the table is read and never written.
std::span<const char* const> ColunasGravadasEmpresa();

// The lines joined as one statement, each line ended by a line break.
std::string TextoSQL(const SqlLines& lines);

}  // namespace company
