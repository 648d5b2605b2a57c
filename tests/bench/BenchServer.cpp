// The data layer on a database server against the same statements through libpq directly, and
// against the data layer on the embedded back end, in one process:
//   walk    open and walk every row of a 10-column table, reading every field;
//   lookup  point lookups by key, each on a new TQuery (new, set SQL, bind, open, read, free)
//           against one prepared libpq statement;
//   apply   edit rows in a cached query and apply them in one transaction, against plain
//           UPDATEs in one transaction;
// and on the ERP's database with 5,000 companies (made on the server as erp-sql --init makes it,
// the session's role enabled on both sides):
//   companies  the company list's statement, every row and field read;
//   search     the lookup dialog's "Contendo" search over the companies' names;
//   save       companies saved one by one through the company record's update object, each in
//              its own transaction, against an UPDATE of the same columns through libpq.
// Each is timed cold (on a connection opened just before, after an untimed first run in the
// process) and warm (on a connection that ran it already), the median of five runs, the three
// sides' runs taken in turns, in wall time: the server does its part of the work in a process of
// its own, which the thread's CPU time would leave out. The goal is ours on the server within 1.5
// times libpq; the embedded back end's figure is reported beside it, with no goal.
//
// The server is the private cluster of VORNA_TEST_PG_CLUSTER (as CTest's fixture starts it), or
// one the benchmark starts for itself with scripts/pg-cluster.sh and stops again.
// "--smoke" runs everything on tiny sizes and judges nothing; "--only PART" runs one part.
#include <libpq-fe.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchFigures.h"
#include "EmpresaFixture.h"
#include "EmpresaSql.h"
#include "ErpDatabase.h"
#include "PgCluster.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/UpdateSQL.h"
#include "oracle/Ora.h"
#include "pg/PgConnection.h"
#include "pg/ServerFunctions.h"

namespace fs = std::filesystem;

namespace {

int gRows = 100000, gLookups = 2000, gEdits = 1000, gCompanies = 5000, gSearches = 50, gSaves = 100;
// "--only NAME" runs that part alone (its set-up still made), to profile it.
std::string gOnly;

const char* const kTable =
    "CREATE TABLE BENCH.T (ID NUMBER(10) PRIMARY KEY, C1 VARCHAR2(20), C2 VARCHAR2(20), "
    "C3 NUMBER(12,2), C4 NUMBER(10), C5 DATE, C6 VARCHAR2(40), C7 NUMBER(12,2), "
    "C8 VARCHAR2(10), C9 NUMBER(5))";

// A cluster of the benchmark's own when none was named, stopped whatever happens.
class OwnCluster {
 public:
  OwnCluster() {
    if (const char* named = std::getenv("VORNA_TEST_PG_CLUSTER"); named && *named) {
      cluster_ = pgtest::Cluster::in(named);
      return;
    }
    dir_ = (fs::temp_directory_path() / ("bench_server_" + std::to_string(::getpid()))).string();
    if (Script("start") != 0) {
      Script("stop");
      throw std::runtime_error("the benchmark's own database cluster did not start");
    }
    cluster_ = pgtest::Cluster::in(dir_);
  }
  OwnCluster(const OwnCluster&) = delete;
  OwnCluster& operator=(const OwnCluster&) = delete;
  ~OwnCluster() {
    if (!dir_.empty()) Script("stop");
  }
  const pgtest::Cluster& get() const { return cluster_; }

