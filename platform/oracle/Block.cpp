// Anonymous blocks and the administrative statements (roles, users, grants, sequences).
#include <sqlite3.h>

#include "Security.h"
#include "Session.h"
#include "SqlFunctions.h"

namespace ora::detail {

namespace {

bool inTransaction(Session& s) {
  return sqlite3_get_autocommit(s.db.get()) == 0;
}

// Runs `sql` (internal, no parameters) and ignores a failure: used where a procedure may
// already have ended the transaction the savepoint belonged to.
void tryExec(Session& s, const std::string& sql) {
  sqlite3_exec(s.db.get(), sql.c_str(), nullptr, nullptr, nullptr);
}

void runSql(Session& s, const BlockItem& item, const std::vector<Value>& binds,
            std::vector<Value>* row) {
  const Translation& sub = *item.sub;
  StmtPtr st = s.acquire(sub.sql);
  struct Back {
    Session& s;
    const std::string& sql;
    StmtPtr& st;
    ~Back() { s.release(sql, std::move(st)); }
  } back{s, sub.sql, st};
  bindValues(s, st.get(), binds, &item.paramMap);
  s.pending = nullptr;
  int rc = sqlite3_step(st.get());
  if (row && rc == SQLITE_ROW) {
    int n = sqlite3_column_count(st.get());
    for (int i = 0; i < n; ++i) row->push_back(fromSqlite(sqlite3_column_value(st.get(), i)));
  }
  while (rc == SQLITE_ROW) rc = sqlite3_step(st.get());
  if (rc != SQLITE_DONE) {
    sqlite3_reset(st.get());
    s.fail(rc, &sub, st.get());
  }
}

}  // namespace

void runBlock(Session& s, const Translation& tr, const std::vector<Value>& binds) {
  // The block is one statement: a savepoint makes its failure undo all of it, as Oracle does.
  const std::string sp = "ORA_BLOCK_" + std::to_string(s.blockDepth);
  struct Depth {
    int& d;
    ~Depth() { --d; }
  } depth{++s.blockDepth};
  // The block may write, and a savepoint would keep the snapshot of an open query.
  if (!inTransaction(s)) s.detachQueries();
  // Begun outside a transaction, the savepoint is the transaction: its release is the commit.
  bool own = !inTransaction(s);
  s.exec(("SAVEPOINT " + sp).c_str());
  // A release fails when a procedure already ended the transaction (no such savepoint); any
  // other failure is the commit's or the disk's.
  auto release = [&] {
    if (!inTransaction(s)) return;
    if (own) return s.commitWith("RELEASE " + sp);
    int rc = sqlite3_exec(s.db.get(), ("RELEASE " + sp).c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK && (rc & 0xFF) != SQLITE_ERROR) s.fail(rc, nullptr);
  };
  try {
    for (const auto& item : tr.block) {
      switch (item.type) {
        case BlockItem::Type::Null:
          break;
        case BlockItem::Type::Commit:
          release();
          s.self->commit();  // and the transaction the block runs in
          own = true;
          s.exec(("SAVEPOINT " + sp).c_str());
          break;
        case BlockItem::Type::Rollback:
          tryExec(s, "ROLLBACK TO " + sp);
          tryExec(s, "RELEASE " + sp);
          s.self->rollback();
          own = true;
          s.exec(("SAVEPOINT " + sp).c_str());
          break;
        case BlockItem::Type::Sql:
          runSql(s, item, binds, nullptr);
          break;
        case BlockItem::Type::Call: {
          if (!s.mayReachObject(item.proc->name))
            throw OraError(6550, "identifier '" + item.proc->name + "' must be declared");
          std::vector<Value> args;
          if (item.sub) runSql(s, item, binds, &args);
          item.proc->fn(*s.self, args);
          break;
        }
      }
    }
    release();
  } catch (...) {
    tryExec(s, "ROLLBACK TO " + sp);
    // The block's own transaction ends here; releasing it would be a commit that may fail too.
    if (own && inTransaction(s))
      tryExec(s, "ROLLBACK");
    else
      tryExec(s, "RELEASE " + sp);
    throw;
  }
}

namespace {

struct Query {
  StmtPtr st;
  Query(Session& s, const char* sql, std::initializer_list<std::string> args) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(s.db.get(), sql, -1, &raw, nullptr) != SQLITE_OK)
      s.fail(SQLITE_ERROR, nullptr);
    st.reset(raw);
    int i = 0;
    for (const auto& a : args) {
      ++i;
      if (a == "\x01")
        sqlite3_bind_null(raw, i);  // NULL marker
      else
        sqlite3_bind_text(raw, i, a.c_str(), static_cast<int>(a.size()), SQLITE_TRANSIENT);
    }
  }
  bool row() { return sqlite3_step(st.get()) == SQLITE_ROW; }
  std::string text(int i) {
    auto* p = sqlite3_column_text(st.get(), i);
    return p ? reinterpret_cast<const char*>(p) : "";
  }
  bool isNull(int i) { return sqlite3_column_type(st.get(), i) == SQLITE_NULL; }
};

