// The embedded back end's prepared statement: its translation, its SQLite statement from the
// session's cache, its bound values and the description of its columns.
#include <sqlite3.h>

#include <algorithm>
#include <cmath>

#include "Database.h"
#include "Nls.h"
#include "Session.h"
#include "StatementGuard.h"
#include "Unicode.h"

namespace ora {

namespace {

// The column of the statement's current row in place, valid until its next step.
ValueView columnView(sqlite3_stmt* st, int i) {
  ValueView v;
  // Any other column type, NULL included, leaves v as default-constructed.
  switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER:
      v.type = Value::Type::Integer;
      v.integer = sqlite3_column_int64(st, i);
      break;
    case SQLITE_FLOAT:
      v.type = Value::Type::Real;
      v.real = sqlite3_column_double(st, i);
      break;
    case SQLITE_TEXT: {
      v.type = Value::Type::Text;
      auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
      // Text and blob views point into SQLite's memory for the current row.
      v.bytes = std::string_view(p, static_cast<size_t>(sqlite3_column_bytes(st, i)));
      break;
    }
    case SQLITE_BLOB: {
      v.type = Value::Type::Blob;
      auto* p = static_cast<const char*>(sqlite3_column_blob(st, i));
      const auto n = static_cast<size_t>(sqlite3_column_bytes(st, i));
      // SQLite gives a null pointer for a zero-length blob, so the view is left empty.
      v.bytes = n ? std::string_view(p, n) : std::string_view();
      break;
    }
    default:
      break;
  }
  return v;
}

Value columnValue(sqlite3_stmt* st, int i) {
  // detach keeps rows through this, so they outlive the next step.
  return columnView(st, i).toValue();
}

}  // namespace

detail::SqliteStatement::~SqliteStatement() {
  close();
  // The statement goes back to the session's idle cache under its translated text, reset and
  // unbound there.
  if (st) s->release(tr->sql, std::move(st));
}

void detail::SqliteStatement::close() {
  auto& q = s->openQueries;
  // Drops this statement from the session's open queries, along with any buffered rows and their
  // deferred error.
  q.erase(std::remove(q.begin(), q.end(), this), q.end());
  detached = false;
  rest.clear();
  restPos = 0;
  restError = nullptr;
}

void detail::SqliteStatement::detach() {
  // Only a query standing on a row, or holding its first row unread, has rows to keep.
  if (!st || detached || !(onRow || rowPending)) return;
  int n = sqlite3_column_count(st.get());
  auto row = [&] {
    auto& r = rest.emplace_back();
    r.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) r.push_back(columnValue(st.get(), i));
  };
  // The current row goes in first, as rest[0]; restPos stays 0, so next either hands out that
  // pending row or moves past the current one.
  row();
  int rc;
  while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) row();
  if (rc != SQLITE_DONE) {
    try {
      s->fail(rc, tr.get());
    } catch (...) {
      // A failure while reading ahead is kept and rethrown by next once the buffered rows are used
      // up. The reset then ends the snapshot that blocked the write.
      restError = std::current_exception();
    }
  }
  sqlite3_reset(st.get());
  detached = true;
}

// The description is built once per cached translation; the column count is checked, so a
// statement that SQLite prepared against a changed table is described again.
void detail::SqliteStatement::describe() {
  int n = sqlite3_column_count(st.get());
  if (cached->columns && cached->columns->size() == static_cast<size_t>(n)) {
    columns = cached->columns;
    return;
  }
  auto built = std::make_shared<std::vector<ColumnDesc>>(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    ColumnDesc& d = (*built)[static_cast<size_t>(i)];
    d.name = sqlite3_column_name(st.get(), i);
    // SQLite gives a declared type only for a column read straight from a table. Its origin names
    // give the table and column, and a table in "temp" is given the schema the catalog records for
    // it.
    if (const char* decl = sqlite3_column_decltype(st.get(), i)) {
      detail::parseDeclType(decl, d);
      const char* db = sqlite3_column_database_name(st.get(), i);
      const char* table = sqlite3_column_table_name(st.get(), i);
      const char* col = sqlite3_column_origin_name(st.get(), i);
      auto [schema, name] = detail::splitStoredName(table ? detail::utf8Upper(table) : "");
      d.table = std::move(name);
      d.column = col ? detail::utf8Upper(col) : "";
      std::string dbName = db ? db : "";
      d.schema = dbName == "temp" ? s->catalog->tempSchemaOf(d.table) : std::move(schema);
    } else if (auto it = tr->hints.find(d.name); it != tr->hints.end()) {
      std::string name = d.name;
      d = it->second;
      d.name = std::move(name);
    }
    // A ROWID column with no origin, or an origin column ROWID, is a row id; so is an undescribed
    // column named exactly ROWID.
    if (detail::utf8Upper(d.name) == "ROWID" && d.column.empty()) d.kind = Kind::RowId;
    if (d.column == "ROWID" || (d.kind == Kind::Unknown && d.name == "ROWID")) d.kind = Kind::RowId;
  }
  columns = built;
  cached->columns = std::move(built);
}

