// The company list on 5,000 companies with all its joins, against the same statement on raw
// SQLite in one run. Our side creates the list screen (its query opens as it shows, with cached
// updates) and reads every field of every row as text; for the record, the query alone on a
// TQuery is timed as well. The raw side steps the engine's own translation on a plain connection
// over the same schema files and copies every column's text into a std::string. Both sides must
// return every company with the same columns and the same cells filled, or the run fails.
// Each is timed cold (on a connection opened just before, for both sides; the screen layer is
// warmed by one untimed showing first) and warm, five times each.
// In the same run: a filter applied through the builder (hidden, from AplicaFiltro: its test,
// its probe and the list opened again and read) against the final statement on raw SQLite, and
// "Selecionar Todos" of the multi-select lookup over every company against a plain walk of the
// same rows.
// "--smoke" runs on 200 companies for CTest and does not judge the ratios.
#include <sqlite3.h>
#include <unistd.h>

#include <QApplication>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchFigures.h"
#include "C_FiltroGlobal.h"
#include "C_PesquisaGlobal5Report.h"
#include "EmpresaFixture.h"
#include "EmpresaSql.h"
#include "ErpDatabase.h"
#include "U_Empresa.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/UpdateSQL.h"
#include "vcl/Application.h"
#include "vcl/Script.h"

namespace fs = std::filesystem;
using bench::Clock;
using bench::Ms;

namespace {

using bench::AddCompanies;
using bench::kDemoCompanies;
using bench::RawText;

// What one side read: rows, columns, the cells that were not null and the bytes of text.
struct Leitura {
  int rows = 0, columns = 0;
  std::int64_t filled = 0, bytes = 0;
};

struct RawDb {
  sqlite3* db = nullptr;
  RawDb() = default;
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;
  ~RawDb() { sqlite3_close(db); }
};

struct RawStmt {
  sqlite3_stmt* st = nullptr;
  RawStmt(sqlite3* db, const std::string& sql) {
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
      throw std::runtime_error(std::string("raw prepare failed: ") + sqlite3_errmsg(db));
  }
  RawStmt(const RawStmt&) = delete;
  RawStmt& operator=(const RawStmt&) = delete;
  ~RawStmt() { sqlite3_finalize(st); }
};

// A walk over a dataset as a caller keeping the values does it: the grid is not repainted at
// every row, only once at the end.
class ControlsOff {
 public:
  explicit ControlsOff(bde::TDataSet& ds) : ds_(ds) { ds_.DisableControls(); }
  ControlsOff(const ControlsOff&) = delete;
  ControlsOff& operator=(const ControlsOff&) = delete;
  ~ControlsOff() { ds_.EnableControls(); }