 private:
  // The folder is ours and made of letters, digits and '_': nothing in it reaches the shell
  // but as one word.
  int Script(const char* verb) const {
    const std::string cmd = std::string("bash '") + PG_CLUSTER_SCRIPT + "' " + verb + " '" + dir_ +
                            "' >/dev/null 2>&1 </dev/null";
    return std::system(cmd.c_str());
  }
  std::string dir_;
  pgtest::Cluster cluster_;
};

struct PgConn {
  PGconn* c = nullptr;
  PgConn(const std::string& url, const std::string& password) {
    const char* keys[] = {"dbname", "password", nullptr};
    const char* values[] = {url.c_str(), password.c_str(), nullptr};
    c = PQconnectdbParams(keys, values, 1);
    if (PQstatus(c) != CONNECTION_OK) {
      PQfinish(c);
      throw std::runtime_error("cannot log on to the benchmark's server");
    }
  }
  PgConn(const PgConn&) = delete;
  PgConn& operator=(const PgConn&) = delete;
  ~PgConn() { PQfinish(c); }
  // The role's check, as the engine's SET ROLE asks the server for it.
  void EnableRole(const std::string& rolePassword);
  bool applyPrepared = false;   // the named UPDATE of ApplyRaw
  bool savePrepared = false;    // the named UPDATE of SaveRaw
  bool searchPrepared = false;  // the named search of SearchRaw
};

struct Result {
  PGresult* r;
  explicit Result(PGresult* res) : r(res) {}
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;
  ~Result() { PQclear(r); }
  bool ok() const {
    const ExecStatusType s = PQresultStatus(r);
    return s == PGRES_TUPLES_OK || s == PGRES_COMMAND_OK;
  }
};

void Exec(PGconn* c, const char* sql) {
  Result r(PQexec(c, sql));
  if (!r.ok()) throw std::runtime_error(PQresultErrorMessage(r.r));
}

void PgConn::EnableRole(const std::string& rolePassword) {
  const char* values[] = {rolePassword.c_str()};
  Result r(PQexecParams(c, "SELECT \"ORA$\".set_role('VORNA_USER', $1)", 1, nullptr, values,
                        nullptr, nullptr, 0));
  if (!r.ok() || std::strcmp(PQgetvalue(r.r, 0, 0), "0") != 0)
    throw std::runtime_error("the role's check refused the benchmark's login");
}

// What each side reads of a row: numbers summed, text copied, as a caller keeping it would.
struct Reader {
  explicit Reader(bde::TDataSet& q) {
    for (int i = 0; i < q.FieldCount(); ++i) {
      fields.push_back(q.Fields(i));
      const bde::TFieldType type = q.Fields(i)->DataType();
      text.push_back(type == bde::ftString || type == bde::ftBlob || type == bde::ftMemo);
    }
  }
  void Read() {
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (text[i]) {
        std::string s = fields[i]->AsString();
        sink += s.size();
      } else {
        sum += fields[i]->AsFloat();
      }
    }
  }
  std::vector<bde::TField*> fields;
  std::vector<bool> text;
  double sum = 0;
  std::size_t sink = 0;
};

// libpq's rows in text form, as the server sends them: a number parsed, a text copied; the
// column's kind from its type, once per result.
double ReadRaw(const PGresult* r, int row, const std::vector<bool>& text, std::size_t& sink) {
  double sum = 0;
  for (int col = 0; col < PQnfields(r); ++col) {
    if (PQgetisnull(r, row, col)) continue;
    const char* v = PQgetvalue(r, row, col);
    if (text[static_cast<std::size_t>(col)]) {
      std::string s(v, static_cast<std::size_t>(PQgetlength(r, row, col)));
      sink += s.size();
    } else {
      sum += std::strtod(v, nullptr);
    }
  }
  return sum;
}

std::vector<bool> TextColumns(const PGresult* r) {
  constexpr Oid kBytea = 17, kText = 25, kBpchar = 1042, kVarchar = 1043, kTimestamp = 1114;
  std::vector<bool> text;
  for (int col = 0; col < PQnfields(r); ++col) {
    const Oid t = PQftype(r, col);
    text.push_back(t == kVarchar || t == kTimestamp || t == kBytea || t == kText || t == kBpchar);
  }
  return text;
}

// What a world made: its embedded folder, its server database and its login, if any.
void Discard(const pgtest::Cluster& cluster, const std::string& dir, const std::string& database,
             const std::string& login) {
  std::error_code ec;
  fs::remove_all(dir, ec);
  try {
    ora::pg::PgConnection admin(cluster.adminUrl, cluster.password);
    admin.exec("DROP DATABASE IF EXISTS " + database + " WITH (FORCE)");
    if (!login.empty()) admin.exec("DROP ROLE IF EXISTS \"" + login + "\"");
  } catch (const std::exception&) {
    // The cluster goes with its folder.
  }
}

