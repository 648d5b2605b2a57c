// erp-sql [--db DIR] [--tsv] [-c STATEMENT]...
// erp-sql --init [--demo]
//
// Runs Oracle statements against an ERP database in one session, set up as the plug-ins set up
// a connection of their own (role VORNA_USER, then the NLS parameters). Statements come from
// the -c options, else from standard input. Stops at the first error (printed on stderr) and
// then exits with 1; 2 means the session could not be opened.
//
// --init makes the empty database of DATABASE_ADMIN_URL on a database server into the ERP's
// (with --demo, the demo rows too); 2 when it could not.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "ErpDatabase.h"
#include "Ora.h"
#include "SqlScript.h"
#include "rtl/Variant.h"

namespace {

struct Options {
  std::optional<std::string> db;
  bool tsv = false;
  bool init = false, demo = false;
  std::vector<std::string> commands;
};

constexpr const char* kUsage =
    "usage: erp-sql [--db DIR] [--tsv] [-c STATEMENT]...\n"
    "       erp-sql --init [--demo]\n"
    "  --db DIR      the ERP database in DIR (a missing one is created with demo data), or on\n"
    "                the server of a postgresql:// address; without it the database of\n"
    "                DATABASE_URL, else the default folder\n"
    "  --init        make the empty server database of DATABASE_ADMIN_URL (as that login,\n"
    "                with the password DB_ADMIN_PASSWORD) into the ERP's, with the role\n"
    "                VORNA_USER (ROLE_PASSWORD) and the login DB_USER (DB_PASSWORD)\n"
    "  --demo        with --init: the demo data too\n"
    "  --tsv         rows as tab-separated values with a header line, NULL as empty\n"
    "  -c STATEMENT  run STATEMENT (several, each ended by ';', run in turn); without -c,\n"
    "                statements are read from standard input, each ended by ';' or by a\n"
    "                line holding only '/'\n"
    "Settings: VORNA_DB_USER, VORNA_DB_PASSWORD, VORNA_ROLE_PASSWORD, VORNA_DATABASE_DIR,\n"
    "VORNA_DATABASE_URL, VORNA_DATABASE_ADMIN_URL, VORNA_DB_ADMIN_PASSWORD in\n"
    "the environment, else DB_USER, ... in [settings] of vorna.ini beside erp-sql in a build\n"
    "tree, else of $XDG_CONFIG_HOME/vorna/vorna.ini (~/.config/vorna/vorna.ini), then of\n"
    "/etc/vorna/vorna.ini.\n";

std::optional<Options> ParseArgs(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--tsv") {
      o.tsv = true;
    } else if (a == "--init") {
      o.init = true;
    } else if (a == "--demo") {
      o.demo = true;
    } else if (a == "--db" && i + 1 < argc) {
      o.db = argv[++i];
    } else if (a == "-c" && i + 1 < argc) {
      o.commands.emplace_back(argv[++i]);
    } else {
      return std::nullopt;
    }
  }
  // --init runs nothing else; --demo belongs to it.
  if (o.init ? o.db || o.tsv || !o.commands.empty() : o.demo) return std::nullopt;
  return o;
}

// Tabs and line breaks would break the rows apart.
std::string Escaped(const std::string& s) {
  std::string r;
  r.reserve(s.size());
  for (char c : s) {
    switch (c) {
      case '\t':
        r += "\\t";
        break;
      case '\n':
        r += "\\n";
        break;
      case '\r':
        r += "\\r";
        break;
      case '\\':
        r += "\\\\";
        break;
      default:
        r += c;
    }
  }
  return r;
}

// A date as the session's format shows it. The platform's date-times begin in year 1; a date
// before it (Oracle's go back to 4712 BC, with no year 0) shows its year unsigned, as Oracle's
// YYYY does: year 0 of the day count is 1 BC.
std::string DateText(double days) {
  constexpr double kFirstDayOfYear1 = -693593;
  if (days >= kFirstDayOfYear1) return rtl::DateTimeToStr(days);
  const double day = std::floor(days);
  int y = 0, m = 0, d = 0;
  rtl::DecodeDate(day, y, m, d);
  const long secs = std::lround((days - day) * 86400);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d, m, 1 - y);
  std::string out = buf;
  if (secs > 0) {
    std::snprintf(buf, sizeof buf, " %02ld:%02ld:%02ld", secs / 3600, secs / 60 % 60, secs % 60);
    out += buf;
  }
  return out;
}

class ValueFormatter {
 public:
  explicit ValueFormatter(char decimal) : decimal_(decimal) {}

  std::string operator()(const ora::ColumnDesc& col, const ora::Value& v) const {
    using T = ora::Value::Type;
    switch (v.type()) {
      case T::Null:
        return {};
      case T::Integer:
        if (col.kind == ora::Kind::Date) return DateText(static_cast<double>(v.asInteger()));
        return std::to_string(v.asInteger());
      case T::Real:
        if (col.kind == ora::Kind::Date) return DateText(v.asReal());
        return Number(v.asReal());
      case T::Text:
        return Escaped(v.asText());
      case T::Blob:
        return "<BLOB " + std::to_string(v.asBlob().size()) + " bytes>";
    }
    return {};
  }

