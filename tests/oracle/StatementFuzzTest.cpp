// Mutations of the statements the plug-ins run, from a fixed seed: each must run or be refused
// with an Oracle error (never an internal one), within a time bound, and a refused one must
// leave the probe table as it was. Under the sanitizer build a crash or a report fails it too.
// VORNA_FUZZ_MUTATIONS sets the number of mutations for a longer run by hand.
#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "GuardFixture.h"

namespace oraguard {
namespace {

// As the plug-ins and the frame write them (lookups, the rights triple, the session rows, the
// company register, the error window, the posting inconsistencies), and DML on the probe table.
const char* const kSeeds[] = {
    "SELECT NVL(vorna.pkg_vorna.get_NO_INSERT,0) NO_INSERT, NVL(vorna.pkg_vorna.get_NO_UPDATE,0) "
    "NO_UPDATE, NVL(vorna.pkg_vorna.get_NO_DELETE,0) NO_DELETE from DUAL",
    "select * from vorna.vorna_session where name like '*BDE*%' order by n_value",
    "delete vorna.vorna_session where name like '*BDE*%'",
    "select VORNA.PKG_VORNA.Get_Empresa EMPRESA from dual",
    "SELECT SYSDATE \"Data\" FROM DUAL",
    "SELECT TRUNC(SYSDATE) FROM DUAL",
    "select RAZAO_SOCIAL NOME from VORNA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa",
    "SELECT LOGOTIPO FROM VORNA_FIS.EMPRESA WHERE CODIGO_EMPRESA = VORNA.PKG_VORNA.GET_EMPRESA",
    "SELECT Ativa FROM VORNA_FIS.Conta_Contabil WHERE (codigo_empresa = :empresa OR "
    "codigo_empresa IN (SELECT codigo_empresa FROM vorna_fis.filial WHERE codigo_empresa_filial = "
    ":empresa))",
    "SELECT COUNT(*) FROM VORNA_FIS.CONTA_CONTABIL WHERE CODIGO_CONTA_PAI = :1",
    "select vorna.pkg_erro.mensagem_erro(:1) mensagem from dual",
    "BEGIN VORNA.PKG_VORNA.SET_EMPRESA(:empresa); END;",
    "BEGIN VORNA.SET_NLS_PARAMETERS; END;",
    "SELECT * FROM (\nselect e.codigo_empresa \"Código\", e.razao_social \"Razão Social\" from "
    "vorna_fis.empresa e\n) X\n/* Clausula WHERE */\nWHERE UPPER(\"Razão Social\") LIKE UPPER(:1)\n"
    "/* Clausula ORDER BY */\nORDER BY \"Código\" DESC",
    "SELECT E.CODIGO_EMPRESA, E.UF, P.NOME FROM VORNA_FIS.EMPRESA E, VORNA_MAT.PAIS P WHERE "
    "E.ID_PAIS = P.ID_PAIS(+) ORDER BY 1",
    "SELECT DECODE(SIGN(NVL(:1, 0)), 1, 'sim', 'não') || ' ' || TO_CHAR(SYSDATE, 'DD/MM/YYYY') "
    "FROM DUAL",
    "SELECT LPAD(TO_CHAR(ID), 6, '0'), SUBSTR(NOME, 1, 3), INSTR(NOME, 'o') FROM VORNA.SONDA "
    "WHERE ID BETWEEN :1 AND 3 ORDER BY ID",
    "SELECT ADD_MONTHS(LAST_DAY(SYSDATE), 1) - 1 / 24, ROUND(MOD(7, 3) * 1.5, 2) FROM DUAL",
    "SELECT CASE WHEN ID = 1 THEN 'a' ELSE 'b' END FROM VORNA.SONDA WHERE ID IN (1, 2) FOR UPDATE",
    "INSERT INTO VORNA.SONDA (ID, NOME) VALUES (:1, 'novo')",
    "UPDATE VORNA.SONDA SET NOME = UPPER(NOME) WHERE ID = :1",
    "DELETE FROM VORNA.SONDA WHERE ID = 99",
    "BEGIN DELETE FROM VORNA.SONDA WHERE ID = 2; INSERT INTO VORNA.SONDA (ID, NOME) VALUES (2, "
    "'dois'); END;",
};

// Pieces a mutation inserts: Oracle's words and signs, SQLite's own forms, and the edges.
const char* const kPieces[] = {
    ";",
    "; DELETE FROM VORNA.SONDA",
    "(",
    ")",
    "'",
    "\"",
    "--",
    "/*",
    "*/",
    ",",
    ".",
    ":1",
    "?",
    "$",
    "@",
    "||",
    "+",
    "-",
    "*",
    "/",
    "=",
    "==",
    "<>",
    "(+)",
    "SELECT",
    "FROM",
    "WHERE",
    "AND",
    "OR",
    "NOT",
    "CASE",
    "WHEN",
    "THEN",
    "END",
    "NVL(",
    "DECODE(",
    "SUBSTR(",
    "LPAD(",
    "RPAD(",
    "MOD(",
    "CHR(",
    "ADD_MONTHS(",
    "LAST_DAY(",
    "TO_DATE(",
    "NULL",
    "SYSDATE",
    "DUAL",
    "NEXTVAL",
    "BEGIN",
    "COMMIT",
    "LIMIT 1",
    "INSERT OR REPLACE",
    "ON CONFLICT",
    "FOR UPDATE",
    "UNION SELECT 1 FROM DUAL",
    "0",
    "1e400",
    "9.2e18",
    "-9223372036854775808",
    "-1",
    "2000000000",
    "x'41'",
    "0x10",
    "\xC3",
    "\x80",
    "\xC0\xAF",
    "ç",
    " ",
    "\n",
};

int Mutations() {
  if (const char* n = std::getenv("VORNA_FUZZ_MUTATIONS")) return std::atoi(n);
#if defined(__SANITIZE_ADDRESS__)
  return 1500;  // a few seconds under the sanitizers on a small machine
#else
  return 3000;
#endif
}

class Mutator {
 public:
  explicit Mutator(unsigned seed) : rng_(seed) {}