// One database on the server and one embedded folder, each with BENCH.T of gRows rows.
struct World {
  explicit World(const pgtest::Cluster& cluster) : cluster(cluster) {
    name = "bench_" + std::to_string(::getpid());
    ora::pg::PgConnection admin(cluster.adminUrl, cluster.password);
    admin.exec("DROP DATABASE IF EXISTS " + name);
    admin.exec("CREATE DATABASE " + name);
    {
      ora::pg::PgConnection db(url(), cluster.password);
      db.exec("CREATE SCHEMA \"BENCH\"");
      ora::pg::installServerFunctions(db);
    }
    ora::Registry::instance().addSchema({"BENCH"});
    server = ora::Connection::open(url(), login());
    server->execute(kTable);
    {
      PgConn raw(url(), cluster.password);
      // The rows the embedded side gets below, made on the server in one statement.
      Exec(raw.c,
           ("INSERT INTO \"BENCH\".\"T\" SELECT i, 'name ' || i, 'city ' || (i % 97), i * 1.25, "
            "i % 1000, TIMESTAMP '1899-12-30' + (45000 + i % 3000) * INTERVAL '1 day', "
            "'a somewhat longer description ' || i, i * 0.5, 'UF' || (i % 27), i % 7 FROM "
            "generate_series(1, " +
            std::to_string(gRows) + ") i; ANALYZE \"BENCH\".\"T\"")
               .c_str());
    }
    dir = (fs::temp_directory_path() / ("bench_server_db_" + std::to_string(::getpid()))).string();
    fs::remove_all(dir);
    fs::create_directories(dir);
    ora::Database::create(dir);
    ora::Database::createUser(dir, kEmbedded.user, kEmbedded.password);
    embedded = ora::Connection::open(dir, kEmbedded);
    embedded->execute(kTable);
    embedded->startTransaction();
    auto ins =
        embedded->prepare("INSERT INTO BENCH.T VALUES (:1, :2, :3, :4, :5, :6, :7, :8, :9, :10)");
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
    embedded->commit();
    db = std::make_unique<bde::TDatabase>(nullptr);
    db->SetDatabaseName("Data_Base");
  }
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  ~World() {
    db.reset();
    server.reset();
    embedded.reset();
    Discard(cluster, dir, name, "");
  }
  std::string url() const { return cluster.url("vorna_admin", name); }
  ora::ConnectOptions login() const { return {"", cluster.password}; }

  static inline const ora::ConnectOptions kEmbedded{"BENCH", "bench-pw"};
  const pgtest::Cluster& cluster;
  std::string name, dir;
  std::shared_ptr<ora::Connection> server, embedded;
  std::unique_ptr<bde::TDatabase> db;
};

