// The checks before a company is saved, with every account filled (five financial, six tax, the
// invoicing commitment, the Fundersul account and its cost object under the unified chart),
// against the same statements on raw SQLite in one run. Our side runs the before-post step of
// the company list on company 1 in edit state: each statement on a query of its own or on the
// account query, as the routines do. The raw side prepares the engine's translation of each
// statement that step ran (taken from the statement trace), binds the same values, steps it and
// finalizes it, with the engine's functions the statements call (the package function, the number
// conversion, DECODE) registered on its connection as plain C functions. Both sides must find a row
// for every statement, or the run fails. Each is timed cold (a connection opened just before,
// after an untimed first run in the process) and warm, five times each, in wall time: a save is
// what the user waits for. "--smoke" runs the same work once each for CTest and does not judge
// the ratios.
#include <sqlite3.h>
#include <unistd.h>

#include <QApplication>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchFigures.h"
#include "ErpDatabase.h"
#include "U_Empresa.h"
#include "db/Database.h"
#include "db/Fields.h"
#include "db/Query.h"
#include "db/StatementTrace.h"
#include "vcl/Application.h"
#include "vcl/Script.h"

namespace fs = std::filesystem;
using Clock = bench::WallClock;  // a save: wall time
using bench::Ms;

namespace {

struct RawDb {
  sqlite3* db = nullptr;
  sqlite3_stmt* filhos = nullptr;  // the package function's own statement
  RawDb() = default;
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;
  ~RawDb() {
    sqlite3_finalize(filhos);
    sqlite3_close(db);
  }
};

// VORNA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS as the engine computes it: the children of an
// account, 0 for a null id.
void PossuiFilhos(sqlite3_context* ctx, int, sqlite3_value** argv) {
  auto* raw = static_cast<RawDb*>(sqlite3_user_data(ctx));
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
    sqlite3_result_int(ctx, 0);
    return;
  }
  sqlite3_reset(raw->filhos);
  sqlite3_bind_value(raw->filhos, 1, argv[0]);
  const int n = sqlite3_step(raw->filhos) == SQLITE_ROW ? sqlite3_column_int(raw->filhos, 0) : 0;
  sqlite3_reset(raw->filhos);
  sqlite3_result_int(ctx, n);
}

// The engine's conversion of a compared value to a number: numbers stay, text is read with the
// session's decimal comma.
void ToNumber(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) != SQLITE_TEXT) {
    sqlite3_result_value(ctx, argv[0]);
    return;
  }
  std::string t(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])));
  for (char& c : t)
    if (c == ',') c = '.';
  sqlite3_result_double(ctx, std::strtod(t.c_str(), nullptr));
}

// DECODE(x, a, ra, b, rb, ..., default), NULL matching NULL.
void Decode(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  auto same = [](sqlite3_value* a, sqlite3_value* b) {
    const bool na = sqlite3_value_type(a) == SQLITE_NULL, nb = sqlite3_value_type(b) == SQLITE_NULL;
    if (na || nb) return na && nb;
    if (sqlite3_value_type(a) == SQLITE_TEXT || sqlite3_value_type(b) == SQLITE_TEXT)
      return std::strcmp(reinterpret_cast<const char*>(sqlite3_value_text(a)),
                         reinterpret_cast<const char*>(sqlite3_value_text(b))) == 0;
    return sqlite3_value_double(a) == sqlite3_value_double(b);
  };
  int i = 1;
  for (; i + 1 < argc; i += 2)
    if (same(argv[0], argv[i])) {
      sqlite3_result_value(ctx, argv[i + 1]);
      return;
    }
  if (i < argc)
    sqlite3_result_value(ctx, argv[i]);
  else
    sqlite3_result_null(ctx);
}

// One statement the before-post step ran: the engine's translation and the values for its
// parameters, in their order.
struct Passo {
  std::string sql;
  std::vector<ora::Value> valores;
};

