// The data layer against raw sqlite3 on the same file, in one process:
//   walk    open and walk every row of a 10-column table, reading every field;
//   lookup  point lookups by key, each on a new TQuery (new, set SQL, bind, open, read, free)
//           against one raw prepared statement;
//   apply   edit rows in a cached query and apply them in one transaction, against raw
//           UPDATEs in one transaction.
// Raw text is copied into std::string, as a caller keeping the value would. The last lines
// print each ratio (ours / raw). "--smoke" runs everything once on tiny sizes.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "db/Database.h"
#include "db/Query.h"
#include "db/UpdateSQL.h"
#include "oracle/Ora.h"

namespace fs = std::filesystem;

namespace {

int gRows = 100000, gLookups = 10000, gEdits = 1000;

struct Raw {
  sqlite3* db = nullptr;
  ~Raw() { sqlite3_close(db); }
};

struct Stmt {
  sqlite3_stmt* s = nullptr;
  Stmt(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(db));
  }
  ~Stmt() { sqlite3_finalize(s); }
};

void Exec(sqlite3* db, const char* sql) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
    throw std::runtime_error(sqlite3_errmsg(db));
}

// One database for the whole run: BENCH.T with gRows rows.
struct World {
  World() {
    ora::Registry::instance().addSchema({"BENCH"});
    dir = (fs::temp_directory_path() / ("bench_db_" + std::to_string(::getpid()))).string();
    fs::remove_all(dir);
    fs::create_directories(dir);
    ora::Database::create(dir);
    ora::Database::createUser(dir, "BENCH", "bench-pw");
    conn = ora::Connection::open(dir, {"BENCH", "bench-pw"});
    conn->execute(
        "CREATE TABLE BENCH.T (ID NUMBER(10) PRIMARY KEY, C1 VARCHAR2(20), C2 VARCHAR2(20), "
        "C3 NUMBER(12,2), C4 NUMBER(10), C5 DATE, C6 VARCHAR2(40), C7 NUMBER(12,2), "
        "C8 VARCHAR2(10), C9 NUMBER(5))");
    conn->startTransaction();
    auto ins =
        conn->prepare("INSERT INTO BENCH.T VALUES (:1, :2, :3, :4, :5, :6, :7, :8, :9, :10)");
    for (int i = 1; i <= gRows; ++i) {
      const ora::Value v[] = {
          ora::Value::integer(i),
          ora::Value::text("name " + std::to_string(i)),
          ora::Value::text("city " + std::to_string(i % 97)),
          ora::Value::real(i * 1.25),
          ora::Value::integer(i % 1000),
          ora::Value::real(45000.0 + i % 3000),
          ora::Value::text("a somewhat longer description " + std::to_string(i)),
          ora::Value::real(i * 0.5),
          ora::Value::text("UF" + std::to_string(i % 27)),
          ora::Value::integer(i % 7)};
      for (int k = 0; k < 10; ++k) ins->bind(k, v[k]);
      ins->execute();
    }
    ins.reset();
    conn->commit();
    db = std::make_unique<bde::TDatabase>(nullptr);
    db->SetDatabaseName("Data_Base");
    db->SetHandle(conn);
    if (sqlite3_open_v2((dir + "/BENCH.db").c_str(), &raw.db, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK)
      throw std::runtime_error("cannot open the schema file");
  }
  ~World() {
    db.reset();
    conn.reset();
    sqlite3_close(raw.db);
    raw.db = nullptr;
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string dir;
  std::shared_ptr<ora::Connection> conn;
  std::unique_ptr<bde::TDatabase> db;
  Raw raw;
};

World& W() {
  static World w;
  return w;
}

// Reads every field of the current row: numbers summed, text copied.
struct Reader {
  explicit Reader(bde::TDataSet& q) {
    for (int i = 0; i < q.FieldCount(); ++i) {
      fields.push_back(q.Fields(i));
      text.push_back(q.Fields(i)->DataType() == bde::ftString);
    }
  }
  void Read() {
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (text[i]) {
        std::string s = fields[i]->AsString();
        benchmark::DoNotOptimize(s);
      } else {
        sum += fields[i]->AsFloat();
      }
    }
  }
  std::vector<bde::TField*> fields;
  std::vector<bool> text;
  double sum = 0;
};

void ReadRaw(sqlite3_stmt* s, double& sum) {
  int n = sqlite3_column_count(s);
  for (int i = 0; i < n; ++i) {
    if (sqlite3_column_type(s, i) == SQLITE_TEXT) {
      std::string t(reinterpret_cast<const char*>(sqlite3_column_text(s, i)),
                    static_cast<std::size_t>(sqlite3_column_bytes(s, i)));
      benchmark::DoNotOptimize(t);
    } else {
      sum += sqlite3_column_double(s, i);
    }
  }
}

void Walk_TQuery(benchmark::State& state) {
  W();
  for (auto _ : state) {
    bde::TQuery q(nullptr);
    q.SetDatabaseName("Data_Base");
    q.SQL().Add("SELECT * FROM BENCH.T");
    q.Open();
    Reader r(q);
    for (; !q.Eof(); q.Next()) r.Read();
    if (q.RecordCount() != gRows) state.SkipWithError("wrong row count");
    benchmark::DoNotOptimize(r.sum);
  }
}

void Walk_Raw(benchmark::State& state) {
  World& w = W();
  for (auto _ : state) {
    Stmt s(w.raw.db, "SELECT * FROM T");
    double sum = 0;
    int rows = 0;
    while (sqlite3_step(s.s) == SQLITE_ROW) {
      ReadRaw(s.s, sum);
      ++rows;
    }
    if (rows != gRows) state.SkipWithError("wrong row count");
    benchmark::DoNotOptimize(sum);
  }
}

int KeyOf(int k) {
  return 1 + static_cast<int>((static_cast<long>(k) * 7919) % gRows);
}

void Lookup_TQuery(benchmark::State& state) {
  W();
  for (auto _ : state) {
    double sum = 0;
    for (int k = 0; k < gLookups; ++k) {
      bde::TQuery q(nullptr);
      q.SetDatabaseName("Data_Base");
      q.SQL().Add("SELECT * FROM BENCH.T WHERE ID = :id");
      q.ParamByName("id")->SetAsFloat(KeyOf(k));
      q.Open();
      Reader r(q);
      r.Read();
      sum += r.sum;
    }
    benchmark::DoNotOptimize(sum);
  }
}

void Lookup_Raw(benchmark::State& state) {
  World& w = W();
  Stmt s(w.raw.db, "SELECT * FROM T WHERE ID = ?");
  for (auto _ : state) {
    double sum = 0;
    for (int k = 0; k < gLookups; ++k) {
      sqlite3_bind_double(s.s, 1, KeyOf(k));
      if (sqlite3_step(s.s) == SQLITE_ROW) ReadRaw(s.s, sum);
      sqlite3_reset(s.s);
    }
    benchmark::DoNotOptimize(sum);
  }
}

void Apply_TQuery(benchmark::State& state) {
  World& w = W();
  bde::TUpdateSQL upd(nullptr);
  upd.ModifySQL().Add("UPDATE BENCH.T SET C1 = :C1, C3 = :C3 WHERE ID = :OLD_ID");
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    bde::TQuery q(nullptr);
    q.SetDatabaseName("Data_Base");
    q.SQL().Add("SELECT * FROM BENCH.T WHERE ID <= :n ORDER BY ID");
    q.ParamByName("n")->SetAsInteger(gEdits);
    q.SetCachedUpdates(true);
    q.SetUpdateObject(&upd);
    q.Open();
    bde::TField* c1 = q.FieldByName("C1");
    bde::TField* c3 = q.FieldByName("C3");
    ++round;
    state.ResumeTiming();
    for (; !q.Eof(); q.Next()) {
      q.Edit();
      c1->SetAsString("edited " + std::to_string(round));
      c3->SetAsFloat(round);
      q.Post();
    }
    w.db->StartTransaction();
    q.ApplyUpdates();
    w.db->Commit();
    q.CommitUpdates();
  }
}

