// Golden layout cases: each folder of cases/ holds a list screen's grid ("layout"), its rows
// ("data") and the laid-out listing it must print ("expected", the report's text dump). The
// listing is printed as the list base prints it and its preview's pages compared.
//
// layout, one item a line:
//   listing TF_Listagem | TF_Listagem5
//   grid dbgrid | tableview | banded
//   caption TEXT
//   column FIELD WIDTH [hidden] [align=left|right|center] [title=left|right|center] TITLE
// data: a header "NAME:number|text|date|datetime ..." and rows, tab-separated; an empty cell is
// Null. VORNA_UPDATE_GOLDEN=1 rewrites the expected files from what is printed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "C_EntryGrid2.h"
#include "FrameDbTest.h"
#include "U_Listagem5.h"
#include "db/DataSource.h"
#include "db/Query.h"
#include "report/Report.h"
#include "rtl/DateUtils.h"
#include "vcl/Builder.h"
#include "vcl/DBGrids.h"
#include "vcl/cxGrid.h"

namespace fs = std::filesystem;

namespace frame::test {
namespace {

// Lists the case folders sorted by name, so the parameter order does not depend on the directory
// listing.
std::vector<std::string> CaseNames() {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(VORNA_REPORT_CASES))
    if (e.is_directory()) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// A file that cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// getline drops a trailing empty field, so one is added back when the line ends with the
// separator: "a\tb\t" gives a, b and "". An empty line gives no fields.
std::vector<std::string> Split(const std::string& line, char sep) {
  std::vector<std::string> out;
  std::string part;
  std::istringstream in(line);
  while (std::getline(in, part, sep)) out.push_back(part);
  if (!line.empty() && line.back() == sep) out.emplace_back();
  return out;
}

// Any word other than right or center, including left or a misspelling, gives left alignment.
bde::TAlignment Alignment(const std::string& s) {
  return s == "right" ? bde::taRightJustify : s == "center" ? bde::taCenter : bde::taLeftJustify;
}

struct Column {
  std::string field, title;
  int width = 64;
  bool hidden = false;
  // Left unset, the grid keeps its own default alignment.
  std::optional<bde::TAlignment> align, titleAlign;
};

struct Layout {
  std::string listing = "TF_Listagem", grid = "dbgrid", caption = "Caso";
  std::vector<Column> columns;
};

// Unknown keys are ignored. After the width, words are flags until the first word that is not one;
// the title runs from there to the end of the line, spaces included: "column NOME 120 align=right
// Nome do cliente" gives the title "Nome do cliente".
Layout ReadLayout(const fs::path& p) {
  Layout l;
  std::istringstream in(ReadFile(p));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream w(line);
    std::string key;
    w >> key;
    if (key == "listing") w >> l.listing;
    if (key == "grid") w >> l.grid;
    if (key == "caption") std::getline(w >> std::ws, l.caption);
    if (key != "column") continue;
    Column c;
    w >> c.field >> c.width;
    std::string word;
    while (w >> word) {
      if (word == "hidden") {
        c.hidden = true;
      } else if (word.rfind("align=", 0) == 0) {
        c.align = Alignment(word.substr(6));
      } else if (word.rfind("title=", 0) == 0) {
        c.titleAlign = Alignment(word.substr(6));
      } else {
        std::string rest;
        std::getline(w, rest);
        c.title = word + rest;
        break;
      }
    }
    l.columns.push_back(c);
  }
  return l;
}

class ReportCase : public FrameScreenTest, public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    FrameScreenTest::SetUp();
    // A fixed print clock keeps the printed date and time equal to the golden file.
    report::SetPrintClock([] { return rtl::EncodeDateTime(2026, 3, 15, 10, 20, 30, 0); });
  }
  void TearDown() override {
    report::SetPrintClock(nullptr);
    FrameScreenTest::TearDown();
  }

  // The table of the case's rows, and the list statement over it in their order.
  std::string LoadData(const fs::path& p) {
    std::istringstream in(ReadFile(p));
    std::string line;
    std::getline(in, line);
    std::vector<std::pair<std::string, std::string>> cols;
    // LINHA numbers the rows from 1 in file order, and the list statement orders by it.
    std::string ddl = "CREATE TABLE VORNA_FIS.TSTRL_CASO (LINHA NUMBER(6)";
    for (const std::string& h : Split(line, '\t')) {
      const auto colon = h.find(':');
      cols.emplace_back(h.substr(0, colon), h.substr(colon + 1));
      const std::string& t = cols.back().second;
      // Any type other than number or text, datetime included, becomes a DATE column; date and
      // datetime differ only in the TO_DATE format.
      ddl += ", " + cols.back().first + " " +
             (t == "number" ? "NUMBER(14,2)"
              : t == "text" ? "VARCHAR2(400)"
                            : "DATE");
    }
    host_->execute(ddl + ")");
    int n = 0;
    while (std::getline(in, line)) {
      if (line.empty()) continue;
      const auto cells = Split(line, '\t');
      std::string sql = "INSERT INTO VORNA_FIS.TSTRL_CASO VALUES (" + std::to_string(++n);
      for (std::size_t i = 0; i < cols.size(); ++i) {
        // Cells missing at the end of a row count as empty and so insert NULL.
        const std::string v = i < cells.size() ? cells[i] : "";
        const std::string& t = cols[i].second;
        sql += ", ";
        if (v.empty())
          sql += "NULL";
        else if (t == "number")
          sql += v;
        else if (t == "text")
          sql += "'" + v + "'";
        else
          sql += "TO_DATE('" + v + "', '" + (t == "date" ? "DD/MM/YYYY" : "DD/MM/YYYY HH24:MI:SS") +
                 "')";
      }
      host_->execute(sql + ")");
    }
    std::string select = "SELECT ";
    for (std::size_t i = 0; i < cols.size(); ++i) select += (i ? ", " : "") + cols[i].first;
    return select + " FROM VORNA_FIS.TSTRL_CASO ORDER BY LINHA";
  }
};