void OpenRaw(RawDb& raw, const std::string& dir, const std::string& filhosSql,
             const std::string& funcao) {
  if (sqlite3_open_v2(ora::Database::file(dir).c_str(), &raw.db,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
    throw std::runtime_error("raw open failed");
  sqlite3_create_function(raw.db, funcao.c_str(), 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, &raw,
                          PossuiFilhos, nullptr, nullptr);
  sqlite3_create_function(raw.db, "ORA_TONUMBER", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                          ToNumber, nullptr, nullptr);
  sqlite3_create_function(raw.db, "DECODE", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, Decode,
                          nullptr, nullptr);
  if (sqlite3_prepare_v2(raw.db, filhosSql.c_str(), -1, &raw.filhos, nullptr) != SQLITE_OK)
    throw std::runtime_error(std::string("raw prepare failed: ") + sqlite3_errmsg(raw.db));
}

void Bind(sqlite3_stmt* st, int i, const ora::Value& v) {
  if (v.isNull())
    sqlite3_bind_null(st, i);
  else if (v.type() == ora::Value::Type::Text)
    sqlite3_bind_text(st, i, v.asText().c_str(), -1, SQLITE_TRANSIENT);
  else
    sqlite3_bind_double(st, i, v.asReal());
}

double RawMs(sqlite3* db, const std::vector<Passo>& passos) {
  const Clock::time_point t0 = Clock::now();
  for (const Passo& p : passos) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, p.sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
      throw std::runtime_error(std::string("raw prepare failed: ") + sqlite3_errmsg(db));
    for (std::size_t i = 0; i < p.valores.size(); ++i)
      Bind(st, static_cast<int>(i) + 1, p.valores[i]);
    int rows = 0, rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) ++rows;
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) throw std::runtime_error(std::string("raw step: ") + sqlite3_errmsg(db));
    if (rows == 0) throw std::runtime_error("raw SQLite found no row for: " + p.sql);
  }
  return Ms(t0, Clock::now());
}

