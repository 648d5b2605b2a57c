// What a person sees of buttons and grids: a picture on every button, with or without the
// icon theme; a cell button that a mouse can press; columns as wide as their titles; rows
// selected whole.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QTableView>
#include <set>

#include "ButtonIcons.h"
#include "Buttons.h"
#include "DbScreenTest.h"
#include "Forms.h"
#include "StdCtrls.h"
#include "TempDir.h"
#include "cxGrid.h"

// A press as Qt's own input delivers it (QEvent befriends this name for its test tools).
class QSpontaneKeyEvent {
 public:
  static void setSpontaneous(QEvent* e) { e->setSpontaneous(); }
};

namespace vcltest {
namespace {

using vcl::TButtonRole;

// True when the picture holds a drawing: opaque pixels of more than one colour.
bool Drawn(const QPixmap& p) {
  const QImage img = p.toImage().convertToFormat(QImage::Format_ARGB32);
  std::set<QRgb> colours;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (qAlpha(img.pixel(x, y)) > 32) colours.insert(img.pixel(x, y));
  return colours.size() > 1;
}

// Points Qt at an empty folder and at a theme nobody installed, and puts the settings back.
class MissingTheme {
 public:
  MissingTheme()
      : paths_(QIcon::themeSearchPaths()),
        theme_(QIcon::themeName()),
        fallback_(QIcon::fallbackThemeName()) {
    vcl::SetUpIconTheme();  // done before, so that it cannot undo what follows
    paths_ = QIcon::themeSearchPaths();
    theme_ = QIcon::themeName();
    fallback_ = QIcon::fallbackThemeName();
    QIcon::setThemeSearchPaths({QString::fromStdString(dir_.path())});
    QIcon::setThemeName("no-such-theme");
    QIcon::setFallbackThemeName("no-such-theme");
  }
  ~MissingTheme() {
    QIcon::setThemeSearchPaths(paths_);
    QIcon::setFallbackThemeName(fallback_);
    QIcon::setThemeName(theme_);
  }