void Apply_Raw(benchmark::State& state) {
  World& w = W();
  Stmt s(w.raw.db, "UPDATE T SET C1 = ?, C3 = ? WHERE ID = ?");
  int round = 0;
  for (auto _ : state) {
    ++round;
    Exec(w.raw.db, "BEGIN");
    for (int id = 1; id <= gEdits; ++id) {
      std::string c1 = "raw " + std::to_string(round);
      sqlite3_bind_text(s.s, 1, c1.c_str(), static_cast<int>(c1.size()), SQLITE_TRANSIENT);
      sqlite3_bind_double(s.s, 2, round);
      sqlite3_bind_int(s.s, 3, id);
      if (sqlite3_step(s.s) != SQLITE_DONE || sqlite3_changes(w.raw.db) != 1)
        state.SkipWithError("update failed");
      sqlite3_reset(s.s);
    }
    Exec(w.raw.db, "COMMIT");
  }
}

BENCHMARK(Walk_TQuery)->Unit(benchmark::kMillisecond);
BENCHMARK(Walk_Raw)->Unit(benchmark::kMillisecond);
BENCHMARK(Lookup_TQuery)->Unit(benchmark::kMillisecond);
BENCHMARK(Lookup_Raw)->Unit(benchmark::kMillisecond);
BENCHMARK(Apply_TQuery)->Unit(benchmark::kMillisecond);
BENCHMARK(Apply_Raw)->Unit(benchmark::kMillisecond);

// Keeps each run's time for the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (!r.error_occurred) times[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args;
  bool smoke = false;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--smoke") == 0) {
      smoke = true;
    } else {
      args.push_back(argv[i]);
    }
  }
  static char minTime[] = "--benchmark_min_time=0";
  if (smoke) {
    gRows = 200;
    gLookups = 20;
    gEdits = 20;
    args.push_back(minTime);
  }
  int n = static_cast<int>(args.size());
  benchmark::Initialize(&n, args.data());
  RatioReporter reporter;
  try {
    // The database is built, and read once, before anything is timed.
    World& w = W();
    {
      Stmt s(w.raw.db, "SELECT * FROM T");
      double sum = 0;
      while (sqlite3_step(s.s) == SQLITE_ROW) ReadRaw(s.s, sum);
    }
    benchmark::RunSpecifiedBenchmarks(&reporter);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_db: %s\n", e.what());
    return 1;
  }
  const struct {
    const char* label;
    const char* ours;
    const char* raw;
    double goal;
  } pairs[] = {{"walk", "Walk_TQuery", "Walk_Raw", 2},
               {"lookup", "Lookup_TQuery", "Lookup_Raw", 3},
               {"apply", "Apply_TQuery", "Apply_Raw", 2}};
  for (const auto& p : pairs) {
    auto a = reporter.times.find(p.ours), b = reporter.times.find(p.raw);
    if (a == reporter.times.end() || b == reporter.times.end() || b->second <= 0) continue;
    std::printf("ratio %-7s %.2fx (goal %.0fx)\n", p.label, a->second / b->second, p.goal);
  }
  benchmark::Shutdown();
  return 0;
}
