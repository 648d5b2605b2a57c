#include "C_PesquisaGlobal.h"

#include "C_Global_Form5.h"
#include "C_PesquisaGlobal2.h"
#include "CriterioFiltro.h"
#include "SqlMarkers.h"
#include "U_RotinasGerais.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"
#include "vcl/Dialogs.h"

namespace frame {

namespace {

const char* const kWordSearch = "WordSearch";

std::string RTrim(std::string s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  return s;
}

}  // namespace

TPartesDoComando DivideComando(const std::string& sql) {
  const std::vector<TPedacoSql> pecas = DivideSql(sql);
  std::size_t where = std::string::npos, order = std::string::npos, fimWhere = 0, fimOrder = 0;
  int nivel = 0;
  for (std::size_t k = 0; k < pecas.size(); ++k) {
    const TPedacoSql& p = pecas[k];
    if (p.Tipo == TPecaSql::AbreParentese) ++nivel;
    if (p.Tipo == TPecaSql::FechaParentese) --nivel;
    if (nivel != 0 || p.Tipo != TPecaSql::Nome) continue;
    for (const char* op : {"UNION", "INTERSECT", "MINUS", "EXCEPT"})
      if (p.Palavra(op))
        throw rtl::Exception("O comando une consultas (" + p.Texto + "): não há como ordená-lo.");
    if (p.Palavra("WHERE") && where == std::string::npos && order == std::string::npos) {
      where = p.Posicao;
      fimWhere = p.Posicao + p.Texto.size();
    } else if (p.Palavra("ORDER") && order == std::string::npos) {
      std::size_t j = k + 1;
      while (j < pecas.size() &&
             (pecas[j].Tipo == TPecaSql::Espaco || pecas[j].Tipo == TPecaSql::Comentario))
        ++j;
      if (j >= pecas.size() || !pecas[j].Palavra("BY")) continue;
      order = p.Posicao;
      fimOrder = pecas[j].Posicao + pecas[j].Texto.size();
    } else if (p.Palavra("WHERE")) {
      throw rtl::Exception("O comando tem a ordenação antes do filtro: não há como ordená-lo.");
    }
  }
  TPartesDoComando out;
  const std::size_t fimCabeca = where != std::string::npos ? where : order;
  out.Cabeca = sql.substr(0, fimCabeca == std::string::npos ? sql.size() : fimCabeca);
  if (where != std::string::npos)
    out.Filtro = rtl::Trim(
        sql.substr(fimWhere, (order == std::string::npos ? sql.size() : order) - fimWhere));
  if (order != std::string::npos) out.Ordem = rtl::Trim(sql.substr(fimOrder));
  return out;
}

std::string OrdenaComando(const std::string& sql, const std::string& campo) {
  const TPartesDoComando partes = DivideComando(sql);
  const std::string f = NomeEntreAspas(campo);
  const char* direcao =
      sql.find(" order by " + f + kOrdemAsc) != std::string::npos ? kOrdemDesc : kOrdemAsc;
  // Each part on a line of its own, so a line comment ending one cannot swallow the next.
  std::string out = RTrim(partes.Cabeca);
  if (!partes.Filtro.empty()) out += "\r\n where " + partes.Filtro;
  return out + "\r\n order by " + f + direcao;
}

void OrdenaPorColuna(vcl::TDBGrid* Grid, vcl::TColumn* Column) {
  TCursorEspera espera;
  bde::TDataSource* source = Grid ? Grid->DataSource() : nullptr;
  bde::TDataSet* ds = source ? source->DataSet() : nullptr;
  if (!ds || !ds->InheritsFrom("TQuery") || !Column) return;
  auto* query = static_cast<bde::TQuery*>(ds);
  const std::string anterior = query->SQL().Text();
  struct Parametro {
    std::string nome;
    rtl::Variant valor;
    bde::TFieldType tipo;
  };
  std::vector<Parametro> parametros;
  for (int i = 0; i < query->ParamCount(); ++i) {
    const bde::TParam* p = query->Params()[i];
    parametros.push_back({p->Name(), p->Value(), p->DataType()});
  }
  auto devolveParametros = [&] {
    for (const Parametro& p : parametros)
      if (bde::TParam* q = query->Params().FindParam(p.nome)) {
        q->SetDataType(p.tipo);
        q->SetValue(p.valor);
      }
  };
  try {
    const std::string novo = OrdenaComando(anterior, Column->FieldName());
    query->Close();
    query->SQL().SetText(novo);
    devolveParametros();
    query->Open();
  } catch (const std::exception&) {
    vcl::MessageDlg("Erro no filtro!", vcl::mtError, vcl::mbOK);
    query->Close();
    query->SQL().SetText(anterior);
    devolveParametros();
    query->Open();
    rtl::Abort();
  }
}

TF_PesquisaGlobal::TF_PesquisaGlobal(rtl::TComponent* AOwner) : vcl::TForm(AOwner) {
  SetName("F_PesquisaGlobal");
  SetCaption("Pesquisa ");
  SetClientWidth(426);
  SetClientHeight(336);
  SetPosition(vcl::poScreenCenter);

  CriaTopoPesquisa2(this);
  Word_Search =
      vcl::Make<vcl::TEdit>(this, Panel1, "Word_Search").Bounds(8, 6, 320, 21).TabStop(true);
  B_Pesquisa = vcl::Make<vcl::TSpeedButton>(this, Panel1, "B_Pesquisa")
                   .Caption("&Pesquisar")
                   .Set(&vcl::TSpeedButton::SetRole, vcl::TButtonRole::Find)
                   .Bounds(334, 5, 84, 23);
  vcl::Bind(B_Pesquisa->OnClick, this, &TF_PesquisaGlobal::B_PesquisaClick);
  Label1 = vcl::Make<vcl::TLabel>(this, Panel1, "Label1")
               .Caption("Modo de Pesquisa:")
               .Bounds(8, 36, 110, 14);
  // The options start after the label's colon and keep within the dialog's 426 pixels.
  auto modo = [&](const char* name, const char* caption, const char* hint, int left,
                  int width) -> vcl::TRadioButton* {
    return vcl::Make<vcl::TRadioButton>(this, Panel1, name)
        .Caption(caption)
        .Hint(hint)
        .Bounds(left, 34, width, 17)
        .TabStop(true);
  };
  RadioButton1 = modo("RadioButton1", "Conteúdo",
                      "Considera o conteúdo do campo para executar a pesquisa", 122, 90);
  RadioButton2 = modo("RadioButton2", "Iniciado por",
                      "Considera o início do campo para executar a pesquisa", 214, 100);
  RadioButton3 = modo("RadioButton3", "Finalizado por",
                      "Considera o final do campo para executar a pesquisa", 316, 106);
  RadioButton1->SetChecked(true);

  CriaMenuPesquisa2(this);
  DBGrid1 = CriaGradePesquisa(this, DataSource1, PopupMenu1);
  vcl::Bind(DBGrid1->OnDblClick, this, &TF_PesquisaGlobal::DBGrid1DblClick);
  DBGrid1->OnTitleClick = [this](vcl::TColumn* c) { OrdenaPorColuna(DBGrid1, c); };

  vcl::Bind(OnShow, this, &TF_PesquisaGlobal::FormShow);
}

rtl::Variant TF_PesquisaGlobal::Open() {
  const TFechaAoFim fecha(*Query);
  if (ShowModal() != vcl::mrOk || !Query->Active() || Query->IsEmpty()) return rtl::Variant::Null();
  const rtl::Variant escolhido = ValorEscolhido(*Query, ResultField);
  Results.clear();
  for (int i = 0; i < Query->FieldCount(); ++i) Results.push_back(Query->Fields(i)->Value());
  return escolhido;
}

rtl::Variant TF_PesquisaGlobal::GetResults(int index) const {
  if (index < 1 || index > static_cast<int>(Results.size())) return rtl::Variant::Null();
  return Results[static_cast<std::size_t>(index - 1)];
}

void TF_PesquisaGlobal::PreencheParametro() {
  const std::string word = rtl::UpperCase(rtl::Trim(Word_Search->Text()));
  const std::string valor = RadioButton2->Checked()   ? word + "%"
                            : RadioButton3->Checked() ? "%" + word
                                                      : "%" + word + "%";
  Query->ParamByName(kWordSearch)->SetAsString(valor);
}

void TF_PesquisaGlobal::FormShow(rtl::TObject*) {
  Pesquisar1->SetEnabled(WordSearch);
  Word_Search->SetText("");
  Panel1->SetVisible(WordSearch);
  if (WordSearch) {
    if (Word_Search->CanFocus()) Word_Search->SetFocus();
  } else if (DBGrid1->CanFocus()) {
    DBGrid1->SetFocus();
  }
  // A statement that fails to open still shows the dialog, with an empty list.
  try {
    if (WordSearch) PreencheParametro();
    Query->Close();
    Query->Open();
  } catch (const rtl::EAbort&) {
  } catch (const std::exception& e) {
    vcl::Application().HandleException(this, e);
  }
}

void TF_PesquisaGlobal::B_PesquisaClick(rtl::TObject*) {
  TCursorEspera espera;
  PreencheParametro();
  Query->Close();
  Query->Open();
}

void TF_PesquisaGlobal::B_OKClick(rtl::TObject*) {
  SetModalResult(vcl::mrOk);
}

void TF_PesquisaGlobal::B_CancelaClick(rtl::TObject*) {
  SetModalResult(vcl::mrCancel);
}

void TF_PesquisaGlobal::DBGrid1DblClick(rtl::TObject*) {
  B_OK->Click();
}

void TF_PesquisaGlobal::Pesquisar1Click(rtl::TObject*) {
  B_Pesquisa->Click();
}

void TF_PesquisaGlobal::OK1Click(rtl::TObject*) {
  B_OK->Click();
}

void TF_PesquisaGlobal::Cancela1Click(rtl::TObject*) {
  B_Cancela->Click();
}

void TF_PesquisaGlobal::Localizar1Click(rtl::TObject*) {
  B_Pesquisa->Click();
  DBGrid1->SetFocus();
}

}  // namespace frame