// The ERP's database on the server, made as erp-sql --init makes it, and in an embedded folder,
// each with the demo data and gCompanies companies.
struct ErpWorld {
  explicit ErpWorld(const pgtest::Cluster& cluster) : cluster(cluster) {
    erpdb::RegisterObjects();
    const std::string pid = std::to_string(::getpid());
    name = "bench_erp_" + pid;
    user = "BENCH_" + pid;
    {
      ora::pg::PgConnection admin(cluster.adminUrl, cluster.password);
      admin.exec("DROP DATABASE IF EXISTS " + name);
      admin.exec("CREATE DATABASE " + name);
    }
    erpdb::CreateOnServer(cluster.url("vorna_admin", name), cluster.password,
                          {credentials(), true});
    server = openServer();
    bench::AddCompanies(*server, gCompanies);
    dir = (fs::temp_directory_path() / ("bench_server_erp_" + pid)).string();
    fs::remove_all(dir);
    erpdb::Create(dir, {credentials(), true});
    embedded = openEmbedded();
    bench::AddCompanies(*embedded, gCompanies);
  }
  ErpWorld(const ErpWorld&) = delete;
  ErpWorld& operator=(const ErpWorld&) = delete;
  ~ErpWorld() {
    server.reset();
    embedded.reset();
    Discard(cluster, dir, name, user);
  }
  erpdb::Credentials credentials() const { return {user, "bench-login-1", "bench-role-2"}; }
  std::shared_ptr<ora::Connection> openServer() const {
    erpdb::Credentials cr = credentials();
    auto c =
        erpdb::Connect("postgresql://127.0.0.1:" + cluster.port + "/" + name, cr.user, cr.password);
    erpdb::StartSession(*c, cr.rolePassword);
    return c;
  }
  std::shared_ptr<ora::Connection> openEmbedded() const {
    erpdb::Credentials cr = credentials();
    auto c = erpdb::Connect(dir, cr.user, cr.password);
    erpdb::StartSession(*c, cr.rolePassword);
    return c;
  }
  std::unique_ptr<PgConn> openRaw() const {
    erpdb::Credentials cr = credentials();
    auto raw = std::make_unique<PgConn>(cluster.url(cr.user, name), cr.password);
    raw->EnableRole(cr.rolePassword);
    return raw;
  }
  // What the engine sends the server for `statement`.
  std::string serverText(const std::string& statement) const {
    server->prepare(statement);
    return server->lastTranslation();
  }

  const pgtest::Cluster& cluster;
  std::string name, user, dir;
  std::shared_ptr<ora::Connection> server, embedded;
};

World* gWorld = nullptr;
ErpWorld* gErp = nullptr;

// ---------------------------------------------------------------------------------------------
// The work, on the data layer (whichever back end the database's handle runs) and on libpq

void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(what);
}

void WalkOurs() {
  bde::TQuery q(nullptr);
  q.SetDatabaseName("Data_Base");
  q.SQL().Add("SELECT * FROM BENCH.T");
  q.Open();
  Reader r(q);
  for (; !q.Eof(); q.Next()) r.Read();
  Check(q.RecordCount() == gRows, "wrong row count");
}

// Runs `sql` (no parameters) and reads every row, which must be `rows`.
void ReadAllRaw(PgConn& conn, const char* sql, int rows) {
  Result r(PQexecParams(conn.c, sql, 0, nullptr, nullptr, nullptr, nullptr, 0));
  Check(r.ok() && PQntuples(r.r) == rows, "wrong row count");
  const std::vector<bool> text = TextColumns(r.r);
  std::size_t sink = 0;
  double sum = 0;
  for (int row = 0; row < PQntuples(r.r); ++row) sum += ReadRaw(r.r, row, text, sink);
  Check(sum > 0, "nothing read");
}

void WalkRaw(PgConn& conn) {
  ReadAllRaw(conn, "SELECT * FROM \"BENCH\".\"T\"", gRows);
}

int KeyOf(int k) {
  return 1 + static_cast<int>((static_cast<long>(k) * 7919) % gRows);
}

void LookupOurs() {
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
  Check(sum > 0, "nothing found");
}

void LookupRaw(PgConn& conn) {
  PGconn* c = conn.c;
  Result prep(PQprepare(c, "", "SELECT * FROM \"BENCH\".\"T\" WHERE \"ID\" = $1", 1, nullptr));
  Check(prep.ok(), "prepare failed");
  double sum = 0;
  std::size_t sink = 0;
  for (int k = 0; k < gLookups; ++k) {
    const std::string key = std::to_string(KeyOf(k));
    const char* values[] = {key.c_str()};
    Result r(PQexecPrepared(c, "", 1, values, nullptr, nullptr, 0));
    Check(r.ok() && PQntuples(r.r) == 1, "lookup failed");
    sum += ReadRaw(r.r, 0, TextColumns(r.r), sink);
  }
  Check(sum > 0, "nothing found");
}

int gRound = 0;

