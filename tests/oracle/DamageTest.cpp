// A database folder with a damaged, missing or foreign file: opening a session says which file
// and what is wrong with it, and neither opening nor creating changes anything on disk.
#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <map>

#include "OraTestDb.h"

namespace oratest {
namespace {

namespace fs = std::filesystem;

// Every file of the folder with its size and contents.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
  std::map<std::string, std::string> r;
  for (const auto& e : fs::directory_iterator(dir)) {
    std::ifstream in(e.path(), std::ios::binary);
    r[e.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
  }
  return r;
}

void writeFile(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// The folder and its two files, as the damage cases see them.
struct Paths {
  fs::path dir, database, sequences;
};

class DamageTest : public OraTest {
 protected:
  fs::path databaseFile() const { return ora::Database::file(dir.string()); }
  fs::path sequenceFile() const {
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().extension() == ".db" && e.path() != databaseFile()) return e.path();
    return {};
  }
  // The error of opening a session; nothing on disk may change.
  std::string openError(int* code) {
    auto before = snapshot(dir);
    std::string text;
    try {
      connect();
      ADD_FAILURE() << "the session opened";
    } catch (const ora::OraError& e) {
      *code = e.code();
      text = e.what();
    }
    EXPECT_TRUE(ora::Database::exists(dir.string()));
    EXPECT_THROW(ora::Database::create(dir.string()), ora::OraError) << "created over it";
    EXPECT_EQ(snapshot(dir), before) << "opening or creating changed the folder";
    return text;
  }
};

TEST_F(DamageTest, EachDamageNamesTheFileAndWhatIsWrong) {
  db->execute("INSERT INTO T1.EMP (ID, NOME) VALUES (1, 'UM')");
  db.reset();  // the write-ahead log goes into the file as the last session closes
  struct Case {
    const char* damage;
    std::function<fs::path(const Paths&)> apply;  // returns the file it damaged
    int code;
    const char* says;
  } cases[] = {
      {"database file deleted",
       [](const Paths& t) {
         fs::remove(t.database);
         return t.database;
       },
       1034, "is missing"},
      {"database file truncated to 0 bytes",
       [](const Paths& t) {
         fs::resize_file(t.database, 0);
         return t.database;
       },
       1578, "is empty (0 bytes)"},
      {"database file overwritten from its start",
       [](const Paths& t) {
         std::fstream f(t.database, std::ios::binary | std::ios::in | std::ios::out);
         f << std::string(4096, 'Z');
         return t.database;
       },
       1578, "file is not a database"},
      {"database file replaced by another program's",
       [](const Paths& t) {
         fs::remove(t.database);
         sqlite3* other = nullptr;
         sqlite3_open(t.database.c_str(), &other);
         sqlite3_exec(other, "CREATE TABLE NOTAS (TEXTO TEXT)", nullptr, nullptr, nullptr);
         sqlite3_close(other);
         return t.database;
       },
       1578, "is not a file of this database"},
      {"sequence file deleted",
       [](const Paths& t) {
         fs::path p = t.sequences;
         fs::remove(p);
         return p;
       },
       1034, "is missing"},
      {"sequence file truncated to 0 bytes",
       [](const Paths& t) {
         fs::path p = t.sequences;
         fs::resize_file(p, 0);
         return p;
       },
       1578, "is empty (0 bytes)"},
      {"folder of the older layout",
       [](const Paths& t) {
         for (const auto& e : fs::directory_iterator(t.dir)) fs::remove(e.path());
         writeFile(t.dir / "ora_system.db", "");
         writeFile(t.dir / "T1.db", "");
         return t.dir;
       },
       1034, "older layout"},
  };
  const auto pristine = snapshot(dir);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.damage);
    for (const auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
    for (const auto& [name, bytes] : pristine) writeFile(dir / name, bytes);
    ASSERT_NO_THROW(connect()) << "the restored folder opens";
    fs::path damaged = c.apply(Paths{dir, databaseFile(), sequenceFile()});
    int code = 0;
    std::string text = openError(&code);
    EXPECT_EQ(code, c.code) << text;
    EXPECT_NE(text.find(damaged.string()), std::string::npos) << text;
    EXPECT_NE(text.find(c.says), std::string::npos) << text;
  }
}

// Damage inside one table stops only the statements that read it.
TEST_F(DamageTest, DamagedPagesStopOnlyTheStatementsThatReadThem) {
  db->execute("INSERT INTO T1.EMP (ID, NOME) VALUES (1, 'UM')");
  db->execute("CREATE TABLE T2.GRANDE (ID NUMBER PRIMARY KEY, TEXTO VARCHAR2(400))");
  db->startTransaction();
  auto ins = db->prepare("INSERT INTO T2.GRANDE VALUES (:1, :2)");
  for (int i = 0; i < 3000; ++i) {
    ins->bind(0, ora::Value::integer(i));
    ins->bind(1, ora::Value::text(std::string(300, 'g')));
    ins->execute();
  }
  db->commit();
  ins.reset();
  db.reset();
  admin.reset();  // the last session: its close writes the log back into the file
  {
    // The table's pages are the last ones written: spoil some in the middle of them.
    std::fstream f(databaseFile(), std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(static_cast<std::streamoff>(fs::file_size(databaseFile()) - 40 * 4096));
    f << std::string(8 * 4096, '\x55');
  }
  auto c = connect();
  EXPECT_EQ(c->scalar("SELECT NOME FROM T1.EMP WHERE ID = 1").asText(), "UM");
  try {
    c->scalar("SELECT SUM(LENGTH(TEXTO)) FROM T2.GRANDE");
    ADD_FAILURE() << "the damaged table read without an error";
  } catch (const ora::OraError& e) {
    EXPECT_EQ(e.code(), 1578) << e.what();
    EXPECT_NE(std::string(e.what()).find(databaseFile().string()), std::string::npos) << e.what();
  }
  EXPECT_EQ(c->scalar("SELECT COUNT(*) FROM T1.EMP").asInteger(), 1);
}

}  // namespace
}  // namespace oratest