TEST_P(ReportCase, PrintsAsExpected) {
  const fs::path dir = fs::path(VORNA_REPORT_CASES) / GetParam();
  const Layout layout = ReadLayout(dir / "layout");
  const std::string sql = LoadData(dir / "data");

  // Builds the screen as a form would: a query, a data source over it, then the grid bound to the
  // source.
  auto* tela = app->CreateForm<TF_EntryGrid2>();
  tela->SetName("F_Caso");
  tela->SetCaption(layout.caption);
  auto* q = vcl::Make<bde::TQuery>(tela, "Q_Caso");
  q->SetDatabaseName("Data_Base");
  q->SQL().Add(sql);
  auto* ds = vcl::Make<bde::TDataSource>(tela, "DS_Caso");
  ds->SetDataSet(q);
  vcl::TDBGrid* grid = nullptr;
  vcl::TcxGridDBTableView* view = nullptr;
  if (layout.grid == "dbgrid") {
    // Only the data grid gets column and title alignment; the cx views take caption, width and
    // visibility.
    grid = vcl::Make<vcl::TDBGrid>(tela, tela, "DBGrid1").Source(ds);
    for (const Column& c : layout.columns) {
      vcl::TColumn* col = grid->Columns().Add();
      col->SetFieldName(c.field);
      col->Title().SetCaption(c.title);
      col->SetWidth(c.width);
      col->SetVisible(!c.hidden);
      if (c.align) col->SetAlignment(*c.align);
      if (c.titleAlign) col->Title().SetAlignment(*c.titleAlign);
    }
  } else {
    vcl::TcxGrid* cx = vcl::Make<vcl::TcxGrid>(tela, tela, "cxGrid1");
    if (layout.grid == "banded") {
      auto* banded = vcl::Make<vcl::TcxGridDBBandedTableView>(tela, "cxGrid1DBBandedTableView1");
      // The banded view gets one unnamed band before any column is created.
      banded->AddBand("");
      view = banded;
    } else {
      view = vcl::Make<vcl::TcxGridDBTableView>(tela, "cxGrid1DBTableView1");
    }
    view->SetDataSource(ds);
    for (const Column& c : layout.columns) {
      vcl::TcxGridDBColumn* col = view->CreateColumn();
      col->SetFieldName(c.field);
      col->SetCaption(c.title);
      col->SetWidth(c.width);
      col->SetVisible(!c.hidden);
    }
    cx->AddLevel()->SetGridView(view);
  }
  // The query is opened after the grid is built, so its columns bind to the opened fields.
  q->Open();

  std::string dump;
  std::optional<bool> canPrint;
  // Records the preview's page dump and print state when the print click opens it.
  auto keep = [&](vcl::TPreviewWindow& w) {
    dump = w.Document().Dump();
    canPrint = w.CanPrint();
  };
  // The TF_Listagem5 path needs a data grid; with a cx view the case goes through the screen's
  // print button instead.
  if (layout.listing == "TF_Listagem5" && grid) {
    // The data-grid overload, as the list base of the other plug-in calls it.
    TF_Listagem5 r(&vcl::Application());
    // The global points at the report only while it lives and is cleared before the report goes
    // out of scope.
    F_Listagem5 = &r;
    r.CriaRelatorio(grid);
    r.QRLabel1->Caption = "Listagem " + layout.caption;
    dump = r.Dump();
    F_Listagem5 = nullptr;
  } else {
    // The screen prints from whichever grid pointer is set, so exactly one is assigned.
    if (grid)
      tela->Grid = grid;
    else if (layout.grid == "banded")
      tela->cxGridBandTV = static_cast<vcl::TcxGridDBBandedTableView*>(view);
    else
      tela->cxGridTV = view;
    script->ExpectPreview(keep);
    tela->B_PrintClick(nullptr);
  }
  ASSERT_TRUE(errors.empty()) << errors.front();
  // A preview without a page has "Imprimir" and "Salvar" disabled.
  if (canPrint) {
    EXPECT_EQ(*canPrint, !dump.empty());
  }

  // The expected file is rewritten before the comparison, so an update run passes.
  if (std::getenv("VORNA_UPDATE_GOLDEN")) std::ofstream(dir / "expected") << dump;
  EXPECT_EQ(dump, ReadFile(dir / "expected"));
}

// Test names may not contain hyphens, so those in folder names become underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ReportCase, ::testing::ValuesIn(CaseNames()), [](const auto& info) {
  std::string n = info.param;
  std::replace(n.begin(), n.end(), '-', '_');
  return n;
});

}  // namespace
}  // namespace frame::test
