// The lookup dialog on a large listing against the same statements on raw SQLite, in one run:
// opening a 100,000-row listing, and a "Contendo" search over it, cold (on a connection opened
// just before, for both sides, after an untimed first run in the process) and warm, five times
// each, the thread's CPU time; then a search over a 10,000-row listing with the grid painted,
// which must stay under 100 ms. The screen layer is warmed by one untimed opening first: cold is
// about the data's caches, not about Qt's first show.
// "--smoke" runs everything on small sizes, for CTest, and judges nothing.
#include <sqlite3.h>
#include <unistd.h>

#include <QApplication>
#include <QPixmap>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "BenchFigures.h"
#include "C_PesquisaGlobal2.h"
#include "ErpDatabase.h"
#include "db/Database.h"
#include "vcl/Application.h"
#include "vcl/Script.h"

namespace fs = std::filesystem;
using bench::Clock;
using bench::Ms;

namespace {

std::string Listing(int cidade) {
  return "SELECT c.CEP \"CEP\", c.LOGRADOURO \"Logradouro\", c.BAIRRO \"Bairro\" "
         "FROM VORNA_FIN.CEP c WHERE c.CODIGO_CIDADE = " +
         std::to_string(cidade);
}

// The same two statements the dialog runs, stepped to the end on a plain SQLite connection.
class RawLookup {
 public:
  explicit RawLookup(const std::string& dir) {
    if (sqlite3_open_v2(ora::Database::file(dir).c_str(), &db_,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
      throw std::runtime_error("raw open failed");
  }
  RawLookup(const RawLookup&) = delete;
  RawLookup& operator=(const RawLookup&) = delete;
  ~RawLookup() { sqlite3_close(db_); }

  double Time(int cidade, const char* word) {
    std::string inner =
        "SELECT c.CEP, c.LOGRADOURO, c.BAIRRO FROM \"VORNA_FIN.CEP\" c WHERE c.CODIGO_CIDADE = " +
        std::to_string(cidade);
    std::string sqls[] = {"SELECT * FROM (" + inner + ")",
                          "SELECT * FROM (" + inner + ") WHERE UPPER(LOGRADOURO) LIKE ?1"};
    auto t0 = Clock::now();
    std::size_t bytes = 0;
    for (const std::string& sql : sqls) {
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("raw prepare failed: ") + sqlite3_errmsg(db_));
      std::string like = std::string("%") + word + "%";
      sqlite3_bind_text(st, 1, like.c_str(), -1, SQLITE_TRANSIENT);
      while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < 3; ++c) {
          const unsigned char* text = sqlite3_column_text(st, c);
          if (text) bytes += std::string(reinterpret_cast<const char*>(text)).size();
        }
      sqlite3_finalize(st);
    }
    auto t1 = Clock::now();
    if (bytes == 0) throw std::runtime_error("raw read nothing");
    return bench::Ms(t0, t1);
  }

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  bool smoke = argc > 1 && std::strcmp(argv[1], "--smoke") == 0;
  const int big = smoke ? 2000 : 100000, small = smoke ? 500 : 10000;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qapp(argc, argv);

  return bench::InTempDir("bench_lookup", [&](const std::string& dir) {
    const erpdb::Credentials cr{"BENCH_APP", "bench-login", "bench-role"};
    erpdb::Create(dir, {cr, false});
    auto conn = erpdb::Connect(dir, cr.user, cr.password);
    erpdb::StartSession(*conn, cr.rolePassword);
    conn->startTransaction();
    conn->execute("INSERT INTO VORNA_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF) VALUES (1, 'A', 'MS')");
    conn->execute("INSERT INTO VORNA_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF) VALUES (2, 'B', 'MS')");
    auto ins = conn->prepare(
        "INSERT INTO VORNA_FIN.CEP (CEP, LOGRADOURO, BAIRRO, CODIGO_CIDADE) VALUES (:1, :2, :3, "
        ":4)");
    for (int i = 0; i < big + small; ++i) {
      char cep[16];
      std::snprintf(cep, sizeof cep, "%05d-%03d", i / 1000, i % 1000);
      ins->bind(0, ora::Value::text(cep));
      ins->bind(1, ora::Value::text("Rua " + std::to_string(i % 997) + " das Palmeiras"));
      ins->bind(2, ora::Value::text("Bairro " + std::to_string(i % 50)));
      ins->bind(3, ora::Value::integer(i < big ? 1 : 2));
      ins->execute();
    }
    conn->commit();

    bde::TDatabase database(nullptr);
    database.SetDatabaseName("Data_Base");
    database.SetHandle(conn);
    vcl::TApplication app;
    vcl::Script script(
        app, [](const std::string& m) { std::fprintf(stderr, "script: %s\n", m.c_str()); });
    auto* form = app.CreateForm<frame::TF_PesquisaGlobal2>();

    // One opening of the dialog on a listing: the time until it shows, the search's time, and
    // the search with the grid painted.
    auto run = [&](int cidade, double& openMs, double& searchMs, double& paintMs) {
      Clock::time_point start = Clock::now();
      script.ExpectModal(
          "F_PesquisaGlobal2",
          [&](vcl::TForm&) {
            Clock::time_point shown = Clock::now();
            openMs = Ms(start, shown);
            form->Word_Search->SetText("");
            script.Type(form->Word_Search, "rua 5");
            Clock::time_point s0 = Clock::now();
            script.Press(vcl::VK_F3);
            Clock::time_point s1 = Clock::now();
            QPixmap painted = form->DBGrid1->Widget()->grab();
            Clock::time_point s2 = Clock::now();
            searchMs = Ms(s0, s1);
            paintMs = Ms(s0, s2);
            if (painted.isNull()) throw std::runtime_error("the grid did not paint");
          },
          vcl::mrCancel);
      form->Open(Listing(cidade), 1, 2, 1, frame::pgWordSearch);
    };

    // The lookup: the dialog open and the search over it.
    auto lookupMs = [&] {
      double o, se, p;
      run(1, o, se, p);
      return o + se;
    };
    auto fresh = [&] {
      auto c = erpdb::Connect(dir, cr.user, cr.password);
      erpdb::StartSession(*c, cr.rolePassword);
      database.SetHandle(c);
    };
    // The screen layer's first show, on a connection thrown away.
    fresh();
    lookupMs();
    bench::Comparison lookup{"lookup", {}, {}, 2.5, 2};
    lookup.ours.cold = bench::MedianOf([&] {
      fresh();
      return lookupMs();
    });
    RawLookup(dir).Time(1, "RUA 5");  // the first raw connection of the process: untimed
    lookup.raw.cold = bench::MedianOf([&] { return RawLookup(dir).Time(1, "RUA 5"); });
    database.SetHandle(conn);
    lookupMs();
    lookup.ours.warm = bench::MedianOf(lookupMs);
    RawLookup raw(dir);
    raw.Time(1, "RUA 5");
    lookup.raw.warm = bench::MedianOf([&] { return raw.Time(1, "RUA 5"); });

    double open2, search2, paint2;
    run(2, open2, search2, paint2);
    std::printf("lookup on %d rows (dialog open and a search):\n", big);
    bench::Report({lookup}, smoke);
    std::printf("search over %d rows with the grid painted (CPU, warm): %.1f ms (goal 100 ms)\n",
                small, paint2);
    return 0;
  });
}
