#include "db/UpdateSQL.h"

#include "db/DBDataSet.h"
#include "db/DBError.h"
#include "db/StatementTrace.h"
#include "rtl/SysUtils.h"

namespace bde {
namespace {

std::string JoinLines(const rtl::TStringList& l) {
  std::string s;
  for (int i = 0; i < l.Count(); ++i) {
    if (i) s += "\r\n";
    s += l.Strings(i);
  }
  return s;
}

const ora::Value kNull;

}  // namespace

TUpdateSQL::TUpdateSQL(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {}

TUpdateSQL::~TUpdateSQL() {
  if (dataSet_) dataSet_->SetUpdateObject(nullptr);
}

void TUpdateSQL::ReleaseStatements() {
  for (auto& p : prepared_) p = Prepared();
}

void TUpdateSQL::Apply(TUpdateKind kind) {
  if (!dataSet_) DatabaseError("Update object '" + Name() + "' has no dataset");
  std::vector<ora::Value> current, asRead;
  for (int i = 0; i < dataSet_->FieldCount(); ++i) {
    current.push_back(dataSet_->CurrentValue(i));
    asRead.push_back(dataSet_->OldValue(i));
  }
  ExecRow(kind, *dataSet_, current, asRead);
}

void TUpdateSQL::ExecRow(TUpdateKind kind, TDBDataSet& ds, const std::vector<ora::Value>& current,
                         const std::vector<ora::Value>& asRead) {
  // Compared as text each time, so a statement swapped at run time is never run stale.
  std::string text = JoinLines(sql_[kind]);
  if (rtl::Trim(text).empty()) return;
  ora::Connection& c = ds.Connection();
  // A session lost inside a transaction takes the write back with it; a write that commits by
  // itself may have been committed before the session was lost.
  const TLostWrite ifLost = c.inTransaction() ? lwNotCommitted : lwInDoubt;
  Prepared& p = prepared_[kind];
  if (!p.stmt || p.sql != text || p.connection != c.id() || p.dataSet != &ds ||
      p.layout != ds.LayoutVersion()) {
    p = Prepared();
    p.stmt = EngineCall([&] { return c.prepare(text); }, ifLost);
    p.sql = text;
    p.connection = c.id();
    p.dataSet = &ds;
    p.layout = ds.LayoutVersion();
    for (int i = 0; i < p.stmt->paramCount(); ++i) {
      const std::string& name = p.stmt->paramName(i);
      Bound b;
      b.old = name.size() > 4 && rtl::SameText(name.substr(0, 4), "OLD_");
      if (TField* f = ds.FindField(b.old ? std::string_view(name).substr(4) : name))
        b.field = f->Index();
      p.plan.push_back(b);
    }
  }
  TraceStatement(text);
  EngineCall(
      [&] {
        p.stmt->clearBindings();
        for (std::size_t i = 0; i < p.plan.size(); ++i) {
          const Bound& b = p.plan[i];
          const std::vector<ora::Value>& src = b.old ? asRead : current;
          std::size_t f = static_cast<std::size_t>(b.field);
          p.stmt->bind(static_cast<int>(i), b.field >= 0 && f < src.size() ? src[f] : kNull);
        }
        p.stmt->execute();
      },
      ifLost);
  if (p.stmt->rowsAffected() != 1)
    DatabaseError("Update failed: the record was changed or deleted by another user");
}

}  // namespace bde
