// Sequences live in their own file with their own SQLite connection in autocommit, so a NEXTVAL
// is never undone by the session's rollback, as in Oracle.
#pragma once

#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace ora::detail {

class Sequences {
 public:
  Sequences() = default;
  ~Sequences();
  Sequences(const Sequences&) = delete;
  Sequences& operator=(const Sequences&) = delete;

  static const char* const kSchema;  // the table of a new sequence file
  void open(const std::string& path);
  long long next(const std::string& name);  // ORA-02289 when there is no such sequence
  void create(const std::string& name, long long start, long long increment);
  void drop(const std::string& name);

 private:
  [[noreturn]] void fail() const;  // the file's error, naming it
  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* next_ = nullptr;
};

}  // namespace ora::detail
