// Oracle's outer-join operator: `a.x = b.y(+)` keeps every row of a, with NULLs for b where no
// row of b matches. SQLite knows only LEFT JOIN, so each query block whose WHERE carries (+) gets
// its comma-separated FROM rebuilt: the tables without (+) stay comma-joined first, so SQLite's
// planner may order them freely (it never moves a table across a LEFT JOIN); then each
// outer-joined table follows as LEFT JOIN, after the table it joins to, with its (+) conditions
// as the ON. The other conditions stay in WHERE, where Oracle applies them too: after the join.
// On the server, whose LEFT JOIN after a comma sees only the item before it, the tables without
// (+) are joined by CROSS JOIN instead.
#include <algorithm>
#include <unordered_map>

#include "Catalog.h"
#include "RewriteSteps.h"
#include "TokenScan.h"

namespace ora::detail {

namespace {

struct Range {
  size_t a, b;
};

// One table of a FROM list: its tokens, and the names a column may be qualified with.
struct FromItem {
  Range r;
  std::string key;            // the alias, else the table's own name
  std::string schema, table;  // empty for an inline view
  bool aliased = false;
  int parent = -1;         // the table this one is outer-joined to
  bool outer = false;      // carries (+) somewhere
  std::vector<size_t> on;  // its (+) conditions, by index
};

// The names a column of one query block may be qualified with (alias, table, schema.table), and
// its tables' unqualified column names, read from the catalog only when one is used.
struct Names {
  const std::vector<FromItem>* items = nullptr;
  std::unordered_map<std::string, int> qualifiers, columns;
  bool columnsRead = false;
};

// A condition of the WHERE: one operand of its top-level AND.
struct Condition {
  Range r;
  int outer = -1;         // the table whose columns carry (+)
  std::vector<int> refs;  // the other tables it reads
};

bool hasAnyMarker(const Tokens& t) {
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i].type != Tok::LParen) continue;
    size_t p = nextSolid(t, i), q = p < t.size() ? nextSolid(t, p) : t.size();
    if (q < t.size() && t[p].type == Tok::Op && t[p].text == "+" && t[q].type == Tok::RParen)
      return true;
  }
  return false;
}

class OuterJoinRewrite {
 public:
  explicit OuterJoinRewrite(StepContext& c) : c_(c), t_(c.t), match_(t_.size(), t_.size()) {
    std::vector<size_t> open;
    for (size_t i = 0; i < t_.size(); ++i) {
      if (t_[i].type == Tok::LParen) open.push_back(i);
      if (t_[i].type == Tok::RParen && !open.empty()) {
        match_[open.back()] = i;
        open.pop_back();
      }
    }
  }

  Tokens run() {
    Tokens out;
    out.reserve(t_.size() + 32);
    emitRange(0, t_.size(), out);
    return out;
  }

 private:
  // The end of the (+) marker opening at i ("(+)", blanks allowed inside), or 0.
  size_t markerEnd(size_t i) const {
    if (t_[i].type != Tok::LParen) return 0;
    size_t plus = nextSolid(t_, i);
    if (plus >= t_.size() || !(t_[plus].type == Tok::Op && t_[plus].text == "+")) return 0;
    size_t close = nextSolid(t_, plus);
    return close < t_.size() && close == match_[i] ? close + 1 : 0;
  }

  bool opensSubquery(size_t i) const {
    if (t_[i].type != Tok::LParen) return false;
    size_t n = nextSolid(t_, i);
    return n < t_.size() && (t_[n].word("SELECT") || t_[n].word("WITH"));
  }

  // Whether [a, b) holds a marker outside its sub-queries (theirs belong to their own blocks).
  bool hasMarker(size_t a, size_t b) const {
    for (size_t i = a; i < b; ++i) {
      if (markerEnd(i)) return true;
      if (opensSubquery(i) && match_[i] < b) i = match_[i];
    }
    return false;
  }

  // The first word of `words` at the depth of `a` in [a, b), or b.
  size_t findTop(size_t a, size_t b, std::initializer_list<const char*> words) const {
    for (size_t i = a; i < b; ++i) {
      if (t_[i].type == Tok::LParen && match_[i] < b) {
        i = match_[i];
        continue;
      }
      for (const char* w : words)
        if (t_[i].word(w)) return i;
    }
    return b;
  }

