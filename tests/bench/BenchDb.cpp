// The data layer against raw sqlite3 on the same file, in one process:
//   walk    open and walk every row of a 10-column table, reading every field;
//   lookup  point lookups by key, each on a new TQuery (new, set SQL, bind, open, read, free)
//           against one raw prepared statement;
//   apply   edit rows in a cached query and apply them in one transaction, against raw
//           UPDATEs in one transaction.
// Each is timed cold (on a connection opened just before, for both sides, after an untimed first
// run in the process) and warm (on a connection that ran it already), five times each; the last
// lines give the medians, the thread's CPU time (wall time for apply, whose commit syncs) and
// the ratios (ours / raw). Raw text is copied into std::string, as a caller keeping the
// value would, and the raw connection is opened without a mutex, as the engine opens its own.
// "--smoke" runs everything on tiny sizes and judges nothing.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <malloc.h>
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchFigures.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/UpdateSQL.h"
#include "oracle/Ora.h"

namespace fs = std::filesystem;

namespace {

int gRows = 100000, gLookups = 10000, gEdits = 1000;

struct Raw {
  sqlite3* db = nullptr;
  explicit Raw(const std::string& dir) {
    if (sqlite3_open_v2(ora::Database::file(dir).c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
      throw std::runtime_error("cannot open the database file");
  }
  Raw(const Raw&) = delete;
  Raw& operator=(const Raw&) = delete;
  ~Raw() { sqlite3_close(db); }
};

struct Stmt {
  sqlite3_stmt* s = nullptr;
  Stmt(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(db));
  }
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;
  ~Stmt() { sqlite3_finalize(s); }
};

void Exec(sqlite3* db, const char* sql) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
    throw std::runtime_error(sqlite3_errmsg(db));
}

const ora::ConnectOptions kLogin{"BENCH", "bench-pw"};

// One database for the whole run: BENCH.T with gRows rows.
struct World {
  World() {
    ora::Registry::instance().addSchema({"BENCH"});
    dir = (fs::temp_directory_path() / ("bench_db_" + std::to_string(::getpid()))).string();
    fs::remove_all(dir);
    fs::create_directories(dir);
    ora::Database::create(dir);
    ora::Database::createUser(dir, kLogin.user, kLogin.password);
    conn = ora::Connection::open(dir, kLogin);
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
    raw = std::make_unique<Raw>(dir);
  }
  ~World() {
    db.reset();
    conn.reset();
    raw.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string dir;
  std::shared_ptr<ora::Connection> conn;
  std::unique_ptr<bde::TDatabase> db;
  std::unique_ptr<Raw> raw;
};

World& W() {
  static World w;
  return w;
}

// A connection opened just now as the database's handle, for a cold run; the world's comes
// back after.
class FreshConnection {
 public:
  FreshConnection() { W().db->SetHandle(ora::Connection::open(W().dir, kLogin)); }
  FreshConnection(const FreshConnection&) = delete;
  FreshConnection& operator=(const FreshConnection&) = delete;
  ~FreshConnection() { W().db->SetHandle(W().conn); }
};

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

// A run gets no state when it is the untimed one before the timed runs.
void Fail(benchmark::State* state, const char* what) {
  if (!state) throw std::runtime_error(what);
  state->SkipWithError(what);
}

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

// ---------------------------------------------------------------------------------------------
// The work of each side

void WalkOurs(benchmark::State* state) {
  bde::TQuery q(nullptr);
  q.SetDatabaseName("Data_Base");
  q.SQL().Add("SELECT * FROM BENCH.T");
  q.Open();
  Reader r(q);
  for (; !q.Eof(); q.Next()) r.Read();
  if (q.RecordCount() != gRows) Fail(state, "wrong row count");
  benchmark::DoNotOptimize(r.sum);
}

void WalkRaw(benchmark::State* state, sqlite3* db) {
  Stmt s(db, "SELECT * FROM \"BENCH.T\"");
  double sum = 0;
  int rows = 0;
  while (sqlite3_step(s.s) == SQLITE_ROW) {
    ReadRaw(s.s, sum);
    ++rows;
  }
  if (rows != gRows) Fail(state, "wrong row count");
  benchmark::DoNotOptimize(sum);
}

int KeyOf(int k) {
  return 1 + static_cast<int>((static_cast<long>(k) * 7919) % gRows);
}

void LookupOurs(benchmark::State*) {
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

void LookupRaw(benchmark::State*, sqlite3* db) {
  Stmt s(db, "SELECT * FROM \"BENCH.T\" WHERE ID = ?");
  double sum = 0;
  for (int k = 0; k < gLookups; ++k) {
    sqlite3_bind_double(s.s, 1, KeyOf(k));
    if (sqlite3_step(s.s) == SQLITE_ROW) ReadRaw(s.s, sum);
    sqlite3_reset(s.s);
  }
  benchmark::DoNotOptimize(sum);
}

int gRound = 0;

// The query is opened untimed; the edits, the apply and the commit are timed.
void ApplyOurs(benchmark::State* state) {
  if (state) state->PauseTiming();
  bde::TUpdateSQL upd(nullptr);
  upd.ModifySQL().Add("UPDATE BENCH.T SET C1 = :C1, C3 = :C3 WHERE ID = :OLD_ID");
  bde::TQuery q(nullptr);
  q.SetDatabaseName("Data_Base");
  q.SQL().Add("SELECT * FROM BENCH.T WHERE ID <= :n ORDER BY ID");
  q.ParamByName("n")->SetAsInteger(gEdits);
  q.SetCachedUpdates(true);
  q.SetUpdateObject(&upd);
  q.Open();
  bde::TField* c1 = q.FieldByName("C1");
  bde::TField* c3 = q.FieldByName("C3");
  const int round = ++gRound;
  if (state) state->ResumeTiming();
  for (; !q.Eof(); q.Next()) {
    q.Edit();
    c1->SetAsString("edited " + std::to_string(round));
    c3->SetAsFloat(round);
    q.Post();
  }
  W().db->StartTransaction();
  q.ApplyUpdates();
  W().db->Commit();
  q.CommitUpdates();
}

void ApplyRaw(benchmark::State* state, sqlite3* db) {
  Stmt s(db, "UPDATE \"BENCH.T\" SET C1 = ?, C3 = ? WHERE ID = ?");
  const int round = ++gRound;
  Exec(db, "BEGIN");
  for (int id = 1; id <= gEdits; ++id) {
    std::string c1 = "raw " + std::to_string(round);
    sqlite3_bind_text(s.s, 1, c1.c_str(), static_cast<int>(c1.size()), SQLITE_TRANSIENT);
    sqlite3_bind_double(s.s, 2, round);
    sqlite3_bind_int(s.s, 3, id);
    if (sqlite3_step(s.s) != SQLITE_DONE || sqlite3_changes(db) != 1) Fail(state, "update failed");
    sqlite3_reset(s.s);
  }
  Exec(db, "COMMIT");
}

// ---------------------------------------------------------------------------------------------
// Cold and warm runs of each. Google Benchmark times only the loop; what comes before it (a new
// connection, or one untimed run to warm it) is left out.

using OursFn = void (*)(benchmark::State*);
using RawFn = void (*)(benchmark::State*, sqlite3*);

// The first run in the process pays for what a process does once (the heap growing, the
// engine's own statements): untimed, on a connection thrown away.
template <OursFn F>
void OursCold(benchmark::State& state) {
  static const bool first = [] {
    FreshConnection once;
    F(nullptr);
    return true;
  }();
  (void)first;
  FreshConnection fresh;
  for (auto _ : state) F(&state);
}

template <OursFn F>
void OursWarm(benchmark::State& state) {
  W();
  F(nullptr);
  for (auto _ : state) F(&state);
}

template <RawFn F>
void RawCold(benchmark::State& state) {
  static const bool first = [] {
    Raw once(W().dir);
    F(nullptr, once.db);
    return true;
  }();
  (void)first;
  Raw fresh(W().dir);
  for (auto _ : state) F(&state, fresh.db);
}

template <RawFn F>
void RawWarm(benchmark::State& state) {
  sqlite3* db = W().raw->db;
  F(nullptr, db);
  for (auto _ : state) F(&state, db);
}

template <OursFn O, RawFn R>
void Register(const char* label) {
  const std::string l = label;
  for (auto [suffix, fn] :
       {std::pair<const char*, void (*)(benchmark::State&)>{"_ours_cold", &OursCold<O>},
        {"_raw_cold", &RawCold<R>},
        {"_ours_warm", &OursWarm<O>},
        {"_raw_warm", &RawWarm<R>}})
    benchmark::RegisterBenchmark((l + suffix).c_str(), fn)
        ->Iterations(1)
        ->Repetitions(bench::kRuns)
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kMillisecond);
}

// Keeps each benchmark's median for the table at the end.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (!r.error_occurred && r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
        medians[r.run_name.function_name] = r.GetAdjustedCPUTime();
        wallMedians[r.run_name.function_name] = r.GetAdjustedRealTime();
      }
      if (r.error_occurred) failed = true;
    }
  }
  std::map<std::string, double> medians, wallMedians;
  bool failed = false;
};