// The query is opened before the clock starts; the edits, the apply and the commit are timed.
double ApplyOurs() {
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
  const auto t0 = bench::WallClock::now();
  for (; !q.Eof(); q.Next()) {
    q.Edit();
    c1->SetAsString("edited " + std::to_string(round));
    c3->SetAsFloat(round);
    q.Post();
  }
  gWorld->db->StartTransaction();
  q.ApplyUpdates();
  gWorld->db->Commit();
  q.CommitUpdates();
  return bench::Ms(t0, bench::WallClock::now());
}

// As ours, the rows are read before the clock starts.
double ApplyRaw(PgConn& conn) {
  PGconn* c = conn.c;
  {
    const std::string n = std::to_string(gEdits);
    const char* values[] = {n.c_str()};
    Result rows(PQexecParams(c, "SELECT * FROM \"BENCH\".\"T\" WHERE \"ID\" <= $1 ORDER BY \"ID\"",
                             1, nullptr, values, nullptr, nullptr, 0));
    Check(rows.ok() && PQntuples(rows.r) == gEdits, "wrong row count");
  }
  const auto t0 = bench::WallClock::now();
  // Named, once per connection: the BEGIN below, a simple query, would drop an unnamed one.
  if (!conn.applyPrepared) {
    Result prep(PQprepare(c, "apply",
                          "UPDATE \"BENCH\".\"T\" SET \"C1\" = $1, \"C3\" = $2 WHERE \"ID\" = $3",
                          3, nullptr));
    Check(prep.ok(), "prepare failed");
    conn.applyPrepared = true;
  }
  const int round = ++gRound;
  Exec(c, "BEGIN");
  for (int id = 1; id <= gEdits; ++id) {
    const std::string c1 = "raw " + std::to_string(round), c3 = std::to_string(round),
                      key = std::to_string(id);
    const char* values[] = {c1.c_str(), c3.c_str(), key.c_str()};
    Result r(PQexecPrepared(c, "apply", 3, values, nullptr, nullptr, 0));
    Check(r.ok() && std::strcmp(PQcmdTuples(r.r), "1") == 0, "update failed");
  }
  Exec(c, "COMMIT");
  return bench::Ms(t0, bench::WallClock::now());
}

// ---------------------------------------------------------------------------------------------
// The ERP's statements: on the data layer and, as the engine sends them to the server, on libpq

// What the server gets for the ERP's statements, worked out once on the engine's session.
struct ErpTexts {
  std::string companies, search, saveRows, save;
  std::vector<std::string> saveParams;  // the UPDATE's parameters in order, by column name
                                        // (OLD_ for the key as read)
};
ErpTexts gTexts;

const char* const kSearch =
    "SELECT * FROM (SELECT CODIGO_EMPRESA AS \"Código\", RAZAO_SOCIAL AS \"Nome da Empresa\" "
    "FROM VORNA_FIS.EMPRESA) WHERE UPPER(\"Nome da Empresa\") LIKE :WordSearch";
const char* const kSaveRows =
    "SELECT * FROM VORNA_FIS.EMPRESA WHERE CODIGO_EMPRESA <= :n ORDER BY CODIGO_EMPRESA";

// The k-th search's pattern: the copies' names end in their code, so each finds about a
// fiftieth of the companies.
std::string SearchPattern(int k) {
  return "%LTDA " + std::to_string(10 + k % 40) + "%";
}

void CompaniesOurs() {
  bde::TQuery q(nullptr);
  q.SetDatabaseName("Data_Base");
  q.SQL().Add(company::TextoSQL(company::Q_EmpresaSQL()));
  q.Open();
  Reader r(q);
  for (; !q.Eof(); q.Next()) r.Read();
  Check(q.RecordCount() == gCompanies, "wrong company count");
}

void CompaniesRaw(PgConn& conn) {
  ReadAllRaw(conn, gTexts.companies.c_str(), gCompanies);
}

void SearchOurs() {
  std::size_t found = 0;
  bde::TQuery q(nullptr);
  q.SetDatabaseName("Data_Base");
  q.SQL().Add(kSearch);
  for (int k = 0; k < gSearches; ++k) {
    q.ParamByName("WordSearch")->SetAsString(SearchPattern(k));
    q.Open();
    Reader r(q);
    for (; !q.Eof(); q.Next()) r.Read();
    found += static_cast<std::size_t>(q.RecordCount());
    q.Close();
  }
  Check(found > 0, "nothing found");
}

