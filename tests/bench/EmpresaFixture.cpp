#include "EmpresaFixture.h"

#include <cctype>
#include <stdexcept>
#include <string>

namespace bench {

void AddCompanies(ora::Connection& c, int total) {
  if (c.scalar("SELECT COUNT(*) FROM VORNA_FIS.EMPRESA WHERE CODIGO_EMPRESA BETWEEN 1 AND 4")
          .asInteger() != kDemoCompanies)
    throw std::runtime_error("the demo database does not hold companies 1 to 4");
  auto desc = c.prepare("SELECT * FROM VORNA_FIS.EMPRESA WHERE 1 = 0");
  desc->execute();
  std::string columns, values;
  for (int i = 0; i < desc->columnCount(); ++i) {
    const std::string& name = desc->column(i).name;
    const char* sep = i ? ", " : "";
    columns += sep + name;
    if (name == "CODIGO_EMPRESA")
      values += sep + std::string("CODIGO_EMPRESA + :deslocamento");
    else if (name == "RAZAO_SOCIAL")
      values += sep + std::string("RAZAO_SOCIAL || ' ' || (CODIGO_EMPRESA + :deslocamento)");
    else
      values += sep + name;
  }
  desc->reset();
  c.startTransaction();
  auto ins = c.prepare("INSERT INTO VORNA_FIS.EMPRESA (" + columns + ") SELECT " + values +
                       " FROM VORNA_FIS.EMPRESA WHERE CODIGO_EMPRESA <= 4"
                       "   AND CODIGO_EMPRESA + :deslocamento <= :total");
  const int deslocamento = ins->paramIndex("deslocamento"), limite = ins->paramIndex("total");
  for (int d = kDemoCompanies; d < total; d += kDemoCompanies) {
    ins->bind(deslocamento, ora::Value::integer(d));
    ins->bind(limite, ora::Value::integer(total));
    ins->execute();
  }
  c.execute(
      "INSERT INTO VORNA_FIS.FILIAL (CODIGO_EMPRESA, CODIGO_EMPRESA_FILIAL) "
      "SELECT 1, CODIGO_EMPRESA FROM VORNA_FIS.EMPRESA WHERE CODIGO_EMPRESA > 4");
  c.commit();
  if (c.scalar("SELECT COUNT(*) FROM VORNA_FIS.EMPRESA").asInteger() != total)
    throw std::runtime_error("the companies were not all added");
}

std::string RawText(ora::Connection& c, const std::string& statement) {
  c.prepare(statement);
  std::string sql = c.lastTranslation();
  auto partOfName = [](char ch) {
    return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_';
  };
  for (std::size_t p = 0; (p = sql.find("NVL(", p)) != std::string::npos; ++p)
    if (p == 0 || !partOfName(sql[p - 1])) sql.replace(p, 3, "IFNULL");
  return sql;
}

}  // namespace bench