void detail::SqliteStatement::recordConstraints() {
  detail::Session::Internal own(*s);
  for (const auto& c : tr->constraints) {
    sqlite3_stmt* raw = nullptr;
    // Each recorded constraint replaces any row with the same key. A failed prepare or step is
    // ignored, and the DDL already ran.
    sqlite3_prepare_v2(s->db.get(),
                       "INSERT OR REPLACE INTO main.ORA_CONSTRAINTS VALUES (?1, ?2, ?3, ?4)", -1,
                       &raw, nullptr);
    detail::StmtPtr ins(raw);
    const std::string* v[] = {&c.schema, &c.table, &c.columns, &c.name};
    for (int i = 0; i < 4; ++i) sqlite3_bind_text(raw, i + 1, v[i]->c_str(), -1, SQLITE_TRANSIENT);
    if (raw) sqlite3_step(raw);
  }
}

void detail::SqliteStatement::execute() {
  SqliteStatement& m = *this;
  detail::Session& s = *m.s;
  m.rowPending = m.onRow = false;
  // Any earlier run's rows, open-query entry and deferred error are dropped before this run.
  m.close();
  m.rows = 0;
  s.pending = nullptr;
  s.lastTranslation = m.tr->sql;
  using K = detail::StmtKind;
  switch (m.tr->kind) {
    case K::Query:
    case K::Dml:
    case K::Ddl: {
      sqlite3_stmt* st = m.st.get();
      sqlite3_reset(st);
      // The commit comes before the bind and the step, so a DDL never joins the transaction before
      // it.
      if (m.tr->kind == K::Ddl) m.conn->commit();  // DDL commits what came before, as in Oracle
      detail::bindValues(s, st, m.binds, nullptr);
      // Only writes go through stepWrite, which may detach other open queries and retry once.
      int rc = m.tr->kind == K::Query ? sqlite3_step(st) : s.stepWrite(st);
      if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        // Reset before fail, because a foreign-key failure of a DELETE makes fail run the same
        // statement again from its start.
        sqlite3_reset(st);
        s.fail(rc, m.tr.get(), st);
      }
      if (m.tr->kind == K::Query) {
        // A query stops at its first row, which next hands out. A query with no rows is reset at
        // once to end its read.
        m.rowPending = rc == SQLITE_ROW;
        if (m.rowPending)
          m.open();
        else
          sqlite3_reset(st);
        return;
      }
      while (rc == SQLITE_ROW) rc = sqlite3_step(st);
      if (rc != SQLITE_DONE) {
        sqlite3_reset(st);
        s.fail(rc, m.tr.get(), st);
      }
      // The row count is read before the reset. A DDL reports 0 rows, records its constraints and
      // drops the session's caches.
      m.rows = sqlite3_changes64(s.db.get());
      sqlite3_reset(st);
      if (m.tr->kind == K::Ddl) {
        m.rows = 0;
        m.recordConstraints();
        s.schemaChanged();
      }
      return;
    }
    case K::Block:
      detail::runBlock(s, *m.tr, m.binds);
      return;
    case K::Commit:
      m.conn->commit();
      return;
    case K::Rollback:
      m.conn->rollback();
      return;
    case K::Nothing:
      return;
    default:
      detail::runAdministrative(s, *m.tr, m.binds);
      return;
  }
}

bool detail::SqliteStatement::next() {
  SqliteStatement& m = *this;
  if (m.rowPending) {
    m.rowPending = false;
    m.onRow = true;
    return true;
  }
  if (!m.onRow) return false;
  // Detached rows come from memory. After the last one, a failure kept while reading ahead is
  // rethrown.
  if (m.detached) {
    if (++m.restPos < m.rest.size()) return true;
    m.onRow = false;
    std::exception_ptr error = m.restError;
    m.close();
    if (error) std::rethrow_exception(error);
    return false;
  }
  int rc = sqlite3_step(m.st.get());
  if (rc == SQLITE_ROW) return true;
  m.onRow = false;
  m.close();
  // The statement is reset before fail so the error leaves no read open.
  sqlite3_reset(m.st.get());  // ends the read snapshot at once
  if (rc != SQLITE_DONE) m.s->fail(rc, m.tr.get());
  return false;
}

ValueView detail::SqliteStatement::view(int i) const {
  const SqliteStatement& m = *this;
  // Only a statement on a row can be read, and only a column of the description.
  if (!m.onRow) throw OraError(1002, "fetch out of sequence");
  if (i < 0 || static_cast<size_t>(i) >= m.columns->size())
    throw OraError(1007, "variable not in select list");
  ValueView v = m.detached ? ValueView::of(m.rest[m.restPos][static_cast<size_t>(i)])
                           : columnView(m.st.get(), i);
  // Arithmetic SQLite left unchecked: a date past year 9999, a number past any range.
  if (v.type == Value::Type::Real || v.type == Value::Type::Integer) {
    double d = v.type == Value::Type::Real ? v.real : static_cast<double>(v.integer);
    // A Date column's value is passed to checkedDate, and any non-finite number raises ORA-01426.
    if ((*m.columns)[static_cast<size_t>(i)].kind == Kind::Date) detail::checkedDate(d);
    if (!std::isfinite(d)) throw OraError(1426, "numeric overflow");
  }
  return v;
}

void detail::SqliteStatement::reset() {
  // Drops any pending or current row and the buffered rows, then resets the SQLite statement if
  // there is one.
  rowPending = onRow = false;
  close();
  if (st) sqlite3_reset(st.get());
}

}  // namespace ora