  void emitRange(size_t a, size_t b, Tokens& out) {
    for (size_t i = a; i < b;) {
      if (t_[i].word("SELECT")) {
        size_t e = findTop(i + 1, b, {"UNION", "EXCEPT", "INTERSECT", "MINUS"});
        emitBlock(i, e, out);
        i = e;
      } else if (t_[i].type == Tok::LParen && match_[i] < b) {
        out.push_back(t_[i]);
        emitRange(i + 1, match_[i], out);
        out.push_back(t_[match_[i]]);
        i = match_[i] + 1;
      } else {
        out.push_back(t_[i++]);
      }
    }
  }

  // One SELECT ... up to its set operator or the end of its parentheses.
  void emitBlock(size_t s, size_t e, Tokens& out) {
    size_t from = findTop(s + 1, e, {"FROM"});
    size_t where = findTop(from, e, {"WHERE"});
    size_t whereEnd =
        where < e ? findTop(where + 1, e, {"GROUP", "ORDER", "HAVING", "CONNECT", "START"}) : e;
    if (where >= e || !hasMarker(where + 1, whereEnd)) {
      out.push_back(t_[s]);
      emitRange(s + 1, e, out);
      return;
    }
    std::vector<FromItem> items = readFrom(from + 1, where);
    std::vector<Condition> conds;
    splitAnd(where + 1, whereEnd, conds);
    Names names;
    names.items = &items;
    for (size_t n = 0; n < items.size(); ++n) {
      const FromItem& it = items[n];
      if (!it.key.empty()) addName(names.qualifiers, it.key, n);
      if (!it.aliased && !it.table.empty())
        addName(names.qualifiers,
                (it.schema.empty() ? c_.env.defaultSchema() : it.schema) + "." + it.table, n);
    }
    for (Condition& k : conds) classify(k, names);
    for (size_t n = 0; n < conds.size(); ++n) {
      Condition& k = conds[n];
      if (k.outer < 0) continue;
      FromItem& it = items[static_cast<size_t>(k.outer)];
      it.outer = true;
      it.on.push_back(n);
      for (int r : k.refs) {
        if (r == k.outer) continue;
        if (it.parent >= 0 && it.parent != r)
          throw OraError(1417, "a table may be outer joined to at most one other table");
        it.parent = r;
      }
    }
    std::vector<size_t> order = joinOrder(items);

    out.push_back(t_[s]);
    emitRange(s + 1, from, out);
    out.push_back(t_[from]);
    out.push_back(space());
    bool first = true;
    const bool cross = c_.dialect().crossJoinsAheadOfOuterJoins();
    for (size_t n : order) {
      const FromItem& it = items[n];
      if (!it.outer) {
        if (!first && cross)
          out.insert(out.end(), {space(), wordToken("CROSS"), space(), wordToken("JOIN"), space()});
        else if (!first)
          out.insert(out.end(), {opToken(Tok::Comma, ","), space()});
        emitRange(it.r.a, it.r.b, out);
      } else {
        out.insert(out.end(), {space(), wordToken("LEFT"), space(), wordToken("JOIN"), space()});
        emitRange(it.r.a, it.r.b, out);
        out.insert(out.end(), {space(), wordToken("ON"), space()});
        for (size_t k = 0; k < it.on.size(); ++k) {
          if (k) out.insert(out.end(), {space(), wordToken("AND"), space()});
          emitWithoutMarkers(conds[it.on[k]].r, out);
        }
      }
      first = false;
    }
    bool whereOpen = false;
    for (const Condition& k : conds) {
      if (k.outer >= 0) continue;
      if (!whereOpen)
        out.insert(out.end(), {space(), wordToken("WHERE"), space()});
      else
        out.insert(out.end(), {space(), wordToken("AND"), space()});
      whereOpen = true;
      emitRange(k.r.a, k.r.b, out);
    }
    out.push_back(space());
    emitRange(whereEnd, e, out);
  }