 private:
  vorna::test::TempDir dir_;
  QStringList paths_;
  QString theme_, fallback_;
};

TEST(ButtonIcons, EveryRoleHasADrawnPictureFromTheThemeAndWithoutIt) {
  vcl::SetUpIconTheme();
  std::set<std::string> names;
  for (int r = 0; r < vcl::kButtonRoleCount; ++r) {
    const auto role = static_cast<TButtonRole>(r);
    const std::string name = vcl::IconName(role);
    SCOPED_TRACE(name);
    names.insert(name);
    EXPECT_TRUE(QIcon::hasThemeIcon(QString::fromStdString(name)))
        << "the icon theme of scripts/deps.sh carries it";
    const QPixmap glyph = vcl::ButtonGlyph(role);
    EXPECT_EQ(glyph.size(), QSize(16, 16));
    EXPECT_TRUE(Drawn(glyph));
  }
  EXPECT_EQ(names.size(), static_cast<std::size_t>(vcl::kButtonRoleCount)) << "one icon a role";

  const MissingTheme missing;
  for (int r = 0; r < vcl::kButtonRoleCount; ++r) {
    const auto role = static_cast<TButtonRole>(r);
    SCOPED_TRACE(vcl::IconName(role));
    EXPECT_FALSE(QIcon::hasThemeIcon(vcl::IconName(role)));
    EXPECT_FALSE(vcl::ButtonIcon(role).isNull());
    const QPixmap glyph = vcl::ButtonGlyph(role);
    EXPECT_EQ(glyph.size(), QSize(16, 16));
    EXPECT_TRUE(Drawn(glyph));
  }
}

TEST_F(ScreenTest, AToolBarButtonShowsItsPictureAboveItsCaptionInTwentySixPixels) {
  vcl::TForm* f = NewForm("F_Botao", 200, 60);
  auto* b = Add<vcl::TSpeedButton>(f, "B_Sair");
  b->SetBounds(0, 0, 70, 26);
  b->SetCaption("&Sair");
  b->SetFlat(true);
  b->SetLayout(vcl::blGlyphTop);
  b->SetRole(TButtonRole::Close);
  f->SetColor(vcl::clWhite);
  f->Show();
  const QImage shot = b->Widget()->grab().toImage();
  // The picture in the upper part, the caption in the lower, both in the button.
  auto inked = [&](int top, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < shot.width(); ++x)
        if (qGray(shot.pixel(x, y)) < 160) ++n;
    return n;
  };
  const int captionTop = 26 - QFontMetrics(b->Widget()->font()).height();
  EXPECT_GT(inked(1, captionTop - 1), 10) << "the picture";
  EXPECT_GT(inked(captionTop, 26), 10) << "the caption";
}

class GridLooksTest : public DbScreenTest {
 protected:
  void SetUp() override {
    DbScreenTest::SetUp();
    form = NewForm("F_Lista", 400, 240);
  }
  vcl::TcxGrid* CxGrid(vcl::TcxGridDBTableView*& view) {
    auto* grid = Add<vcl::TcxGrid>(form, "cxGrid1");
    grid->SetAlign(vcl::alClient);
    view = new vcl::TcxGridDBTableView(form);
    view->SetDataSource(source.get());
    grid->AddLevel()->SetGridView(view);
    return grid;
  }
  static QTableView* Table(vcl::TCustomDBGrid* g) { return static_cast<QTableView*>(g->Widget()); }
  vcl::TForm* form = nullptr;
};

TEST_F(GridLooksTest, APressOnTheCellButtonPicksInThatRowAsTheClickKeyDoes) {
  vcl::TcxGridDBTableView* view = nullptr;
  vcl::TcxGrid* grid = CxGrid(view);
  view->CreateColumn()->SetFieldName("ID");
  auto* name = view->CreateColumn();
  name->SetFieldName("NAME");
  auto& button = name->SetProperties<vcl::TcxButtonEditProperties>();
  std::vector<std::string> picked;  // the row's name when the button ran
  button.OnButtonClick = [&](rtl::TObject*, int index) {
    EXPECT_EQ(index, 0);
    picked.push_back(items->FieldByName("NAME")->AsString());
  };
  items->Open();
  form->Show();

  EXPECT_TRUE(grid->CellButtonRect(0, 0).isEmpty()) << "a plain column has no button";
  const QRect r = grid->CellButtonRect(2, 1);
  ASSERT_FALSE(r.isEmpty());
  const QRect cell = Table(grid)->visualRect(Table(grid)->model()->index(2, 1));
  EXPECT_TRUE(cell.contains(r)) << "the button lies in its cell";
  EXPECT_GE(r.right(), cell.right() - 2) << "at the cell's right end";

  // A real press and release, as Qt hands a mouse click to the grid.
  QWidget* viewport = Table(grid)->viewport();
  const QPointF at = r.center();
  QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &release);
  EXPECT_EQ(picked, std::vector<std::string>{"three"});
  EXPECT_EQ(view->FocusedRowIndex(), 2);
  EXPECT_EQ(view->FocusedColumn(), name);
  EXPECT_TRUE(grid->Focused());

  // A press beside the button only moves to the cell.
  const QPointF left(cell.left() + 3,
                     Table(grid)->visualRect(Table(grid)->model()->index(0, 1)).center().y());
  QMouseEvent beside(QEvent::MouseButtonPress, left, viewport->mapToGlobal(left), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &beside);
  EXPECT_EQ(picked.size(), 1u);

  name->SetEditing(false);
  EXPECT_TRUE(grid->CellButtonRect(2, 1).isEmpty()) << "a cell that cannot be edited picks nothing";
}

// A person's press on a cell button first asks Qt for the focus, which runs the exit of the
// field being left; when that exit keeps the focus, the press picks nothing and the exit is not
// run a second time.
TEST_F(GridLooksTest, APersonsPressOnTheCellButtonLeavesARefusingFieldOnce) {
  vcl::TcxGridDBTableView* view = nullptr;
  vcl::TcxGrid* grid = CxGrid(view);
  grid->SetAlign(vcl::alBottom);
  grid->SetHeight(180);
  auto* name = view->CreateColumn();
  name->SetFieldName("NAME");
  int picks = 0;
  name->SetProperties<vcl::TcxButtonEditProperties>().OnButtonClick = [&](rtl::TObject*, int) {
    ++picks;
  };
  auto* edit = Add<vcl::TEdit>(form, "Edit1");
  int exits = 0;
  edit->OnExit = [&](rtl::TObject*) {
    ++exits;
    edit->SetFocus();  // refused: the field keeps the focus
  };
  items->Open();
  form->Show();
  script->FollowQtFocus(true);
  ASSERT_TRUE(script->Focus(edit));

  // As Qt delivers a person's click to an active window: its own input asks for the focus for
  // the view, then hands it the press.
  QApplication::setActiveWindow(form->Widget()->window());
  QWidget* viewport = Table(grid)->viewport();
  const QPointF at = grid->CellButtonRect(1, 0).center();
  QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QSpontaneKeyEvent::setSpontaneous(&press);
  qApp->notify(viewport, &press);
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(picks, 0);
  EXPECT_EQ(form->ActiveControl(), edit);
}