void SearchRaw(PgConn& conn) {
  if (!conn.searchPrepared) {
    Result prep(PQprepare(conn.c, "search", gTexts.search.c_str(), 1, nullptr));
    Check(prep.ok(), "prepare failed");
    conn.searchPrepared = true;
  }
  std::size_t found = 0, sink = 0;
  for (int k = 0; k < gSearches; ++k) {
    const std::string pattern = SearchPattern(k);
    const char* values[] = {pattern.c_str()};
    Result r(PQexecPrepared(conn.c, "search", 1, values, nullptr, nullptr, 0));
    Check(r.ok(), "search failed");
    const std::vector<bool> text = TextColumns(r.r);
    for (int row = 0; row < PQntuples(r.r); ++row) ReadRaw(r.r, row, text, sink);
    found += static_cast<std::size_t>(PQntuples(r.r));
  }
  Check(found > 0, "nothing found");
}

// Each company is edited and saved on its own, as the detail screen saves it; the rows are read
// before the clock starts.
double SaveOurs() {
  bde::TUpdateSQL upd(nullptr);
  for (const std::string& line : company::Upd_EmpresaModifySQL()) upd.ModifySQL().Add(line);
  bde::TQuery q(nullptr);
  q.SetDatabaseName("Data_Base");
  q.SQL().Add(kSaveRows);
  q.ParamByName("n")->SetAsInteger(gSaves);
  q.SetCachedUpdates(true);
  q.SetUpdateObject(&upd);
  q.Open();
  bde::TField* razao = q.FieldByName("RAZAO_SOCIAL");
  const int round = ++gRound;
  const auto t0 = bench::WallClock::now();
  for (; !q.Eof(); q.Next()) {
    q.Edit();
    razao->SetAsString("Empresa salva " + std::to_string(round));
    q.Post();
    gWorld->db->StartTransaction();
    q.ApplyUpdates();
    gWorld->db->Commit();
    q.CommitUpdates();
  }
  const double ms = bench::Ms(t0, bench::WallClock::now());
  Check(q.RecordCount() == gSaves, "wrong company count");
  return ms;
}

double SaveRaw(PgConn& conn) {
  PGconn* c = conn.c;
  const std::string n = std::to_string(gSaves);
  const char* limit[] = {n.c_str()};
  Result rows(PQexecParams(c, gTexts.saveRows.c_str(), 1, nullptr, limit, nullptr, nullptr, 0));
  Check(rows.ok() && PQntuples(rows.r) == gSaves, "wrong company count");
  // Each parameter's column of the rows read; the one the edit changes apart.
  std::vector<int> from;
  int razao = -1;
  for (std::size_t i = 0; i < gTexts.saveParams.size(); ++i) {
    std::string column = gTexts.saveParams[i];
    if (column.rfind("OLD_", 0) == 0) column = column.substr(4);
    if (column == "RAZAO_SOCIAL" && gTexts.saveParams[i] == column) razao = static_cast<int>(i);
    from.push_back(PQfnumber(rows.r, ("\"" + column + "\"").c_str()));
    Check(from.back() >= 0, "a parameter names no column");
  }
  const auto t0 = bench::WallClock::now();
  if (!conn.savePrepared) {
    Result prep(PQprepare(c, "save", gTexts.save.c_str(), 0, nullptr));
    Check(prep.ok(), "prepare failed");
    conn.savePrepared = true;
  }
  const std::string edited = "Empresa salva " + std::to_string(++gRound);
  std::vector<const char*> values(from.size());
  for (int row = 0; row < gSaves; ++row) {
    for (std::size_t i = 0; i < from.size(); ++i)
      values[i] = static_cast<int>(i) == razao        ? edited.c_str()
                  : PQgetisnull(rows.r, row, from[i]) ? nullptr
                                                      : PQgetvalue(rows.r, row, from[i]);
    Exec(c, "BEGIN");
    Result r(PQexecPrepared(c, "save", static_cast<int>(values.size()), values.data(), nullptr,
                            nullptr, 0));
    if (!r.ok()) throw std::runtime_error(std::string("save failed: ") + PQresultErrorMessage(r.r));
    Check(std::strcmp(PQcmdTuples(r.r), "1") == 0, "save changed no row");
    Exec(c, "COMMIT");
  }
  return bench::Ms(t0, bench::WallClock::now());
}