// The heap an open query keeps for its rows, per cell (read with glibc's allocator figures).
double BytesPerCell() {
  auto inUse = [] {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd);
  };
  const double before = inUse();
  bde::TQuery q(nullptr);
  q.SetDatabaseName("Data_Base");
  q.SQL().Add("SELECT * FROM BENCH.T");
  q.Open();
  return (inUse() - before) / (static_cast<double>(q.RecordCount()) * q.FieldCount());
}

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
  if (smoke) {
    gRows = 200;
    gLookups = 20;
    gEdits = 20;
  }
  const struct {
    const char* label;
    double goal;
    bool wall;
  } work[] = {{"walk", 2, false}, {"lookup", 3, false}, {"apply", 2, true}};
  Register<WalkOurs, WalkRaw>(work[0].label);
  Register<LookupOurs, LookupRaw>(work[1].label);
  Register<ApplyOurs, ApplyRaw>(work[2].label);
  int n = static_cast<int>(args.size());
  benchmark::Initialize(&n, args.data());
  MedianReporter reporter;
  try {
    // The database is built, and read once, before anything is timed.
    World& w = W();
    {
      Stmt s(w.raw->db, "SELECT * FROM \"BENCH.T\"");
      double sum = 0;
      while (sqlite3_step(s.s) == SQLITE_ROW) ReadRaw(s.s, sum);
    }
    benchmark::RunSpecifiedBenchmarks(&reporter);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_db: %s\n", e.what());
    return 1;
  }
  std::vector<bench::Comparison> table;
  for (const auto& wk : work) {
    const auto& medians = wk.wall ? reporter.wallMedians : reporter.medians;
    auto at = [&](const char* suffix) {
      auto it = medians.find(std::string(wk.label) + suffix);
      return it == medians.end() ? 0.0 : it->second;
    };
    table.push_back({wk.label,
                     {at("_ours_cold"), at("_ours_warm")},
                     {at("_raw_cold"), at("_raw_warm")},
                     wk.goal,
                     wk.goal,
                     wk.wall});
  }
  bench::Report(table, smoke);
  std::printf("an open query keeps %.1f bytes a cell\n", BytesPerCell());
  benchmark::Shutdown();
  return reporter.failed ? 1 : 0;
}
