// Eight desktops saving companies into one database at the same time: eight processes, each its
// own session, each inserting a thousand companies with the company record's own insert. Their
// code ranges overlap, so some saves collide with another desktop's: each collision must reach
// its user as the duplicate-key message, each reported save must be in the database, and no row
// may be lost or written twice.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "EmpresaSql.h"
#include "TestDatabase.h"
#include "TestTarget.h"

namespace erpdb::test {
namespace {

constexpr int kSessions = 8;
// VORNA_TEST_SAVES makes the run smaller or larger (the default is the full thousand).
int SavesPerSession() {
  const char* n = std::getenv("VORNA_TEST_SAVES");
  return n && std::atoi(n) > 0 ? std::atoi(n) : 1000;
}
// Session k saves codes First(k) .. First(k) + saves - 1: each range overlaps its neighbour's by
// an eighth.
std::int64_t First(int k, int saves) {
  return 1000 + static_cast<std::int64_t>(k) * (saves - saves / 8);
}
std::string Razao(int k) {
  return "Empresa da Estação " + std::to_string(k);
}

class ConcurrentSavesTest : public ErpDbTest {
 protected:
  void Desktop(int k, int saves, FILE* out);
};

// One desktop: saves its companies and writes "code ok" or "code dup" per save to `out`; any
// other outcome is written as "code error: text" and fails the parent's check.
void ConcurrentSavesTest::Desktop(int k, int saves, FILE* out) {
  auto c = Session();
  auto insert = c->prepare(company::TextoSQL(company::Upd_EmpresaInsertSQL()));
  const int codigo = insert->paramIndex("CODIGO_EMPRESA");
  const int razao = insert->paramIndex("RAZAO_SOCIAL");
  const int uf = insert->paramIndex("UF");
  const int pais = insert->paramIndex("ID_PAIS");
  // What the user reads, as the error window asks for it.
  auto mensagem = c->prepare("select vorna.pkg_erro.mensagem_erro(:1) mensagem from dual");
  for (int i = 0; i < saves; ++i) {
    const std::int64_t code = First(k, saves) + i;
    insert->clearBindings();
    insert->bind(codigo, ora::Value::integer(code));
    insert->bind(razao, ora::Value::text(Razao(k)));
    insert->bind(uf, ora::Value::text("MS"));
    insert->bind(pais, ora::Value::integer(1));
    try {
      insert->execute();
      if (insert->rowsAffected() != 1) {
        std::fprintf(out, "%lld error: %lld rows\n", static_cast<long long>(code),
                     static_cast<long long>(insert->rowsAffected()));
        continue;
      }
      std::fprintf(out, "%lld ok\n", static_cast<long long>(code));
    } catch (const ora::OraError& e) {
      mensagem->bind(0, ora::Value::text(e.what()));
      mensagem->execute();
      const std::string shown = mensagem->next() ? mensagem->value(0).asText() : "";
      mensagem->reset();
      const bool dup = shown.rfind("Registro duplicado", 0) == 0;
      std::fprintf(out, "%lld %s\n", static_cast<long long>(code),
                   dup ? "dup" : ("error: " + shown).c_str());
    }
  }
}

TEST_F(ConcurrentSavesTest, EightDesktopsSavingAtOnceLoseNothingAndEveryCollisionIsReported) {
  // Eight writers at once starve one another on an embedded folder (a save waits out the lock's
  // ten seconds and is refused): the folder is one desktop's, the server is for many.
  if (!vorna::test::OnServer()) GTEST_SKIP() << "many desktops need the database server";
  const int saves = SavesPerSession();
  struct Child {
    pid_t pid;
    FILE* from;
  };
  std::vector<Child> children;
  for (int k = 0; k < kSessions; ++k) {
    int fd[2];
    ASSERT_EQ(pipe(fd), 0);
    std::fflush(nullptr);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fd[0]);
      FILE* out = fdopen(fd[1], "w");
      int rc = 0;
      try {
        Desktop(k, saves, out);
      } catch (const std::exception& e) {
        std::fprintf(out, "0 error: %s\n", e.what());
        rc = 1;
      }
      std::fclose(out);
      _exit(rc);
    }
    close(fd[1]);
    children.push_back({pid, fdopen(fd[0], "r")});
  }

  // code -> the desktops that were told their save went in, and those told it collided
  std::map<std::int64_t, std::set<int>> saved, collided;
  for (int k = 0; k < kSessions; ++k) {
    char line[512];
    int lines = 0;
    while (std::fgets(line, sizeof line, children[k].from)) {
      ++lines;
      long long code = 0;
      char what[400] = {};
      ASSERT_EQ(std::sscanf(line, "%lld %399[^\n]", &code, what), 2) << line;
      const std::string w = what;
      if (w == "ok")
        saved[code].insert(k);
      else if (w == "dup")
        collided[code].insert(k);
      else
        ADD_FAILURE() << "desktop " << k << ", company " << code << ": " << w;
    }
    std::fclose(children[k].from);
    int status = 0;
    ASSERT_EQ(waitpid(children[k].pid, &status, 0), children[k].pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "desktop " << k;
    EXPECT_EQ(lines, saves) << "desktop " << k << " did not report every save";
  }

  // Every company as stored, with the desktop that wrote it.
  auto c = Session();
  auto st = c->prepare(
      "SELECT CODIGO_EMPRESA, RAZAO_SOCIAL FROM VORNA_FIS.EMPRESA WHERE CODIGO_EMPRESA >= 1000");
  st->execute();
  std::map<std::int64_t, std::string> stored;
  while (st->next()) stored[st->value(0).asInteger()] = st->value(1).asText();

  const std::int64_t last = First(kSessions - 1, saves) + saves - 1;
  EXPECT_EQ(stored.size(), static_cast<std::size_t>(last - 1000 + 1));
  std::size_t collisions = 0;
  for (std::int64_t code = 1000; code <= last; ++code) {
    SCOPED_TRACE(code);
    // One desktop was told its save went in, and its row is the one stored.
    ASSERT_EQ(saved[code].size(), 1u);
    EXPECT_EQ(stored[code], Razao(*saved[code].begin()));
    // Every other desktop that saved this code was told it collided.
    for (int k : collided[code]) EXPECT_FALSE(saved[code].count(k));
    collisions += collided[code].size();
  }
  EXPECT_EQ(collisions, static_cast<std::size_t>(kSessions - 1) * (saves / 8));
}

}  // namespace
}  // namespace erpdb::test