void write(Session& s, const char* sql, std::initializer_list<std::string> args) {
  Query q(s, sql, args);
  int rc = sqlite3_step(q.st.get());
  if (rc != SQLITE_DONE) s.fail(rc, nullptr);
}

bool existsUser(Session& s, const std::string& n) {
  return Query(s, "SELECT 1 FROM main.ORA_USERS WHERE NAME = ?1", {n}).row();
}
bool existsRole(Session& s, const std::string& n) {
  return Query(s, "SELECT 1 FROM main.ORA_ROLES WHERE NAME = ?1", {n}).row();
}

std::string passwordOf(const Translation& tr, const std::vector<Value>& binds) {
  if (tr.secretParam >= 0) {
    const Value& v = binds.at(static_cast<size_t>(tr.secretParam));
    return v.type() == Value::Type::Text ? v.asText() : std::string();
  }
  return tr.secret;
}

}  // namespace

void runAdministrative(Session& s, const Translation& tr, const std::vector<Value>& binds) {
  Session::Internal own(s);  // the statements below are the engine's, on its catalogue
  bool accounts = tr.kind == StmtKind::CreateUser || tr.kind == StmtKind::CreateRole ||
                  tr.kind == StmtKind::Grant;
  if (accounts && !s.admin) throw OraError(1031, "insufficient privileges");
  switch (tr.kind) {
    case StmtKind::SetRole: {
      if (tr.names.empty()) {
        s.enabledRoles.clear();
        s.state.erase("SESSION_ROLES");
        armAuthorizer(s);
        break;
      }
      const std::string& role = tr.names[0];
      Query q(s, "SELECT PASSWORD_HASH FROM main.ORA_ROLES WHERE NAME = ?1", {role});
      bool granted = Query(s, "SELECT 1 FROM main.ORA_ROLE_GRANTS WHERE GRANTEE = ?1 AND ROLE = ?2",
                           {s.user, role})
                         .row();
      if (!q.row() || !granted)
        throw OraError(1924, "role '" + role + "' not granted or does not exist");
      if (!q.isNull(0)) {
        const std::string stored = q.text(0), password = passwordOf(tr, binds);
        q.st.reset();
        if (!checkPassword(password, stored))
          throw OraError(1979, "missing or invalid password for role '" + role + "'");
        upgradeHash(s.db.get(), CatalogTable::Roles, role, stored, password);
      }
      s.enabledRoles = {role};
      s.state.set("SESSION_ROLES", Value::text(role));
      armAuthorizer(s);
      break;
    }
    case StmtKind::CreateUser:
    case StmtKind::CreateRole: {
      bool user = tr.kind == StmtKind::CreateUser;
      const std::string& name = tr.names[0];
      std::string pw = passwordOf(tr, binds);
      std::string hash = pw.empty() ? std::string("\x01") : hashPassword(pw);
      if (tr.names[1] == "CREATE") {
        if (existsUser(s, name) || existsRole(s, name))
          throw OraError(1920, "user name '" + name + "' conflicts with another user or role name");
        write(s,
              user ? "INSERT INTO main.ORA_USERS VALUES (?1, ?2)"
                   : "INSERT INTO main.ORA_ROLES VALUES (?1, ?2)",
              {name, hash});
      } else {
        if (!(user ? existsUser(s, name) : existsRole(s, name)))
          throw OraError(user ? 1918 : 1919,
                         (user ? "user '" : "role '") + name + "' does not exist");
        write(s,
              user ? "UPDATE main.ORA_USERS SET PASSWORD_HASH = ?2 WHERE NAME = ?1"
                   : "UPDATE main.ORA_ROLES SET PASSWORD_HASH = ?2 WHERE NAME = ?1",
              {name, hash});
      }
      break;
    }
    case StmtKind::Grant: {
      size_t sep = 0;
      while (sep < tr.names.size() && !tr.names[sep].empty()) ++sep;
      for (size_t r = 0; r < sep; ++r) {
        if (!existsRole(s, tr.names[r]))
          throw OraError(1919, "role '" + tr.names[r] + "' does not exist");
        for (size_t g = sep + 1; g < tr.names.size(); ++g) {
          if (!existsUser(s, tr.names[g]) && !existsRole(s, tr.names[g]))
            throw OraError(1917, "user or role '" + tr.names[g] + "' does not exist");
          write(s, "INSERT OR IGNORE INTO main.ORA_ROLE_GRANTS VALUES (?1, ?2)",
                {tr.names[g], tr.names[r]});
        }
      }
      break;
    }
    case StmtKind::CreateSequence:
      if (!s.mayReachObject(tr.names[0])) throw OraError(1031, "insufficient privileges");
      if (tr.names[1] == "DROP")
        s.sequences.drop(tr.names[0]);
      else
        s.sequences.create(tr.names[0], tr.seqStart, tr.seqIncrement);
      break;
    default:
      throw TranslateError("the statement");
  }
}

}  // namespace ora::detail