 private:
  bde::TDataSet& ds_;
};

// Every field of every row as text, from the first row on.
Leitura ReadAll(bde::TDataSet& ds) {
  Leitura r;
  if (!ds.Active()) return r;
  ControlsOff off(ds);
  r.columns = ds.FieldCount();
  for (ds.First(); !ds.Eof(); ds.Next()) {
    ++r.rows;
    for (int i = 0; i < r.columns; ++i) {
      const bde::TField* f = ds.Fields(i);
      if (f->IsNull()) continue;
      std::string text = f->AsString();
      ++r.filled;
      r.bytes += static_cast<std::int64_t>(text.size());
    }
  }
  return r;
}

// The list as the user opens it: the screen created and shown, every row read.
double ScreenMs(vcl::TApplication& app, Leitura& out) {
  const Clock::time_point t0 = Clock::now();
  company::TF_Empresa* f = app.CreateForm(&company::F_Empresa);
  f->Show();
  out = ReadAll(*f->Q_Empresa);
  const Clock::time_point t1 = Clock::now();
  f->Release();
  app.ProcessMessages();
  return Ms(t0, t1);
}

// The screen's query alone, opened the way the screen opens it.
double QueryMs(Leitura& out) {
  const Clock::time_point t0 = Clock::now();
  bde::TQuery q(nullptr);
  q.SetDatabaseName("Data_Base");
  for (const std::string& line : company::Q_EmpresaSQL()) q.SQL().Add(line);
  q.SetCachedUpdates(true);
  q.Open();
  out = ReadAll(q);
  q.Close();
  return Ms(t0, Clock::now());
}

// A plain connection to the database file, which holds every schema.
void OpenRaw(RawDb& raw, const std::string& dir) {
  if (sqlite3_open_v2(ora::Database::file(dir).c_str(), &raw.db,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
    throw std::runtime_error("raw open failed");
}

// `perRow`, when given, gets the filled cells of each row; `textos` are bound as ?1, ?2, ...
double RawMs(sqlite3* db, const std::string& sql, Leitura& out, std::vector<int>* perRow = nullptr,
             const std::vector<std::string>& textos = {}) {
  const Clock::time_point t0 = Clock::now();
  Leitura r;
  {
    RawStmt st(db, sql);
    for (std::size_t i = 0; i < textos.size(); ++i)
      sqlite3_bind_text(st.st, static_cast<int>(i + 1), textos[i].c_str(), -1, SQLITE_TRANSIENT);
    r.columns = sqlite3_column_count(st.st);
    int rc;
    while ((rc = sqlite3_step(st.st)) == SQLITE_ROW) {
      ++r.rows;
      const std::int64_t before = r.filled;
      for (int i = 0; i < r.columns; ++i) {
        const unsigned char* p = sqlite3_column_text(st.st, i);
        if (!p) continue;
        std::string text(reinterpret_cast<const char*>(p),
                         static_cast<std::size_t>(sqlite3_column_bytes(st.st, i)));
        ++r.filled;
        r.bytes += static_cast<std::int64_t>(text.size());
      }
      if (perRow) perRow->push_back(static_cast<int>(r.filled - before));
    }
    if (rc != SQLITE_DONE) throw std::runtime_error(std::string("raw step: ") + sqlite3_errmsg(db));
  }
  out = r;
  return Ms(t0, Clock::now());
}

// Both sides must list every company with the same columns and the same cells filled.
void Check(const char* side, const Leitura& got, const Leitura& raw, int companies) {
  if (got.rows != companies || got.columns != raw.columns || got.filled != raw.filled)
    throw std::runtime_error(std::string(side) + " read " + std::to_string(got.rows) + " rows, " +
                             std::to_string(got.columns) + " columns, " +
                             std::to_string(got.filled) + " filled cells; expected " +
                             std::to_string(companies) + " rows, " + std::to_string(raw.columns) +
                             " columns, " + std::to_string(raw.filled) + " filled cells");
}

// Rows come in code order, so row i is company i + 1, a copy of demo company i % 4 + 1: a copy
// whose join or description found nothing has fewer cells filled than its original.
void CheckCopies(const std::vector<int>& perRow) {
  for (std::size_t i = kDemoCompanies; i < perRow.size(); ++i)
    if (perRow[i] != perRow[i % kDemoCompanies])
      throw std::runtime_error("company " + std::to_string(i + 1) + " has " +
                               std::to_string(perRow[i]) + " cells filled, its original " +
                               std::to_string(perRow[i % kDemoCompanies]));
}

// The criterion and ordering of the filter timed: the companies of two states, by name
// descending; the code's condition keeps every company.
const char* const kCriterio = " \"UF\" = :FILTRO_1 OR  \"UF\" = :FILTRO_2";
const char* const kCondicao = "CODIGO_EMPRESA > 0";

// The list shown with the filter to apply; AplicaFiltro and the reading of every row timed.
double FiltroMs(vcl::TApplication& app, Leitura& out) {
  company::TF_Empresa* f = app.CreateForm(&company::F_Empresa);
  f->Show();
  f->ULTIMO_CRITERIO_Filtro = kCriterio;
  f->ULTIMOS_VALORES_Filtro = {{"FILTRO_1", rtl::Variant("MS"), bde::ftString},
                               {"FILTRO_2", rtl::Variant("MT"), bde::ftString}};
  f->ULTIMO_ORDER_BY_Filtro = "\"RAZAO_SOCIAL desc\"";
  const Clock::time_point t0 = Clock::now();
  f->AplicaFiltro(kCondicao);
  out = ReadAll(*f->Q_Empresa);
  const Clock::time_point t1 = Clock::now();
  f->Release();
  app.ProcessMessages();
  return Ms(t0, t1);
}

bool FiltroBench(vcl::TApplication& app, ora::Connection& conn, sqlite3* rawDb,
                 const std::string& dir, const erpdb::Credentials& cr, bde::TDatabase& database,
                 bool smoke) {
  const std::string statement = frame::MontaComandos(company::TextoSQL(company::Q_EmpresaSQL()),
                                                     kCriterio, kCondicao, "\"RAZAO_SOCIAL\" desc")
                                    .Resultado;
  const std::string rawSql = RawText(conn, statement);
  const std::vector<std::string> valores = {"MS", "MT"};
  Leitura ours, rawRead;
  RawMs(rawDb, rawSql, rawRead, nullptr, valores);
  auto oursMs = [&] {
    const double ms = FiltroMs(app, ours);
    if (ours.rows != rawRead.rows || ours.filled != rawRead.filled || ours.rows == 0)
      throw std::runtime_error("the filtered list read " + std::to_string(ours.rows) +
                               " rows, raw SQLite " + std::to_string(rawRead.rows));
    return ms;
  };
  auto fresh = [&] {
    auto c = erpdb::Connect(dir, cr.user, cr.password);
    erpdb::StartSession(*c, cr.rolePassword);
    database.SetHandle(c);
  };
  auto keep = database.Handle();
  bench::Comparison filtro{"filter", {}, {}, 2, 2};
  filtro.raw.cold = bench::MedianOf([&] {
    RawDb cold;
    OpenRaw(cold, dir);
    return RawMs(cold.db, rawSql, rawRead, nullptr, valores);
  });
  filtro.ours.cold = bench::MedianOf([&] {
    fresh();
    return oursMs();
  });
  database.SetHandle(keep);
  oursMs();
  filtro.ours.warm = bench::MedianOf(oursMs);
  filtro.raw.warm =
      bench::MedianOf([&] { return RawMs(rawDb, rawSql, rawRead, nullptr, valores); });
  std::printf("filter through the builder (test, probe, reopen, every row read), %d rows:\n",
              rawRead.rows);
  return bench::Report({filtro}, smoke);
}

// "Selecionar Todos" over every company in the multi-select lookup, against a plain walk that
// ticks the same rows on a query of its own, shown nowhere.
bool MarcacaoBench(vcl::TApplication& app, vcl::Script& script, int companies, bool smoke) {
  const char* const sql = "SELECT 0 SEL, CODIGO_EMPRESA, RAZAO_SOCIAL FROM VORNA_FIS.EMPRESA";
  auto* d = app.CreateForm<frame::TF_PesquisaGlobal5Report>();
  d->parametrosPesquisa.Sql = sql;
  d->parametrosPesquisa.utilizaMultiplasSelecao = true;
  std::vector<double> marca;
  int rows = 0;
  script.ExpectModal(
      "F_PesquisaGlobal5Report",
      [&](vcl::TForm&) {
        for (int i = 0; i < bench::kRuns; ++i) {
          const Clock::time_point t0 = Clock::now();
          (i % 2 ? d->b_DesmarcarTodos : d->b_SelecionarTodos)->Click();
          marca.push_back(Ms(t0, Clock::now()));
        }
        rows = 0;
        for (d->Query->First(); !d->Query->Eof(); d->Query->Next())
          rows += d->Query->FieldByName("SEL")->AsInteger() == 1;
      },
      vcl::mrCancel);
  d->Open();
  d->Release();
  app.ProcessMessages();
  if (rows != companies)
    throw std::runtime_error("Selecionar Todos ticked " + std::to_string(rows) + " rows");

  bde::TQuery q(nullptr);
  q.SetDatabaseName("Data_Base");
  q.SQL().Add(sql);
  q.SetCachedUpdates(true);
  bde::TUpdateSQL upd(nullptr);
  q.SetUpdateObject(&upd);
  q.Open();
  bde::TField* sel = q.FieldByName("SEL");
  std::vector<double> walk;
  for (int i = 0; i < bench::kRuns; ++i) {
    const Clock::time_point t0 = Clock::now();
    for (q.First(); !q.Eof(); q.Next()) {
      q.Edit();
      sel->SetValue(rtl::Variant(i % 2 ? 0 : 1));
      q.Post();
    }
    walk.push_back(Ms(t0, Clock::now()));
  }
  const double m = bench::Median(marca), w = bench::Median(walk);
  const double ratio = w > 0 ? m / w : 0;
  std::printf(
      "Selecionar Todos over %d rows (CPU, warm): %.2f ms, a plain walk ticking them %.2f ms, "
      "ratio %.2fx (goal 3.0x: %s)\n",
      rows, m, w, ratio,
      smoke        ? "not judged in --smoke"
      : ratio <= 3 ? "met"
                   : "NOT met");
  return smoke || ratio <= 3;
}

int Run(const std::string& dir, int companies, bool smoke) {
  const erpdb::Credentials cr{"BENCH_APP", "bench-login", "bench-role"};
  erpdb::Create(dir, {cr, true});
  auto conn = erpdb::Connect(dir, cr.user, cr.password);
  erpdb::StartSession(*conn, cr.rolePassword);
  AddCompanies(*conn, companies);

  RawDb raw;
  OpenRaw(raw, dir);
  const std::string rawSql = RawText(*conn, company::TextoSQL(company::Q_EmpresaSQL()));

  bde::TDatabase database(nullptr);
  database.SetDatabaseName("Data_Base");
  database.SetHandle(conn);
  vcl::TApplication app;
  app.SetTitle("Vorna");
  bool boxes = false;
  vcl::Script script(app, [&](const std::string& m) {
    std::fprintf(stderr, "bench_empresa: unexpected on the screen: %s\n", m.c_str());
    boxes = true;
  });

  Leitura screenRead, queryRead, rawRead;
  std::vector<int> perRow;
  RawMs(raw.db, rawSql, rawRead, &perRow);
  CheckCopies(perRow);
  auto fresh = [&] {
    auto c = erpdb::Connect(dir, cr.user, cr.password);
    erpdb::StartSession(*c, cr.rolePassword);
    database.SetHandle(c);
  };
  auto screenMs = [&] {
    const double ms = ScreenMs(app, screenRead);
    Check("the company list", screenRead, rawRead, companies);
    return ms;
  };
  auto queryMs = [&] {
    const double ms = QueryMs(queryRead);
    Check("the company query", queryRead, rawRead, companies);
    return ms;
  };
  auto rawMs = [&](sqlite3* db) {
    const double ms = RawMs(db, rawSql, rawRead);
    Check("raw SQLite", rawRead, rawRead, companies);
    return ms;
  };

  // The screen layer's first show, on a connection thrown away.
  fresh();
  ScreenMs(app, screenRead);
  bench::Comparison screen{"company list", {}, {}, 2.5, 2}, query{"query alone", {}, {}, 2.5, 2};
  screen.raw.cold = query.raw.cold = bench::MedianOf([&] {
    RawDb cold;
    OpenRaw(cold, dir);
    return rawMs(cold.db);
  });
  screen.ours.cold = bench::MedianOf([&] {
    fresh();
    return screenMs();
  });
  query.ours.cold = bench::MedianOf([&] {
    fresh();
    return queryMs();
  });
  database.SetHandle(conn);
  screenMs();
  queryMs();
  screen.ours.warm = bench::MedianOf(screenMs);
  query.ours.warm = bench::MedianOf(queryMs);
  screen.raw.warm = query.raw.warm = bench::MedianOf([&] { return rawMs(raw.db); });
  if (boxes) return 1;

  std::printf("company list on %d companies, %d columns, %lld cells filled:\n", companies,
              rawRead.columns, static_cast<long long>(rawRead.filled));
  bench::Report({screen, query}, smoke);
  FiltroBench(app, *conn, raw.db, dir, cr, database, smoke);
  MarcacaoBench(app, script, companies, smoke);
  return boxes ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool smoke = argc > 1 && std::strcmp(argv[1], "--smoke") == 0;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qapp(argc, argv);

  return bench::InTempDir(
      "bench_empresa", [&](const std::string& dir) { return Run(dir, smoke ? 200 : 5000, smoke); });
}