int Run(const std::string& dir, bool smoke) {
  const erpdb::Credentials cr{"BENCH_APP", "bench-login", "bench-role"};
  erpdb::Create(dir, {cr, true});
  auto conn = erpdb::Connect(dir, cr.user, cr.password);
  erpdb::StartSession(*conn, cr.rolePassword);

  bde::TDatabase database(nullptr);
  database.SetDatabaseName("Data_Base");
  database.SetHandle(conn);
  vcl::TApplication app;
  app.SetTitle("Vorna");
  bool boxes = false;
  vcl::Script script(app, [&](const std::string& m) {
    std::fprintf(stderr, "bench_empresa_grava: unexpected on the screen: %s\n", m.c_str());
    boxes = true;
  });
  company::TF_Empresa* f = app.CreateForm(&company::F_Empresa);
  f->Show();
  bde::TQuery* q = f->Q_Empresa;
  f->plano_contas_unificado = 1;
  f->utiliza_fundersul = 1;
  const std::map<std::string, std::string> campos = {
      {"EMPENHO_FATURA", "110102"},
      {"CONTA_FUNDERSUL", "4201"},
      {"CODIGO_PAIS", "1058"},
      {"CODIGO_ESPECIE", "GR"},
      {"UF", "MS"},
  };
  // Company 1 in edit state with the values the step checks (a new connection closes the query).
  auto prepara = [&] {
    if (!q->Active()) q->Open();
    if (!q->Locate("CODIGO_EMPRESA", {rtl::Variant(1)})) throw std::runtime_error("no company 1");
    if (q->State() != bde::dsEdit) q->Edit();
    for (const auto& [c, v] : campos) q->FieldByName(c)->SetAsString(v);
  };
  prepara();
  auto ours = [&] {
    const Clock::time_point t0 = Clock::now();
    f->Q_EmpresaBeforePost(q);
    return Ms(t0, Clock::now());
  };

  // What the step runs, once, with the values each statement takes.
  bde::StartStatementTrace();
  ours();
  bde::StopStatementTrace();
  const std::vector<std::string> textos = bde::StatementTrace();
  // Statement k of the step reads the k-th account number: the five financial accounts twice
  // each (the account query, then the activity test), the six tax accounts, then the Fundersul
  // account; the single-value lookups take the state, the country and the species in turn.
  const char* numeros[] = {"NUMERO_CONTA_MULTA",
                           "NUMERO_CONTA_MORA",
                           "NUMERO_CONTA_DESCONTO",
                           "NUMERO_CONTA_ABATIMENTO",
                           "NUMERO_CONTA_DESPESA",
                           "CONTA_INSS",
                           "CONTA_PIS",
                           "CONTA_IRRF",
                           "CONTA_CONFINS",
                           "CONTA_ICMS",
                           "CONTA_FUNRURAL"};
  auto contaDo = [&](std::size_t k) {
    const char* c = k < 10 ? numeros[k / 2] : k < 16 ? numeros[k - 5] : "CONTA_FUNDERSUL";
    return ora::Value::real(q->FieldByName(c)->AsFloat());
  };
  const ora::Value chaves[] = {ora::Value::text("MS"), ora::Value::text("1058"),
                               ora::Value::text("GR")};
  const std::map<std::string, ora::Value> fixos = {
      {"EMPENHO_FATURA", ora::Value::real(110102)},
      {"OBJETO_CUSTO_FUNDERSUL", ora::Value::real(5)},
      {"CODIGO_CONTA_CONTABIL", ora::Value::real(32)},
      {"EMPRESA", ora::Value::real(1)},
      {"CODIGO_EMPRESA", ora::Value::real(1)},
  };
  std::size_t chave = 0;
  std::vector<Passo> passos;
  for (std::size_t k = 0; k < textos.size(); ++k) {
    auto st = conn->prepare(textos[k]);
    Passo p{conn->lastTranslation(), {}};
    bool porChave = false;
    for (int i = 0; i < st->paramCount(); ++i) {
      std::string nome = st->paramName(i);
      for (char& ch : nome) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      if (nome == "1") {
        p.valores.push_back(chaves[chave]);
        porChave = true;
      } else if (nome == "NUMERO_CONTA" || nome == "CONTA" || nome == "CONTA_FUNDERSUL") {
        p.valores.push_back(contaDo(k));
      } else {
        p.valores.push_back(fixos.at(nome));
      }
    }
    if (porChave) ++chave;
    passos.push_back(std::move(p));
  }
  if (getenv("BENCH_TRACE"))
    for (const Passo& p : passos) std::printf("%s\n", p.sql.c_str());
  if (passos.size() < 20) throw std::runtime_error("the step ran too few statements");

  const std::string filhos = [&] {
    conn->prepare("SELECT COUNT(*) FROM VORNA_FIS.CONTA_CONTABIL WHERE CODIGO_CONTA_PAI = :1");
    return conn->lastTranslation();
  }();
  const std::string funcao = [&] {
    conn->prepare("SELECT VORNA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(1) FROM DUAL");
    const std::string t = conn->lastTranslation();
    const std::size_t b = t.find("SELECT ") + 7, e = t.find('(', b);
    return t.substr(b, e - b);
  }();
  RawDb raw;
  OpenRaw(raw, dir, filhos, funcao);

  auto fresh = [&] {
    auto c = erpdb::Connect(dir, cr.user, cr.password);
    erpdb::StartSession(*c, cr.rolePassword);
    database.SetHandle(c);
  };
  bench::Comparison grava{"before-post checks", {}, {}, 3, 3, true};
  grava.raw.cold = bench::MedianOf([&] {
    RawDb cold;
    OpenRaw(cold, dir, filhos, funcao);
    return RawMs(cold.db, passos);
  });
  grava.ours.cold = bench::MedianOf([&] {
    fresh();
    prepara();
    return ours();
  });
  database.SetHandle(conn);
  prepara();
  ours();
  RawMs(raw.db, passos);
  grava.ours.warm = bench::MedianOf(ours);
  grava.raw.warm = bench::MedianOf([&] { return RawMs(raw.db, passos); });
  q->Cancel();
  f->Release();
  app.ProcessMessages();
  if (boxes) return 1;

  std::printf("a company save's checks: %zu statements, every account filled:\n", passos.size());
  bench::Report({grava}, smoke);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool smoke = argc > 1 && std::strcmp(argv[1], "--smoke") == 0;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qapp(argc, argv);

  return bench::InTempDir("bench_empresa_grava",
                          [&](const std::string& dir) { return Run(dir, smoke); });
}
