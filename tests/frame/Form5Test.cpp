// The single-record screen base driven headless: its tool bar, Esc on the exit button, and the
// Enter key through edits, memos and grids.
#include <QImage>
#include <iostream>

#include "C_Form5.h"
#include "FormFixture.h"
#include "vcl/DBGrids.h"
#include "vcl/StdCtrls.h"
#include "vcl/cxGrid.h"

namespace frame::test {
namespace {

// A screen as the libraries derive them: fields in a panel under the tool bar.
class TF_Amostra : public TF_Single_Form5 {
  RTL_CLASS(TF_Amostra, TF_Single_Form5)
 public:
  explicit TF_Amostra(rtl::TComponent* AOwner) : TF_Single_Form5(AOwner) {
    SetName("F_Amostra");
    SetCaption("Cadastro de Itens");
    SetClientWidth(520);
    SetClientHeight(300);
    Panel_Dados = vcl::Make<vcl::TPanel>(this, this, "Panel_Dados")
                      .Align(vcl::alClient)
                      .Set(&vcl::TPanel::SetBevelOuter, vcl::bvNone);
    Edit_Codigo = Field<vcl::TEdit>("Edit_Codigo", "Código", 14, 80);
    Edit_Nome = Field<vcl::TEdit>("Edit_Nome", "Nome", 44, 300);
    Memo_Obs = Field<vcl::TMemo>("Memo_Obs", "Observação", 74, 380);
    Memo_Obs->SetHeight(48);
  }
  template <class T>
  T* Field(const char* name, const char* label, int top, int width) {
    vcl::Make<vcl::TLabel>(this, Panel_Dados, std::string("Label_") + name)
        .Caption(label)
        .Bounds(16, top + 4, 90, 13);
    return vcl::Make<T>(this, Panel_Dados, name).Bounds(110, top, width, 21);
  }
  vcl::TPanel* Panel_Dados = nullptr;
  vcl::TEdit* Edit_Codigo = nullptr;
  vcl::TEdit* Edit_Nome = nullptr;
  vcl::TMemo* Memo_Obs = nullptr;
};

class Form5Test : public FormFixture {
 protected:
  void SetUp() override {
    FormFixture::SetUp();
    form = app->CreateForm<TF_Amostra>();
  }
  // A grid of the ITEM rows under the memo, with an edit after it in tab order.
  vcl::TDBGrid* AddGrid() {
    OpenItems();
    auto* grid = Add<vcl::TDBGrid>(form->Panel_Dados, "DBGrid1");
    grid->SetBounds(110, 130, 380, 100);
    grid->SetDataSource(source.get());
    after = Add<vcl::TEdit>(form->Panel_Dados, "Edit_Depois");
    after->SetBounds(110, 240, 80, 21);
    return grid;
  }
  TF_Amostra* form = nullptr;
  vcl::TEdit* after = nullptr;
};

TEST_F(Form5Test, IsDeclaredWithTheWhiteToolBarAndTheExitButton) {
  EXPECT_TRUE(form->InheritsFrom("TF_Single_Form5"));
  EXPECT_TRUE(form->InheritsFrom("TF_Global_Form5"));
  EXPECT_STREQ(form->ClassName(), "TF_Amostra");
  TF_Global_Form5 bare(nullptr);
  EXPECT_EQ(bare.Caption(), "<Inserir um Título>");
  EXPECT_EQ(bare.BorderStyle(), vcl::bsSingle);
  EXPECT_EQ(bare.Font().Color(), vcl::clWhite);

  EXPECT_EQ(form->BorderStyle(), vcl::bsSizeable);
  EXPECT_EQ(form->BorderIcons(), vcl::biSystemMenu | vcl::biMinimize) << "no maximize";
  EXPECT_TRUE(form->KeyPreview());
  EXPECT_EQ(form->Font().Color(), vcl::clBlack);
  EXPECT_EQ(form->Panel_ToolBar->Height(), 37);
  EXPECT_EQ(form->Panel_ToolBar->Color(), vcl::clWhite);
  EXPECT_EQ(form->B_Sair->Parent(), form->ToolBar1);
  EXPECT_EQ(form->B_Sair->Hint(), "Fechar a tela");
  EXPECT_EQ(form->B_Sair->Font().Style(), vcl::fsBold);
  EXPECT_EQ(form->B_Sair->Font().Color(), vcl::clNavy);
  EXPECT_EQ(form->Sair1->ShortCut(), vcl::ShortCut(vcl::VK_ESCAPE, 0));
  EXPECT_EQ(form->PopupMenu(), form->PopupMenu3);
}

TEST_F(Form5Test, EnterInAnEditMovesToTheNextFieldWithoutTypingIt) {
  form->Show();
  script->Type(form->Edit_Codigo, "12");
  script->Press(vcl::VK_RETURN);
  EXPECT_EQ(form->ActiveControl(), form->Edit_Nome);
  EXPECT_EQ(form->Edit_Codigo->Text(), "12");
  script->Press(vcl::VK_RETURN);
  EXPECT_EQ(form->ActiveControl(), form->Memo_Obs);
  EXPECT_EQ(form->Edit_Nome->Text(), "") << "no character from the swallowed Enter";
}

TEST_F(Form5Test, EnterInAMemoStartsANewLine) {
  form->Show();
  script->Type(form->Memo_Obs, "primeira");
  script->Press(vcl::VK_RETURN);
  script->Type(form->Memo_Obs, "segunda");
  EXPECT_EQ(form->ActiveControl(), form->Memo_Obs);
  EXPECT_EQ(form->Memo_Obs->Text(), "primeira\r\nsegunda");
}

TEST_F(Form5Test, EnterInADBGridWalksItsColumnsAndTheGridStillGetsTheKey) {
  vcl::TDBGrid* grid = AddGrid();
  std::vector<char16_t> gridKeys;
  grid->OnKeyPress = [&](rtl::TObject*, char16_t& k) { gridKeys.push_back(k); };
  form->Show();
  ASSERT_TRUE(script->Focus(grid));
  ASSERT_EQ(grid->Columns().Count(), 3);
  std::vector<int> columns;
  for (int i = 0; i < 3; ++i) {
    script->Press(vcl::VK_RETURN);
    columns.push_back(grid->SelectedIndex());
  }
  EXPECT_EQ(columns, (std::vector<int>{1, 2, 0})) << "from the last column back to the first";
  EXPECT_EQ(form->ActiveControl(), grid) << "the focus stays in the grid";
  EXPECT_EQ(gridKeys, (std::vector<char16_t>(3, 13)));
  EXPECT_EQ(grid->CurrentRow(), 0) << "the row stays";
}

TEST_F(Form5Test, ADevExpressGridIsNotADBGridSoEnterMovesOn) {
  OpenItems();
  auto* grid = Add<vcl::TcxGrid>(form->Panel_Dados, "cxGrid1");
  grid->SetBounds(110, 130, 380, 100);
  auto* view = new vcl::TcxGridDBTableView(form);
  view->SetDataSource(source.get());
  grid->AddLevel()->SetGridView(view);
  view->CreateColumn()->SetFieldName("NAME");
  after = Add<vcl::TEdit>(form->Panel_Dados, "Edit_Depois");
  form->Show();
  ASSERT_TRUE(script->Focus(grid));
  script->Press(vcl::VK_RETURN);
  EXPECT_EQ(form->ActiveControl(), after);
}

TEST_F(Form5Test, EscRunsTheExitButtonsClickWhereverTheFocusIs) {
  form->Show();
  script->Focus(form->Edit_Nome);
  script->Press(vcl::VK_ESCAPE);
  EXPECT_FALSE(form->Visible()) << "B_SairClick closes the screen";

  script->ExpectModal(
      "F_Amostra",
      [&](vcl::TForm&) {
        script->Focus(form->Memo_Obs);
        script->Press(vcl::VK_ESCAPE);
      },
      vcl::mrNone);
  EXPECT_EQ(form->ShowModal(), vcl::mrCancel);
}

TEST_F(Form5Test, EscFollowsTheHandlerASubclassBindsToTheButton) {
  int asked = 0;
  bool allow = false;
  form->B_Sair->OnClick = [&](rtl::TObject* s) {
    ++asked;
    if (allow) form->B_SairClick(s);  // the subclass chains to the base
  };
  form->Show();
  script->Focus(form->Edit_Codigo);
  script->Press(vcl::VK_ESCAPE);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(form->Visible());
  allow = true;
  script->Press(vcl::VK_ESCAPE);
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(form->Visible());
}

TEST_F(Form5Test, ASampleScreenRendersTidily) {
  vcl::TDBGrid* grid = AddGrid();
  grid->Columns().Clear();
  const struct {
    const char* field;
    const char* title;
    int width;
  } cols[] = {{"ID", "Código", 60}, {"NAME", "Nome", 180}, {"PRICE", "Preço", 90}};
  for (const auto& c : cols) {
    vcl::TColumn* col = grid->Columns().Add();
    col->SetFieldName(c.field);
    col->Title().SetCaption(c.title);
    col->SetWidth(c.width);
  }
  after->SetVisible(false);
  form->Edit_Codigo->SetText("1");
  form->Edit_Nome->SetText("Frigorífico Modelo");
  form->Memo_Obs->SetText("Cliente desde 2019.");
  form->Show();
  const std::string path = PngPath("form5_sample_screen.png");
  ASSERT_TRUE(script->RenderPng(*form, path));
  std::cout << "Rendered form: " << path << "\n";
  const QImage shot(QString::fromStdString(path));
  ASSERT_FALSE(shot.isNull());
  EXPECT_EQ(shot.pixelColor(400, 12), QColor(Qt::white)) << "the white tool bar";
}

}  // namespace
}  // namespace frame::test