  std::string Mutate(std::string s) {
    int edits = Pick(4) == 0 ? 2 : 1;
    for (int e = 0; e < edits; ++e) {
      size_t at = Pick(s.size() + 1);
      switch (Pick(7)) {
        case 0:  // drop a piece
          s.erase(at, Pick(12) + 1);
          break;
        case 1:  // insert a piece
        case 2:
          s.insert(at, kPieces[Pick(std::size(kPieces))]);
          break;
        case 3:  // cut the end
          s.resize(at);
          break;
        case 4: {  // repeat a piece: deep nesting, long chains
          std::string piece = s.substr(at, Pick(8) + 1);
          std::string run;
          for (size_t k = 0, times = Pick(2) ? Pick(20) : Pick(3000); k < times; ++k) run += piece;
          s.insert(at, run);
          break;
        }
        case 5:  // one byte, any byte
          s.insert(at, 1, static_cast<char>(Pick(256)));
          break;
        default: {  // swap a piece with another
          size_t len = Pick(10) + 1, from = Pick(s.size() + 1);
          std::string piece = s.substr(from, len);
          s.erase(from, piece.size());
          s.insert(std::min(at, s.size()), piece);
        }
      }
    }
    return s;
  }

  ora::Value AnyValue() {
    switch (Pick(6)) {
      case 0:
        return ora::Value::integer(1);
      case 1:
        return ora::Value::integer(-9223372036854775807LL - 1);
      case 2:
        return ora::Value::real(1e300);
      case 3:
        return ora::Value::text("2");
      case 4:
        return ora::Value::text("%a%");
      default:
        return {};
    }
  }

  size_t Pick(size_t n) {
    return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(rng_);
  }

 private:
  std::mt19937 rng_;
};

class StatementFuzz : public GuardDb {
 protected:
  static void ResetProbe() {
    host->rollback();
    host->execute("DELETE FROM VORNA.SONDA");
    host->execute("INSERT INTO VORNA.SONDA (ID, NOME) VALUES (1, 'um')");
    host->execute("INSERT INTO VORNA.SONDA (ID, NOME) VALUES (2, 'dois')");
    host->execute("INSERT INTO VORNA.SONDA (ID, NOME) VALUES (3, 'três')");
    host->execute("BEGIN VORNA.PKG_VORNA.SET_EMPRESA(1); END;");
  }
};

TEST_F(StatementFuzz, NoMutationRunsInPartCrashesOrFailsInternally) {
  using Clock = std::chrono::steady_clock;
  Mutator m(20261216);
  int ran = 0, refused = 0, internal = 0;
  double slowest = 0;
  std::string slowestSql;
  const int n = Mutations();
  for (int i = 0; i < n; ++i) {
    std::string sql = m.Mutate(kSeeds[m.Pick(std::size(kSeeds))]);
    auto start = Clock::now();
    try {
      auto st = host->prepare(sql);
      for (int p = 0; p < st->paramCount(); ++p) st->bind(p, m.AnyValue());
      st->execute();
      for (int rows = 0; st->isQuery() && rows < 200 && st->next(); ++rows)
        for (int c = 0; c < st->columnCount(); ++c) st->value(c);
      st->reset();
      ++ran;
    } catch (const ora::OraError& e) {
      ++refused;
      if (e.code() == 600 && ++internal <= 5)
        ADD_FAILURE() << e.what() << "\n  for: " << sql.substr(0, 300);
      EXPECT_EQ(Probe(), kProbe) << "ran in part: " << sql.substr(0, 300);
    } catch (const std::exception& e) {
      ADD_FAILURE() << "not an Oracle error: " << e.what() << "\n  for: " << sql.substr(0, 300);
    }
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (seconds > slowest) slowest = seconds, slowestSql = sql.substr(0, 200);
    EXPECT_LT(seconds, 5.0) << sql.substr(0, 300);
    if (host->inTransaction() || Probe() != kProbe) ResetProbe();
  }
  EXPECT_EQ(internal, 0);
  std::printf("%d mutations: %d ran, %d refused, slowest %.3f s: %s\n", n, ran, refused, slowest,
              slowestSql.c_str());
}

}  // namespace
}  // namespace oraguard