TEST_F(GridLooksTest, ColumnsOfTheGridsOwnChoosingAreAsWideAsTheirTitlesInTheTitleFont) {
  auto* grid = Add<vcl::TDBGrid>(form, "DBGrid1");
  grid->SetAlign(vcl::alClient);
  grid->TitleFont().SetStyle(vcl::fsBold);
  auto when = Query(
      "SELECT ID AS \"Código\", TO_DATE('31/01/2010', 'DD/MM/YYYY') AS \"Data\", "
      "KIND AS \"Situação do Item\", NAME FROM TSTV.ITEM");
  auto whenSource = Source(when.get());
  grid->SetDataSource(whenSource.get());
  when->Open();
  form->Show();
  EXPECT_TRUE(Table(grid)->horizontalHeader()->font().bold()) << "the titles are bold";
  const QFontMetrics bold(grid->TitleFont().ToQFont());
  const QFontMetrics cells(grid->Font().ToQFont());
  ASSERT_EQ(grid->Columns().Count(), 4);
  for (int i = 0; i < grid->Columns().Count(); ++i) {
    vcl::TColumn* c = grid->Columns()[i];
    SCOPED_TRACE(c->Title().Caption());
    EXPECT_GE(c->Width(), bold.horizontalAdvance(QString::fromStdString(c->Title().Caption())) + 8);
    EXPECT_GE(c->Width(), cells.horizontalAdvance(QString::fromStdString(grid->CellText(0, 1))) + 6)
        << "a date shows whole";
  }
}

TEST_F(GridLooksTest, ACxColumnWithoutAWidthOfItsOwnFitsItsTitleAndOneWithAWidthKeepsIt) {
  vcl::TcxGridDBTableView* view = nullptr;
  vcl::TcxGrid* grid = CxGrid(view);
  auto* id = view->CreateColumn();
  id->SetFieldName("ID");
  id->SetCaption("Código da Empresa");
  auto* name = view->CreateColumn();
  name->SetFieldName("NAME");
  name->SetCaption("Nome do Item Comprido");
  name->SetWidth(50);
  items->Open();
  form->Show();
  const QFontMetrics fm(grid->Font().ToQFont());
  EXPECT_GE(grid->Columns()[0]->Width(), fm.horizontalAdvance("Código da Empresa") + 8);
  EXPECT_EQ(grid->Columns()[1]->Width(), 50);
}

TEST_F(GridLooksTest, ARowSelectViewSelectsTheWholeRowAndACellSelectViewOneCell) {
  vcl::TcxGridDBTableView* view = nullptr;
  vcl::TcxGrid* grid = CxGrid(view);
  for (const char* f : {"ID", "NAME", "KIND"}) view->CreateColumn()->SetFieldName(f);
  view->OptionsSelection.CellSelect = false;
  view->Changed();
  items->Open();
  form->Show();
  view->SetFocusedRowIndex(1);
  QItemSelectionModel* sel = Table(grid)->selectionModel();
  for (int c = 0; c < 3; ++c) EXPECT_TRUE(sel->isSelected(Table(grid)->model()->index(1, c))) << c;
  EXPECT_FALSE(sel->isSelected(Table(grid)->model()->index(0, 0)));

  view->OptionsSelection.CellSelect = true;
  view->Changed();
  view->SetFocusedRowIndex(2);
  int selected = 0;
  for (int c = 0; c < 3; ++c) selected += sel->isSelected(Table(grid)->model()->index(2, c));
  EXPECT_EQ(selected, 1);
}

}  // namespace
}  // namespace vcltest