  std::vector<FromItem> readFrom(size_t a, size_t b) const {
    std::vector<FromItem> items;
    for (auto [x0, y0] : splitTopLevel(t_, a, b, Tok::Comma)) {
      size_t x = trimFront(t_, x0, y0), y = trimBack(t_, x, y0);
      if (x >= y) throw TranslateError("an empty table in a FROM list with (+)");
      if (findTop(x, y, {"JOIN"}) < y)
        throw OraError(25156, "old style outer join (+) cannot be used with ANSI joins");
      FromItem it{{x, y}, {}, {}, {}, false, -1, false, {}};
      size_t e;
      if (t_[x].type == Tok::LParen) {
        e = std::min(match_[x] + 1, y);
      } else {
        std::vector<std::string> parts;
        e = chainEnd(t_, x, &parts);
        if (parts.empty()) throw TranslateError("a FROM list with (+) that names no table");
        it.table = parts.back();
        if (parts.size() > 1) it.schema = parts[parts.size() - 2];
        it.key = it.table;
      }
      size_t n = e < y ? trimFront(t_, e, y) : y;
      if (n < y && t_[n].word("AS")) n = nextSolid(t_, n);
      if (n < y && isName(t_[n])) {
        it.key = identName(t_[n]);
        it.aliased = true;
      }
      items.push_back(std::move(it));
    }
    return items;
  }

  // The operands of the top-level AND of [a, b); a parenthesized group holding (+) is opened,
  // since Oracle reads its ANDs as the block's own.
  void splitAnd(size_t a, size_t b, std::vector<Condition>& out) const {
    a = trimFront(t_, a, b);
    b = trimBack(t_, a, b);
    if (a >= b) return;
    if (t_[a].type == Tok::LParen && match_[a] == b - 1 && !opensSubquery(a) && !markerEnd(a) &&
        hasMarker(a + 1, b - 1)) {
      splitAnd(a + 1, b - 1, out);
      return;
    }
    std::vector<Range> parts;
    bool between = false, hasOr = false;
    int cases = 0;
    size_t start = a;
    for (size_t i = a; i < b; ++i) {
      if (t_[i].type == Tok::LParen && match_[i] < b) {
        i = match_[i];
        continue;
      }
      if (t_[i].word("CASE")) ++cases;
      if (t_[i].word("END") && cases > 0) --cases;
      if (cases > 0) continue;
      if (t_[i].word("OR")) hasOr = true;
      if (t_[i].word("BETWEEN")) between = true;
      if (t_[i].word("AND")) {
        if (between) {
          between = false;
        } else {
          parts.push_back({start, i});
          start = i + 1;
        }
      }
    }
    if (hasOr || parts.empty()) {
      out.push_back({{a, b}, -1, {}});
      return;
    }
    parts.push_back({start, b});
    for (Range p : parts) splitAnd(p.a, p.b, out);
  }

  // The FROM table a column reference belongs to: -1 when none of this block (an outer block's
  // column, a package function, a sequence) or when it is ambiguous, which SQLite reports
  // itself; an ambiguous column with (+) fails here, as its table decides the join.
  int resolve(const std::vector<std::string>& parts, Names& names, bool outerColumn) const {
    const std::unordered_map<std::string, int>* map = &names.qualifiers;
    std::string key;
    if (parts.size() == 1) {
      if (!names.columnsRead) {
        names.columnsRead = true;
        for (size_t n = 0; n < names.items->size(); ++n) {
          const FromItem& it = (*names.items)[n];
          const TableInfo* ti = it.table.empty() ? nullptr : c_.env.table(it.schema, it.table);
          if (ti)
            for (const ColumnDesc& col : ti->columns) addName(names.columns, col.column, n);
        }
      }
      map = &names.columns;
      key = parts[0];
    } else if (parts.size() <= 3) {
      key = joinParts(parts, parts.size() - 1);
    }
    auto f = map->find(key);
    if (f == map->end()) return -1;
    if (f->second == kAmbiguous && outerColumn) throw OraError(918, "column ambiguously defined");
    return f->second;
  }

  static constexpr int kAmbiguous = -1;
  static void addName(std::unordered_map<std::string, int>& map, const std::string& name,
                      size_t item) {
    auto [at, fresh] = map.try_emplace(name, static_cast<int>(item));
    if (!fresh && at->second != static_cast<int>(item)) at->second = kAmbiguous;
  }