// ---------------------------------------------------------------------------------------------
// Cold and warm medians of each side

struct Work {
  const char* label;
  std::function<void()> ours;
  std::function<void(PgConn&)> raw;
  // The same for work that times itself, leaving its set-up out.
  std::function<double()> oursTimed;
  std::function<double(PgConn&)> rawTimed;
};

double Time(const std::function<void()>& f) {
  const auto t0 = bench::WallClock::now();
  f();
  return bench::Ms(t0, bench::WallClock::now());
}

// One side of a comparison: its runs cold (on a connection opened just before) and warm (on a
// connection that ran the work already), and its untimed first runs.
struct Side {
  std::function<void()> first;      // the first run in the process, on a connection thrown away
  std::function<double()> cold;     // opens a connection and runs
  std::function<void()> firstWarm;  // the first run on the warm connection
  std::function<double()> warm;
};

// Ours on the back end of `conn`, with `open` opening another connection to it.
Side Ours(const Work& w, const std::shared_ptr<ora::Connection>& conn,
          const std::function<std::shared_ptr<ora::Connection>()>& open) {
  auto run = [&w] { return w.oursTimed ? w.oursTimed() : Time(w.ours); };
  return {[=] {
            gWorld->db->SetHandle(open());
            run();
          },
          [=] {
            gWorld->db->SetHandle(open());
            return run();
          },
          [=] {
            gWorld->db->SetHandle(conn);
            run();
          },
          [=] {
            gWorld->db->SetHandle(conn);
            return run();
          }};
}

Side Raw(const Work& w, const std::function<std::unique_ptr<PgConn>()>& open) {
  auto run = [&w](PgConn& c) { return w.rawTimed ? w.rawTimed(c) : Time([&] { w.raw(c); }); };
  auto warm = std::make_shared<std::unique_ptr<PgConn>>();
  return {[=] { run(*open()); },
          [=] {
            auto fresh = open();
            return run(*fresh);
          },
          [=] {
            *warm = open();
            run(**warm);
          },
          [=] { return run(**warm); }};
}

// The sides' runs taken in turns, so that what else the machine does at a time weighs on every
// side alike: the median of each side's cold runs, then of its warm runs.
std::vector<bench::Figures> Interleaved(const std::vector<Side>& sides) {
  const std::size_t n = sides.size();
  std::vector<std::vector<double>> cold(n), warm(n);
  for (const Side& s : sides) s.first();
  for (int k = 0; k < bench::kRuns; ++k)
    for (std::size_t i = 0; i < n; ++i) cold[i].push_back(sides[i].cold());
  for (const Side& s : sides) s.firstWarm();
  for (int k = 0; k < bench::kRuns; ++k)
    for (std::size_t i = 0; i < n; ++i) warm[i].push_back(sides[i].warm());
  std::vector<bench::Figures> f(n);
  for (std::size_t i = 0; i < n; ++i) f[i] = {bench::Median(cold[i]), bench::Median(warm[i])};
  return f;
}

bool Report(const char* label, const bench::Figures& server, const bench::Figures& raw,
            const bench::Figures& embedded, bool smoke) {
  constexpr double kGoal = 1.5;
  bool met = true;
  const struct {
    const char* name;
    double server, raw, embedded;
  } lines[] = {{"cold", server.cold, raw.cold, embedded.cold},
               {"warm", server.warm, raw.warm, embedded.warm}};
  for (const auto& l : lines) {
    const double ratio = l.raw > 0 ? l.server / l.raw : 0;
    const bool ok = ratio <= kGoal;
    met = met && ok;
    std::printf(
        "%-7s %s: server %9.2f ms, libpq %9.2f ms wall, ratio %5.2fx (goal %.1fx: %s); "
        "embedded %9.2f ms (server / embedded %5.2fx, no goal)\n",
        label, l.name, l.server, l.raw, ratio, kGoal,
        smoke ? "not judged in --smoke"
        : ok  ? "met"
              : "NOT met",
        l.embedded, l.embedded > 0 ? l.server / l.embedded : 0);
  }
  return met || smoke;
}

