#include "db/Query.h"

#include <unordered_map>

#include "db/DBError.h"
#include "db/StatementTrace.h"
#include "rtl/SysUtils.h"

namespace bde {

TQuery::TQuery(rtl::TComponent* AOwner) : TDBDataSet(AOwner) {
  sql_.OnChange = [this](rtl::TObject*) { SQLChanged(); };
}

TQuery::~TQuery() {
  sql_.OnChange = nullptr;
  Close();
}

std::string TQuery::Text() const {
  std::string s;
  for (int i = 0; i < sql_.Count(); ++i) {
    if (i) s += "\r\n";
    s += sql_.Strings(i);
  }
  return s;
}

void TQuery::SQLChanged() {
  Close();
  ReleaseStatements();
  prepared_ = false;
  SyncParams();
}

// The SQL is often rewritten item by item (Clear, then Add after Add), and every step arrives
// here. A parameter that drops out on the way keeps its value in `dormant_` until the statement
// is next used, so it comes back with its value when a later item names it again.
void TQuery::SyncParams() {
  std::string text = Text();
  if (text == parsedText_) return;
  for (int i = 0; i < params_.Count(); ++i) {
    const TParam* p = params_[i];
    if (p->Bound()) dormant_.insert_or_assign(rtl::UpperCase(p->Name()), *p);
  }
  params_.Rebuild(ParseParamNames(text));
  for (int i = 0; i < params_.Count(); ++i) {
    TParam* p = params_[i];
    if (p->Bound()) continue;
    auto it = dormant_.find(rtl::UpperCase(p->Name()));
    if (it != dormant_.end()) p->Assign(it->second);
  }
  parsedText_ = std::move(text);
}

void TQuery::ReleaseStatements() {
  stmt_.reset();
  bindMap_.clear();
  TDBDataSet::ReleaseStatements();
}

ora::Statement& TQuery::Statement() {
  SyncParams();
  dormant_.clear();
  if (!stmt_) {
    ora::Connection& c = Connection();
    stmt_ = EngineCall([&] { return c.prepare(parsedText_); });
    std::unordered_map<std::string, int> ours;
    for (int k = 0; k < params_.Count(); ++k) ours.emplace(rtl::UpperCase(params_[k]->Name()), k);
    bindMap_.clear();
    for (int i = 0; i < stmt_->paramCount(); ++i) {
      auto it = ours.find(rtl::UpperCase(stmt_->paramName(i)));
      bindMap_.push_back(it == ours.end() ? -1 : it->second);
    }
  }
  return *stmt_;
}

void TQuery::BindParams() {
  ora::Statement& s = *stmt_;
  EngineCall([&] {
    s.clearBindings();
    for (std::size_t i = 0; i < bindMap_.size(); ++i) {
      if (bindMap_[i] >= 0) s.bind(static_cast<int>(i), params_[bindMap_[i]]->ToEngine());
    }
  });
}

// An unprepared query gives its statement back at once, so the engine can reuse it.
void TQuery::DoneWithStatement() {
  if (!prepared_) ReleaseStatements();
}

void TQuery::Prepare() {
  Statement();
  prepared_ = true;
}

void TQuery::UnPrepare() {
  Close();
  prepared_ = false;
  ReleaseStatements();
}

void TQuery::InternalOpen() {
  ora::Statement& s = Statement();
  struct Done {
    TQuery* q;
    ~Done() {
      try {
        if (q->stmt_) q->stmt_->reset();
      } catch (...) {
        // Ending a finished query cannot fail in a way that matters here.
      }
      q->DoneWithStatement();
    }
  } done{this};
  BindParams();
  TraceStatement(parsedText_);
  std::vector<ora::ColumnDesc> columns;
  std::vector<PackedRow> rows;
  EngineCall([&] {
    if (!s.isQuery()) DatabaseError("The statement returns no rows; run it with ExecSQL");
    s.execute();
    int n = s.columnCount();
    columns.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) columns.push_back(s.column(i));
    RowPacker packer;
    while (s.next()) {
      for (int i = 0; i < n; ++i) packer.Add(s.view(i));
      rows.push_back(packer.Finish());
    }
  });
  LoadRows(columns, std::move(rows));
}

void TQuery::ExecSQL() {
  ora::Statement& s = Statement();
  struct Done {
    TQuery* q;
    ~Done() {
      try {
        if (q->stmt_) q->stmt_->reset();
      } catch (...) {
        // As in InternalOpen.
      }
      q->DoneWithStatement();
    }
  } done{this};
  BindParams();
  TraceStatement(parsedText_);
  EngineCall([&] { s.execute(); });
  rowsAffected_ = s.rowsAffected();
}

}  // namespace bde