  // Which table carries (+) in the condition and which other tables it reads.
  void classify(Condition& k, Names& names) const {
    bool hasOrIn = false, hasSubquery = false;
    for (size_t i = k.r.a; i < k.r.b; ++i) {
      const Token& tk = t_[i];
      if (opensSubquery(i)) {
        hasSubquery = true;
        i = std::min(match_[i], k.r.b - 1);
        continue;
      }
      if (markerEnd(i))
        throw TranslateError("the outer-join operator (+) after something that is not a column");
      if (tk.word("OR") || tk.word("IN")) hasOrIn = true;
      if (!startsChain(t_, i) || (tk.type == Tok::Word && isReservedWord(tk.text))) continue;
      std::vector<std::string> parts;
      size_t e = chainEnd(t_, i, &parts);
      size_t n = e < k.r.b ? trimFront(t_, e, k.r.b) : k.r.b;
      bool marked = n < k.r.b && markerEnd(n);
      if (!marked && n < k.r.b && t_[n].type == Tok::LParen) {  // a function's name
        i = e - 1;
        continue;
      }
      int table = resolve(parts, names, marked);
      if (marked) {
        if (table < 0)
          throw TranslateError("the outer-join operator (+) on " + joinParts(parts, parts.size()) +
                               ", which is no column of a table of its FROM");
        if (k.outer >= 0 && k.outer != table)
          throw OraError(1468, "a predicate may reference only one outer-joined table");
        k.outer = table;
        i = markerEnd(n) - 1;
      } else {
        if (table >= 0 && std::find(k.refs.begin(), k.refs.end(), table) == k.refs.end())
          k.refs.push_back(table);
        i = e - 1;
      }
    }
    if (k.outer < 0) return;
    if (hasOrIn) throw OraError(1719, "outer join operator (+) not allowed in operand of OR or IN");
    if (hasSubquery) throw OraError(1799, "a column may not be outer-joined to a subquery");
  }

  // The tables without (+) first, in their order; then each outer-joined table in its order,
  // but never before the table it joins to.
  static std::vector<size_t> joinOrder(const std::vector<FromItem>& items) {
    std::vector<size_t> order;
    order.reserve(items.size());
    std::vector<std::vector<size_t>> waiting(items.size());
    std::vector<bool> placed(items.size(), false);
    for (size_t n = 0; n < items.size(); ++n)
      if (!items[n].outer) {
        order.push_back(n);
        placed[n] = true;
      }
    auto place = [&](size_t n, auto& self) -> void {
      order.push_back(n);
      placed[n] = true;
      for (size_t w : waiting[n]) self(w, self);
    };
    for (size_t n = 0; n < items.size(); ++n) {
      const FromItem& it = items[n];
      if (!it.outer) continue;
      if (it.parent < 0)
        throw TranslateError("the outer-join operator (+) on " + it.key +
                             ", which no condition joins to another table");
      auto p = static_cast<size_t>(it.parent);
      if (placed[p])
        place(n, place);
      else
        waiting[p].push_back(n);
    }
    if (order.size() != items.size())
      throw OraError(1416, "two tables cannot be outer-joined to each other");
    return order;
  }

  void emitWithoutMarkers(Range r, Tokens& out) const {
    for (size_t i = r.a; i < r.b; ++i) {
      if (size_t e = markerEnd(i)) {
        while (!out.empty() && out.back().type == Tok::Space) out.pop_back();
        i = e - 1;
        continue;
      }
      out.push_back(t_[i]);
    }
  }

  static Token space() { return {Tok::Space, " "}; }

  StepContext& c_;
  const Tokens& t_;
  std::vector<size_t> match_;  // of each LParen its RParen; t_.size() when unbalanced
};

}  // namespace

void outerJoins(StepContext& c) {
  if (!hasAnyMarker(c.t)) return;  // the common case: nothing to rebuild
  Tokens out = OuterJoinRewrite(c).run();
  if (hasAnyMarker(out))
    throw TranslateError("the outer-join operator (+) outside the WHERE clause of a query");
  c.t = std::move(out);
}

}  // namespace ora::detail