int Run(bool smoke) {
  OwnCluster cluster;
  World world(cluster.get());
  gWorld = &world;
  const Work work[] = {{"walk", WalkOurs, WalkRaw, nullptr, nullptr},
                       {"lookup", LookupOurs, LookupRaw, nullptr, nullptr},
                       {"apply", nullptr, nullptr, ApplyOurs, ApplyRaw}};
  std::printf(
      "median of %d runs each, wall time; cold: the first run on a connection opened just "
      "before, after an untimed first run in this process; warm: a repeated run on a connection "
      "that ran it; ratio = ours on the server / the same statements through libpq\n",
      bench::kRuns);
  bool met = true;
  for (const Work& w : work) {
    if (!gOnly.empty() && gOnly != w.label) continue;
    const auto f = Interleaved(
        {Ours(w, world.server, [&] { return ora::Connection::open(world.url(), world.login()); }),
         Raw(w, [&] { return std::make_unique<PgConn>(world.url(), world.cluster.password); }),
         Ours(w, world.embedded,
              [&] { return ora::Connection::open(world.dir, World::kEmbedded); })});
    met = Report(w.label, f[0], f[1], f[2], smoke) && met;
  }

  ErpWorld erp(cluster.get());
  gErp = &erp;
  gTexts.companies = erp.serverText(company::TextoSQL(company::Q_EmpresaSQL()));
  gTexts.search = erp.serverText(kSearch);
  gTexts.saveRows = erp.serverText(kSaveRows);
  // The save as a libpq program would write it: every written column from its own value.
  gTexts.save = "UPDATE \"VORNA_FIS\".\"EMPRESA\" SET ";
  for (const char* column : company::ColunasGravadasEmpresa()) {
    gTexts.saveParams.push_back(column);
    gTexts.save += (gTexts.saveParams.size() > 1 ? ", \"" : "\"") + std::string(column) + "\" = $" +
                   std::to_string(gTexts.saveParams.size());
  }
  gTexts.saveParams.push_back("OLD_CODIGO_EMPRESA");
  gTexts.save += " WHERE \"CODIGO_EMPRESA\" = $" + std::to_string(gTexts.saveParams.size());
  const Work erpWork[] = {{"companies", CompaniesOurs, CompaniesRaw, nullptr, nullptr},
                          {"search", SearchOurs, SearchRaw, nullptr, nullptr},
                          {"save", nullptr, nullptr, SaveOurs, SaveRaw}};
  for (const Work& w : erpWork) {
    if (!gOnly.empty() && gOnly != w.label) continue;
    const auto f = Interleaved({Ours(w, erp.server, [&] { return erp.openServer(); }),
                                Raw(w, [&] { return erp.openRaw(); }),
                                Ours(w, erp.embedded, [&] { return erp.openEmbedded(); })});
    met = Report(w.label, f[0], f[1], f[2], smoke) && met;
  }
  world.db->SetHandle(nullptr);
  gErp = nullptr;
  gWorld = nullptr;
  return met ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  bool smoke = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--smoke") == 0) {
      smoke = true;
    } else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) {
      gOnly = argv[++i];
    } else {
      std::fprintf(stderr, "usage: bench_server [--smoke] [--only PART]\n");
      return 2;
    }
  }
  if (smoke) {
    gRows = 200;
    gLookups = 20;
    gEdits = 20;
    gCompanies = 40;
    gSearches = 3;
    gSaves = 5;
  }
  try {
    return Run(smoke);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_server: %s\n", e.what());
    return 1;
  }
}
