// The benefit-code wizard's heavy work against raw SQLite in one run: the divergent list on
// 20,000 reference rows (1,000 CSTs x 20 codes, a third expired) and about 2,000 company rows,
// through TQuery and as the same translated statement on a plain SQLite connection, within 2
// times, and 10 times the data within 15 times the time; the import of 20,000 benefit objects
// against raw inserts in one transaction, within 3 times; "Marcar todas" on 2,000 list rows,
// its minimum and median. Cold and warm as every benchmark takes them (BenchFigures.h); the
// list in the thread's CPU time, the import, which commits, in wall time. "--smoke" runs small
// sizes for CTest and judges nothing.
#include <sqlite3.h>
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchFigures.h"
#include "ErpDatabase.h"
#include "U_EmpresaDetalheBeneficioFiscal.h"
#include "db/Database.h"
#include "vcl/Application.h"
#include "vcl/Forms.h"
#include "vcl/Script.h"

namespace fs = std::filesystem;
using bench::Clock;
using bench::Ms;

namespace {

struct Dados {
  int csts = 1000, codigos = 20, empresa = 2;  // codes per CST; company codes per CST
};

std::string Cst(int c) {
  char b[16];
  std::snprintf(b, sizeof b, "%03d", c);
  return b;
}
std::string Codigo(int c, int k) {
  char b[32];
  std::snprintf(b, sizeof b, "GO%03d%03d", c, k);
  return b;
}

// Reference rows (a third expired) and company 3's rows; one CST in ten has no company row.
void Preenche(ora::Connection& c, const Dados& d) {
  c.startTransaction();
  c.execute("DELETE FROM VORNA_FIS.EMPRESA_BENEFICIO_ICMS");
  c.execute("DELETE FROM VORNA_FIS.BENEFICIO_ICMS_WS");
  c.execute("DELETE FROM VORNA_FIS.SITUACAO_TRIBUTARIA");
  auto st = c.prepare("INSERT INTO VORNA_FIS.SITUACAO_TRIBUTARIA VALUES (:1, :2)");
  auto ws = c.prepare(
      "INSERT INTO VORNA_FIS.BENEFICIO_ICMS_WS (CODIGO_BENEFICIO, UF, CST, OPERACAO,"
      " INICIO_VIGENCIA, FIM_VIGENCIA) VALUES (:1, 'GO', :2, :3, SYSDATE - 400, SYSDATE + :4)");
  auto eb = c.prepare(
      "INSERT INTO VORNA_FIS.EMPRESA_BENEFICIO_ICMS (ID_EMPRESA_BENEFICIO_ICMS, CODIGO_EMPRESA,"
      " CODIGO_SITUACAO_TRIBUTARIA, CODIGO_BENEFICIO, OPERACAO) VALUES (:1, 3, :2, :3, :4)");
  int id = 0;
  for (int s = 0; s < d.csts; ++s) {
    st->bind(0, ora::Value::text(Cst(s)));
    st->bind(1, ora::Value::text("CST " + Cst(s)));
    st->execute();
    for (int k = 0; k < d.codigos; ++k) {
      ws->bind(0, ora::Value::text(Codigo(s, k)));
      ws->bind(1, ora::Value::text(Cst(s)));
      ws->bind(2, ora::Value::text(k % 2 ? "F" : "I"));
      ws->bind(3, ora::Value::integer(k % 3 == 0 ? -30 : 365));
      ws->execute();
    }
    if (s % 10 == 9) continue;
    for (int k = 0; k < d.empresa; ++k) {
      eb->bind(0, ora::Value::integer(++id));
      eb->bind(1, ora::Value::text(Cst(s)));
      eb->bind(2, ora::Value::text(Codigo(s, k)));
      eb->bind(3, ora::Value::text(k % 2 ? "F" : "I"));
      eb->execute();
    }
  }
  c.commit();
}

// The list's statement as the engine translated it, stepped to the end on plain SQLite.
class RawLista {
 public:
  RawLista(const std::string& dir, std::string sql) : sql_(std::move(sql)) {
    if (sqlite3_open_v2(ora::Database::file(dir).c_str(), &db_,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
      throw std::runtime_error("raw open failed");
    // The engine's functions the translation calls, in their plainest form.
    auto one = [](sqlite3_context* c, int, sqlite3_value** v) { sqlite3_result_value(c, v[0]); };
    auto nvl = [](sqlite3_context* c, int, sqlite3_value** v) {
      sqlite3_result_value(c, sqlite3_value_type(v[0]) == SQLITE_NULL ? v[1] : v[0]);
    };
    auto trunc = [](sqlite3_context* c, int, sqlite3_value** v) {
      if (sqlite3_value_type(v[0]) == SQLITE_NULL) return sqlite3_result_null(c);
      sqlite3_result_double(c, std::floor(sqlite3_value_double(v[0])));
    };
    auto sysdate = [](sqlite3_context* c, int, sqlite3_value**) {
      sqlite3_result_double(c, *static_cast<double*>(sqlite3_user_data(c)));
    };
    sqlite3_create_function(db_, "ORA_TONUMBER", 1, SQLITE_UTF8, nullptr, one, nullptr, nullptr);
    sqlite3_create_function(db_, "NVL", 2, SQLITE_UTF8, nullptr, nvl, nullptr, nullptr);
    sqlite3_create_function(db_, "TRUNC", 1, SQLITE_UTF8, nullptr, trunc, nullptr, nullptr);
    sqlite3_create_function(db_, "ORA_TRUNC_DATE", 1, SQLITE_UTF8, nullptr, trunc, nullptr,
                            nullptr);
    sqlite3_create_function(db_, "ORA_SYSDATE", 0, SQLITE_UTF8, &agora_, sysdate, nullptr, nullptr);
  }
  RawLista(const RawLista&) = delete;
  RawLista& operator=(const RawLista&) = delete;
  ~RawLista() { sqlite3_close(db_); }
  double Time(double agora, int& rows) {
    auto t0 = Clock::now();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql_.c_str(), -1, &st, nullptr) != SQLITE_OK)
      throw std::runtime_error(std::string("raw prepare failed: ") + sqlite3_errmsg(db_));
    agora_ = agora;
    sqlite3_bind_text(st, 1, "3", -1, SQLITE_STATIC);   // CODIGO_EMPRESA, as the layer binds it
    sqlite3_bind_text(st, 2, "GO", -1, SQLITE_STATIC);  // UF
    rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      ++rows;
      for (int c = 0; c < sqlite3_column_count(st); ++c) (void)sqlite3_column_text(st, c);
    }
    sqlite3_finalize(st);
    return Ms(t0, Clock::now());
  }