 private:
  std::string Number(double d) const {
    char buf[512];
    auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed);
    std::string s(buf, r.ptr);
    for (char& c : s)
      if (c == '.') c = decimal_;
    return s;
  }
  char decimal_;
};

std::size_t Width(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// The last column gets no trailing blanks.
void Pad(std::ostream& out, const std::string& s, std::size_t width, bool right, bool last) {
  std::string fill(width - Width(s), ' ');
  out << (right ? fill + s : last ? s : s + fill);
}

bool IsDml(const std::string& sql) {
  std::size_t b = sql.find_first_not_of(" \t\r\n(");
  if (b == std::string::npos) return false;
  std::string word;
  for (std::size_t i = b; i < sql.size() && std::isalpha(static_cast<unsigned char>(sql[i])); ++i)
    word += static_cast<char>(std::toupper(static_cast<unsigned char>(sql[i])));
  return word == "INSERT" || word == "UPDATE" || word == "DELETE" || word == "MERGE";
}

void PrintQuery(ora::Statement& st, const ValueFormatter& fmt, bool tsv) {
  int n = st.columnCount();
  if (tsv) {
    for (int i = 0; i < n; ++i) std::cout << (i ? "\t" : "") << st.column(i).name;
    std::cout << '\n';
    while (st.next()) {
      for (int i = 0; i < n; ++i) std::cout << (i ? "\t" : "") << fmt(st.column(i), st.value(i));
      std::cout << '\n';
    }
    return;
  }
  // Aligned: every row is needed before the widths are known.
  std::vector<std::vector<std::string>> rows;
  std::vector<std::size_t> width(n);
  std::vector<bool> right(n);
  for (int i = 0; i < n; ++i) {
    width[i] = Width(st.column(i).name);
    right[i] = st.column(i).kind == ora::Kind::Number;
  }
  while (st.next()) {
    auto& row = rows.emplace_back();
    row.reserve(n);
    for (int i = 0; i < n; ++i) {
      ora::Value v = st.value(i);
      if (st.column(i).kind == ora::Kind::Unknown)
        right[i] =
            right[i] || v.type() == ora::Value::Type::Integer || v.type() == ora::Value::Type::Real;
      row.push_back(fmt(st.column(i), v));
      width[i] = std::max(width[i], Width(row.back()));
    }
  }
  for (int i = 0; i < n; ++i) {
    if (i) std::cout << ' ';
    Pad(std::cout, st.column(i).name, width[i], right[i], i + 1 == n);
  }
  std::cout << '\n';
  for (int i = 0; i < n; ++i) std::cout << (i ? " " : "") << std::string(width[i], '-');
  std::cout << '\n';
  for (const auto& row : rows) {
    for (int i = 0; i < n; ++i) {
      if (i) std::cout << ' ';
      Pad(std::cout, row[i], width[i], right[i], i + 1 == n);
    }
    std::cout << '\n';
  }
  std::cout << "(" << rows.size() << " row(s))\n";
}

// Runs one statement and prints its outcome; false after an error.
bool Run(ora::Connection& c, const std::string& sql, const ValueFormatter& fmt, bool tsv) {
  try {
    auto st = c.prepare(sql);
    st->execute();
    if (st->isQuery())
      PrintQuery(*st, fmt, tsv);
    else if (IsDml(sql))
      std::cout << st->rowsAffected() << " row(s) affected\n";
    return true;
  } catch (const std::exception& e) {
    std::cout.flush();
    std::cerr << e.what() << '\n';
    return false;
  }
}

// The administrator's password comes from the settings, never from an argument.
int Init(bool demo) {
  try {
    erpdb::CreateOnServerFromSettings(demo);
  } catch (const std::exception& e) {
    std::cerr << "erp-sql: the ERP database was not made: " << e.what() << '\n';
    return 2;
  }
  std::cout << "The ERP database is made" << (demo ? ", with the demo data" : "") << ".\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  erpdb::DisableCoreDumps();
  std::optional<Options> opts = ParseArgs(argc, argv);
  if (!opts) {
    std::cerr << kUsage;
    return 2;
  }
  if (opts->init) return Init(opts->demo);
  std::shared_ptr<ora::Connection> conn;
  try {
    erpdb::Credentials cr = erpdb::CredentialsFromSettings();
    std::string target = opts->db ? *opts->db : erpdb::DatabaseTarget();
    erpdb::RegisterObjects();
    // A server database is made by --init alone.
    if (!erpdb::IsServerTarget(target) && !ora::Database::exists(target))
      erpdb::Create(target, {cr, true});
    conn = erpdb::Connect(target, cr.user, cr.password);
    erpdb::StartSession(*conn, cr.rolePassword);
  } catch (const std::exception& e) {
    std::cerr << "erp-sql: " << e.what() << '\n';
    return 2;
  }

  std::vector<erpdb::ScriptStatement> statements;
  if (opts->commands.empty()) {
    std::string script{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    statements = erpdb::SplitStatements(script, erpdb::SplitAt::EverySemicolon);
  } else {
    for (const std::string& cmd : opts->commands)
      for (auto& s : erpdb::SplitStatements(cmd, erpdb::SplitAt::EverySemicolon))
        statements.push_back(std::move(s));
  }

  ValueFormatter fmt(conn->decimalSeparator());
  for (const auto& s : statements)
    if (!Run(*conn, s.text, fmt, opts->tsv)) return 1;
  return 0;
}
