// bench_start's yardstick: the least a Qt program does to show the company list. It reads the
// rows of the list's statement (already translated) with plain SQLite into a table widget, shows
// it, renders it to a PNG as erp-host's script does, and prints "painted".
//   bench_start_minimal DATABASE_FILE STATEMENT_FILE PNG
#include <sqlite3.h>

#include <QApplication>
#include <QPixmap>
#include <QTableWidget>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: bench_start_minimal DATABASE_FILE STATEMENT_FILE PNG\n");
    return 64;
  }
  QApplication app(argc, argv);
  std::ifstream in(argv[2]);
  std::stringstream sql;
  sql << in.rdbuf();
  sqlite3* db = nullptr;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db, sql.str().c_str(), -1, &st, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "bench_start_minimal: %s\n", sqlite3_errmsg(db));
    sqlite3_close(db);
    return 1;
  }
  QTableWidget table;
  const int columns = sqlite3_column_count(st);
  table.setColumnCount(columns);
  QStringList titles;
  for (int c = 0; c < columns; ++c) titles << QString::fromUtf8(sqlite3_column_name(st, c));
  table.setHorizontalHeaderLabels(titles);
  while (sqlite3_step(st) == SQLITE_ROW) {
    const int row = table.rowCount();
    table.insertRow(row);
    for (int c = 0; c < columns; ++c)
      if (const unsigned char* text = sqlite3_column_text(st, c))
        table.setItem(row, c,
                      new QTableWidgetItem(QString::fromUtf8(reinterpret_cast<const char*>(text),
                                                             sqlite3_column_bytes(st, c))));
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  table.resize(900, 420);  // the company list's client size
  table.show();
  if (!table.grab().save(QString::fromLocal8Bit(argv[3]))) return 1;
  std::printf("painted\n");
  std::fflush(stdout);
  return 0;
}