 private:
  std::string sql_;
  sqlite3* db_ = nullptr;
  double agora_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  const bool smoke = argc > 1 && std::strcmp(argv[1], "--smoke") == 0;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qapp(argc, argv);
  return bench::InTempDir("bench_beneficio", [&](const std::string& dir) {
    int rc = 0;
    const erpdb::Credentials cr{"BENCH_APP", "bench-login", "bench-role"};
    erpdb::Create(dir, {cr, true});
    auto conn = erpdb::Connect(dir, cr.user, cr.password);
    erpdb::StartSession(*conn, cr.rolePassword);
    bde::TDatabase database(nullptr);
    database.SetDatabaseName("Data_Base");
    database.SetHandle(conn);
    vcl::TApplication app;
    vcl::Script script(
        app, [](const std::string& m) { std::fprintf(stderr, "script: %s\n", m.c_str()); });
    auto* w = vcl::NewForm<company::TF_EmpresaDetalheBeneficioFiscal>(&app);
    w->q_Empresa->ParamByName("codigo_empresa")->SetAsFloat(3);
    w->q_Empresa->Open();
    // A connection opened just now for a cold run (the company's row read on it first), and the
    // first one back.
    auto fresh = [&] {
      auto c = erpdb::Connect(dir, cr.user, cr.password);
      erpdb::StartSession(*c, cr.rolePassword);
      database.SetHandle(c);
      w->q_Empresa->Open();
    };
    auto back = [&] {
      database.SetHandle(conn);
      w->q_Empresa->Open();
    };

    // The list: ours (TQuery open with its rows) and the same statement raw.
    auto lista = [&](const Dados& d, const char* label, bench::Comparison& cmp) {
      Preenche(*conn, d);
      w->abreDivergentes();  // translated and prepared once, untimed
      const std::string translated = conn->lastTranslation();
      const double agora = conn->scalar("SELECT SYSDATE FROM DUAL").asReal();
      if (std::getenv("BENCH_SQL")) std::printf("%s\n", translated.c_str());
      RawLista raw(dir, translated);
      int rawRows = 0;
      raw.Time(agora, rawRows);
      cmp.label = label;
      auto oursMs = [&] {
        auto t0 = Clock::now();
        w->abreDivergentes();
        return Ms(t0, Clock::now());
      };
      cmp.ours.cold = bench::MedianOf([&] {
        fresh();
        return oursMs();
      });
      cmp.raw.cold = bench::MedianOf([&] {
        RawLista cold(dir, translated);
        return cold.Time(agora, rawRows);
      });
      back();
      cmp.ours.warm = bench::MedianOf(oursMs);
      cmp.raw.warm = bench::MedianOf([&] { return raw.Time(agora, rawRows); });
      const int ours = w->Q_BeneficioFiscal_Divergente->RecordCount();
      if (ours != rawRows)
        throw std::runtime_error("the list has " + std::to_string(ours) + " rows, raw " +
                                 std::to_string(rawRows));
      std::printf("%s: %d reference rows, %d list rows\n", label, d.csts * d.codigos, ours);
    };
    Dados base;
    if (smoke) base = {100, 4, 2};
    Dados dez = base;
    dez.codigos *= 10;
    dez.empresa *= 10;
    bench::Comparison l1, l10;
    lista(base, "divergent list", l1);
    lista(dez, "divergent list, 10 times the data", l10);
    l1.goalWarm = l1.goalCold = 2;
    l10.goalWarm = l10.goalCold = 2;
    bool ok = bench::Report({l1, l10}, smoke);
    const double growth = l10.ours.warm / std::max(l1.ours.warm, 1e-6);
    std::printf("growth with 10 times the data: %.1f times the time (goal 15)\n", growth);
    ok = ok && (smoke || growth <= 15);

    // The import: 20,000 objects through the wizard, against raw prepared inserts.
    const int objetos = smoke ? 500 : 20000;
    std::string json = "{\"result\":[[";
    for (int i = 0; i < objetos; ++i)
      json += std::string(i ? "," : "") + "{\"codigo_beneficio\":\"" + Codigo(i / 1000, i % 1000) +
              "\",\"uf\":\"GO\",\"cst\":\"" + Cst(i % 1000) +
              "\",\"operacao\":\"I\",\"inicio_vigencia\":\"2020-01-01 00:00:00\","
              "\"fim_vigencia\":null,\"data_ultima_atualizacao\":\"2024-06-01 10:00:00\"}";
    json += "]]}";
    // Wall time: the import ends in a commit, whose sync the user waits for.
    bench::Comparison imp{"import", {}, {}, 3, 3, true};
    auto oursImport = [&] {
      w->limpaBeneficios();
      w->Q_BeneficioFiscal_WS->Close();
      w->Q_BeneficioFiscal_WS->Open();
      auto t0 = bench::WallClock::now();
      w->importaBeneficiosJson(json);
      return Ms(t0, bench::WallClock::now());
    };
    auto rawImport = [&](sqlite3* db) {
      sqlite3_exec(db, "DELETE FROM \"VORNA_FIS.BENEFICIO_ICMS_WS\"", nullptr, nullptr, nullptr);
      auto t0 = bench::WallClock::now();
      sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
      sqlite3_stmt* st = nullptr;
      sqlite3_prepare_v2(db,
                         "INSERT INTO \"VORNA_FIS.BENEFICIO_ICMS_WS\" (CODIGO_BENEFICIO, UF, CST,"
                         " OPERACAO, INICIO_VIGENCIA, FIM_VIGENCIA, DATA_ULTIMA_ATUALIZACAO)"
                         " VALUES (?, ?, ?, ?, ?, ?, ?)",
                         -1, &st, nullptr);
      for (int i = 0; i < objetos; ++i) {
        const std::string codigo = Codigo(i / 1000, i % 1000), cst = Cst(i % 1000);
        sqlite3_bind_text(st, 1, codigo.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, "GO", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 3, cst.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 4, "I", -1, SQLITE_STATIC);
        sqlite3_bind_double(st, 5, 43831.0);
        sqlite3_bind_null(st, 6);
        sqlite3_bind_double(st, 7, 45444.4166);
        sqlite3_step(st);
        sqlite3_reset(st);
      }
      sqlite3_finalize(st);
      sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
      return Ms(t0, bench::WallClock::now());
    };
    struct RawConnection {
      sqlite3* db = nullptr;
      explicit RawConnection(const std::string& d) {
        sqlite3_open_v2(ora::Database::file(d).c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
      }
      RawConnection(const RawConnection&) = delete;
      RawConnection& operator=(const RawConnection&) = delete;
      ~RawConnection() { sqlite3_close(db); }
    };
    oursImport();  // the first import in the process: untimed
    rawImport(RawConnection(dir).db);
    imp.ours.cold = bench::MedianOf([&] {
      fresh();
      return oursImport();
    });
    imp.raw.cold = bench::MedianOf([&] { return rawImport(RawConnection(dir).db); });
    back();
    oursImport();
    const RawConnection rawWarm(dir);
    rawImport(rawWarm.db);
    imp.ours.warm = bench::MedianOf(oursImport);
    imp.raw.warm = bench::MedianOf([&] { return rawImport(rawWarm.db); });
    std::printf("import of %d objects:\n", objetos);
    ok = bench::Report({imp}, smoke) && ok;

    // "Marcar todas" on the list of about 2,000 rows, then "Desmarcar todas" to set it back.
    // Two expired codes in nine CSTs of ten, an inclusion in the tenth: about 2,000 rows.
    Preenche(*conn, smoke ? Dados{100, 4, 4} : Dados{1000, 20, 4});
    w->abreDivergentes();
    std::vector<double> marcar;
    for (int i = 0; i < bench::kRuns; ++i) {
      auto t0 = Clock::now();
      w->marcaRegistros("M");
      marcar.push_back(Ms(t0, Clock::now()));
      w->marcaRegistros("D");
    }
    std::printf("Marcar todas on %d rows (CPU, warm): min %.1f ms, median %.1f ms\n",
                w->Q_BeneficioFiscal_Divergente->RecordCount(),
                *std::min_element(marcar.begin(), marcar.end()), bench::Median(marcar));
    if (!ok) rc = 2;
    return rc;
  });
}
