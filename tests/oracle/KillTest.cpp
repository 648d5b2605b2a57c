// kill_test [--kills N] [--seed S]
//
// A child process commits transactions that write two schemas (and take a sequence value) as
// fast as it can and is killed with SIGKILL at a random moment; then every database file must
// pass SQLite's integrity check, every transaction the child saw committed must be there, and
// each transaction must be there in both schemas or in neither. Repeated N times (default 6, a
// smoke run) with a fixed seed; larger counts are for runs by hand.
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "Ora.h"

namespace fs = std::filesystem;

namespace {

const char* kUser = "killer";
const char* kPassword = "kill-pw-1";

struct Failure {
  std::string what;
};

void check(bool ok, const std::string& what) {
  if (!ok) throw Failure{what};
}

// The child: never returns. Each committed id goes down the pipe after its commit returned.
[[noreturn]] void commitForever(const std::string& dir, std::int64_t first, int out) {
  try {
    auto c = ora::Connection::open(dir, {kUser, kPassword});
    auto a = c->prepare("INSERT INTO K1.A (ID, SEQ, V) VALUES (:1, K1.SQ_A.NEXTVAL, :2)");
    auto b = c->prepare("INSERT INTO K2.B (ID, V) VALUES (:1, :2)");
    const std::string payload(300, 'x');
    const std::int64_t ready = 0;  // logging in takes a while; the kills aim at the commits
    if (write(out, &ready, sizeof ready) != static_cast<ssize_t>(sizeof ready)) _exit(3);
    for (std::int64_t id = first;; ++id) {
      c->startTransaction();
      for (auto* st : {a.get(), b.get()}) {
        st->bind(0, ora::Value::integer(id));
        st->bind(1, ora::Value::text(payload + std::to_string(id)));
        st->execute();
      }
      c->execute("UPDATE K2.TOTAL SET N = N + 1");
      c->commit();
      if (write(out, &id, sizeof id) != static_cast<ssize_t>(sizeof id)) _exit(3);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "child: %s\n", e.what());
    _exit(2);
  }
}

std::set<std::int64_t> ids(ora::Connection& c, const char* sql) {
  std::set<std::int64_t> r;
  auto st = c.prepare(sql);
  st->execute();
  while (st->next()) r.insert(st->value(0).asInteger());
  return r;
}

void integrityOfEveryFile(const std::string& dir) {
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().extension() != ".db") continue;
    sqlite3* db = nullptr;
    check(sqlite3_open_v2(e.path().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK,
          "cannot open " + e.path().string());
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
    std::string result = st && sqlite3_step(st) == SQLITE_ROW
                             ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0))
                             : sqlite3_errmsg(db);
    sqlite3_finalize(st);
    sqlite3_close(db);
    check(result == "ok", e.path().string() + ": " + result);
  }
}

int run(int kills, unsigned seed) {
  ora::Registry::instance().addSchema({"K1"});
  ora::Registry::instance().addSchema({"K2"});
  std::string templ = (fs::temp_directory_path() / "vorna-kill-XXXXXX").string();
  if (mkdtemp(templ.data()) == nullptr) return 1;
  const std::string dir = templ;
  struct Cleanup {
    std::string dir;
    ~Cleanup() {
      std::error_code ec;
      fs::remove_all(dir, ec);
    }
  } cleanup{dir};
  ora::Database::create(dir);
  ora::Database::createUser(dir, kUser, kPassword);
  {
    auto c = ora::Connection::open(dir, {kUser, kPassword});
    c->execute("CREATE TABLE K1.A (ID NUMBER(12) PRIMARY KEY, SEQ NUMBER(12), V VARCHAR2(400))");
    c->execute("CREATE TABLE K2.B (ID NUMBER(12) PRIMARY KEY, V VARCHAR2(400))");
    c->execute("CREATE TABLE K2.TOTAL (N NUMBER(12))");
    c->execute("INSERT INTO K2.TOTAL VALUES (0)");
    c->execute("CREATE SEQUENCE K1.SQ_A");
  }
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delayUs(1000, 60000);
  std::int64_t next = 1, transactions = 0;
  try {
    for (int k = 0; k < kills; ++k) {
      int pipeFds[2];
      check(pipe(pipeFds) == 0, "no pipe");
      pid_t pid = fork();
      check(pid >= 0, "no fork");
      if (pid == 0) {
        close(pipeFds[0]);
        commitForever(dir, next, pipeFds[1]);
      }
      close(pipeFds[1]);
      std::int64_t id = -1;
      check(read(pipeFds[0], &id, sizeof id) == static_cast<ssize_t>(sizeof id) && id == 0,
            "the child did not log in");
      usleep(static_cast<useconds_t>(delayUs(random)));
      kill(pid, SIGKILL);
      int status = 0;
      waitpid(pid, &status, 0);
      check(WIFSIGNALED(status),
            "the child ended by itself (status " + std::to_string(status) + ")");
      std::set<std::int64_t> reported;
      while (read(pipeFds[0], &id, sizeof id) == static_cast<ssize_t>(sizeof id))
        reported.insert(id);
      close(pipeFds[0]);

      integrityOfEveryFile(dir);
      auto c = ora::Connection::open(dir, {kUser, kPassword});
      auto a = ids(*c, "SELECT ID FROM K1.A");
      auto b = ids(*c, "SELECT ID FROM K2.B");
      check(a == b, "a transaction is in one schema only after kill " + std::to_string(k));
      for (std::int64_t r : reported)
        check(a.count(r) == 1, "committed id " + std::to_string(r) + " is lost");
      check(c->scalar("SELECT N FROM K2.TOTAL").asInteger() == static_cast<std::int64_t>(a.size()),
            "the running total disagrees with the rows");
      auto seqs = ids(*c, "SELECT SEQ FROM K1.A");
      check(seqs.size() == a.size(), "a sequence value was given twice");
      next = a.empty() ? next : *a.rbegin() + 1;
      transactions = static_cast<std::int64_t>(a.size());
    }
  } catch (const Failure& f) {
    std::fprintf(stderr, "kill_test: %s\n", f.what.c_str());
    std::printf("0 passed, 1 failed\n");
    return 1;
  }
  std::printf("kill_test: %d kills, %lld transactions kept whole\n", kills,
              static_cast<long long>(transactions));
  std::printf("1 passed, 0 failed\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  int kills = 6;
  unsigned seed = 20261216;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--kills")
      kills = std::atoi(argv[i + 1]);
    else if (a == "--seed")
      seed = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
  }
  try {
    return run(kills, seed);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kill_test: %s\n", e.what());
    return 1;
  }
}
