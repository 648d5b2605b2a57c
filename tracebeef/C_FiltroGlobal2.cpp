#include "C_FiltroGlobal2.h"

#include <stdexcept>

#include "C_Global_Form5.h"
#include "SqlMarkers.h"
#include "U_RotinasGerais.h"
#include "db/DataSource.h"
#include "db/Fields.h"
#include "db/Params.h"
#include "db/Query.h"
#include "db/UpdateSQL.h"
#include "rtl/DateUtils.h"
#include "rtl/SysUtils.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"
#include "vcl/DBCtrlGrid.h"
#include "vcl/DBCtrls.h"
#include "vcl/Dialogs.h"

namespace tracebeef {

namespace {

const char* const kCriterioSQL =
    "SELECT RPAD(' ', 2) CONECTOR, RPAD(' ', 30) CAMPO, RPAD(' ', 15) OPERADOR, "
    "RPAD(' ', 40) VALOR1, RPAD(' ', 40) VALOR2 FROM DUAL WHERE 1 = 0";

struct TOperador {
  const char* Nome;
  const char* Comparacao;
};
// The operator words the user picks and the comparison each writes.
constexpr TOperador kOperadores[] = {
    {"IGUAL", "="},       {"DIFERENTE", "<>"},   {"MAIOR", ">"},       {"MAIOR IGUAL", ">="},
    {"MENOR", "<"},       {"MENOR IGUAL", "<="}, {"INICIADO", "LIKE"}, {"FINALIZADO", "LIKE"},
    {"CONTENDO", "LIKE"}, {"ENTRE", "BETWEEN"},  {"DENTRO", "IN"},     {"NULO", "IS NULL"},
};

const TOperador* AchaOperador(const std::string& nome) {
  for (const TOperador& o : kOperadores)
    if (nome == o.Nome) return &o;
  return nullptr;
}

std::string Campo(bde::TDataSet& q, const char* nome) {
  return rtl::Trim(q.FieldByName(nome)->AsString());
}

// An element of an "IN" list typed with quotes around it stands for the text inside them.
std::string SemAspas(std::string s) {
  if (s.size() >= 2 && (s.front() == '\'' || s.front() == '"') && s.back() == s.front())
    s = s.substr(1, s.size() - 2);
  return s;
}

std::vector<std::string> Elementos(const std::string& lista) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = lista.find(',', start);
    out.push_back(SemAspas(rtl::Trim(
        lista.substr(start, comma == std::string::npos ? std::string::npos : comma - start))));
    if (comma == std::string::npos) return out;
    start = comma + 1;
  }
}

}  // namespace

void PreparaCriterio(bde::TQuery& query, bde::TUpdateSQL& update) {
  query.SetDatabaseName(frame::kDataBase);
  query.SQL().SetText(kCriterioSQL);
  update.ModifySQL().SetText("/* inserido para permitir alterar */");
  update.InsertSQL().SetText("/* inserido para permitir inserir */");
  update.DeleteSQL().SetText("/* inserido para permitir excluir */");
  query.SetUpdateObject(&update);
  query.SetCachedUpdates(true);
}

void CopiaCriterios(bde::TQuery& origem, bde::TQuery& destino) {
  destino.Close();
  destino.Open();
  if (!origem.Active()) return;
  origem.First();
  while (!origem.Eof()) {
    destino.Append();
    for (int i = 0; i < destino.FieldCount() && i < origem.FieldCount(); ++i)
      destino.Fields(i)->SetValue(origem.Fields(i)->Value());
    destino.Post();
    origem.Next();
  }
}

TF_FiltroGlobal2::TF_FiltroGlobal2(rtl::TComponent* AOwner) : vcl::TForm(AOwner) {
  SetName("F_FiltroGlobal2");
  SetCaption("Filtro");
  SetBorderStyle(vcl::bsSingle);
  SetBorderIcons(vcl::biSystemMenu);
  SetPosition(vcl::poScreenCenter);
  SetClientWidth(560);
  SetClientHeight(330);

  Q_Criterio = vcl::Make<bde::TQuery>(this, "Q_Criterio");
  Upd_Criterio = vcl::Make<bde::TUpdateSQL>(this, "Upd_Criterio");
  PreparaCriterio(*Q_Criterio, *Upd_Criterio);
  DS_Criterio = vcl::Make<bde::TDataSource>(this, "DS_Criterio");
  DS_Criterio->SetDataSet(Q_Criterio);
  QryTeste = vcl::Make<bde::TQuery>(this, "QryTeste");
  QryTeste->SetDatabaseName(frame::kDataBase);

  const frame::TToolBarStrip strip = frame::CreateToolBarStrip(this);
  Panel_ToolBar = strip.Panel_ToolBar;
  Bevel_Panel = strip.Bevel_Panel;
  Panel_TopToolBar = strip.Panel_TopToolBar;
  ToolBar1 = strip.ToolBar1;
  B_OK = frame::CreateToolBarButton(ToolBar1, "B_OK", vcl::TButtonRole::Ok, "&OK", "",
                                    vcl::Handler(this, &TF_FiltroGlobal2::B_OK1Click));
  B_Cancela =
      frame::CreateToolBarButton(ToolBar1, "B_Cancela", vcl::TButtonRole::Cancel, "&Cancela", "",
                                 vcl::Handler(this, &TF_FiltroGlobal2::B_Cancela1Click));

  vcl::BuildControls(*this, {
                                {Label1, "Label1", "", {8, 44, 160, 16}, "Critério de Seleção"},
                                {Label2, "Label2", "", {60, 66, 60, 16}, "Campo"},
                                {Label3, "Label3", "", {240, 66, 60, 16}, "Operador"},
                                {Label4, "Label4", "", {350, 66, 60, 16}, "Valor"},
                            });
  DBNavigator1 = vcl::Make<vcl::TDBNavigator>(this, this, "DBNavigator1").Bounds(496, 42, 56, 22);
  DBNavigator1->SetDataSource(DS_Criterio);
  DBNavigator1->SetVisibleButtons(vcl::NavButton(vcl::nbInsert) | vcl::NavButton(vcl::nbDelete));
  DBNavigator1->ConfirmDelete = false;

  DBCtrlGrid1 = vcl::Make<vcl::TDBCtrlGrid>(this, this, "DBCtrlGrid1").Bounds(8, 84, 544, 240);
  DBCtrlGrid1->SetDataSource(DS_Criterio);
  DBCtrlGrid1->SetRowCount(8);
  vcl::TPanel* row = DBCtrlGrid1->Panel();
  auto box = [&](const char* name, const char* field, int left, int width) {
    vcl::TDBComboBox* c = vcl::Make<vcl::TDBComboBox>(this, row, name).Bounds(left, 4, width, 21);
    c->SetDataSource(DS_Criterio);
    c->SetDataField(field);
    c->SetStyle(vcl::csDropDownList);
    return c;
  };
  DBComboBox3 = box("DBComboBox3", "CONECTOR", 4, 46);
  DBComboBox3->Items().SetText("E\r\nOU");
  DBComboBox1 = box("DBComboBox1", "CAMPO", 54, 180);
  DBComboBox2 = box("DBComboBox2", "OPERADOR", 238, 106);
  DBComboBox2->SetSorted(true);
  for (const TOperador& o : kOperadores) DBComboBox2->Items().Add(o.Nome);
  auto edit = [&](const char* name, const char* field, int left) {
    vcl::TDBEdit* e = vcl::Make<vcl::TDBEdit>(this, row, name).Bounds(left, 4, 96, 21);
    e->SetDataSource(DS_Criterio);
    e->SetDataField(field);
    return e;
  };
  DBEdit1 = edit("DBEdit1", "VALOR1", 348);
  DBEdit2 = edit("DBEdit2", "VALOR2", 448);
  DBEdit2->SetCursor(vcl::crNo);

  Q_Criterio->AfterInsert = [this](bde::TDataSet* d) { Q_CriterioAfterInsert(d); };
  vcl::Bind(DBComboBox2->OnChange, this, &TF_FiltroGlobal2::DBComboBox2Change);
  vcl::Bind(DBEdit1->OnClick, this, &TF_FiltroGlobal2::DBEdit1Click);
  vcl::Bind(DBEdit2->OnClick, this, &TF_FiltroGlobal2::DBEdit2Click);
  vcl::Bind(DBEdit2->OnDblClick, this, &TF_FiltroGlobal2::DBEdit2Click);
  vcl::Bind(DBEdit2->OnEnter, this, &TF_FiltroGlobal2::DBEdit2Click);
}

void TF_FiltroGlobal2::B_OK1Click(rtl::TObject*) {
  SetModalResult(vcl::mrOk);
}

void TF_FiltroGlobal2::B_Cancela1Click(rtl::TObject*) {
  SetModalResult(vcl::mrCancel);
}

void TF_FiltroGlobal2::Q_CriterioAfterInsert(bde::TDataSet* DataSet) {
  DataSet->FieldByName("CONECTOR")->SetAsString("E");
  DataSet->FieldByName("OPERADOR")->SetAsString("IGUAL");
  if (DBComboBox1->Text().empty()) DataSet->FieldByName("CAMPO")->SetAsString(CampoDefault);
}

void TF_FiltroGlobal2::DBComboBox2Change(rtl::TObject*) {
  const std::string op = DBComboBox2->Text();
  if (!Q_Criterio->Active() || Q_Criterio->IsEmpty()) return;
  if (Q_Criterio->State() == bde::dsBrowse) Q_Criterio->Edit();
  if (op == "NULO") Q_Criterio->FieldByName("VALOR1")->Clear();
  if (op != "ENTRE") Q_Criterio->FieldByName("VALOR2")->Clear();
}

void TF_FiltroGlobal2::DBEdit1Click(rtl::TObject*) {
  const bool nulo = DBComboBox2->Text() == "NULO";
  DBEdit1->SetReadOnly(nulo);
  DBEdit1->SetCursor(nulo ? vcl::crNo : vcl::crIBeam);
}

void TF_FiltroGlobal2::DBEdit2Click(rtl::TObject*) {
  const bool entre = DBComboBox2->Text() == "ENTRE";
  DBEdit2->SetReadOnly(!entre);
  DBEdit2->SetCursor(entre ? vcl::crIBeam : vcl::crNo);
}

TF_FiltroGlobal2::TCondicao TF_FiltroGlobal2::MontaCondicao(bde::TQuery& MTable,
                                                            const std::string& prefixo) {
  TCondicao c;
  int linha = 0;
  Q_Criterio->First();
  while (!Q_Criterio->Eof()) {
    ++linha;
    const std::string campo = Campo(*Q_Criterio, "CAMPO");
    const std::string nomeOperador = Campo(*Q_Criterio, "OPERADOR");
    const TOperador* op = AchaOperador(nomeOperador);
    if (!op || campo.empty()) throw std::invalid_argument("criterion without field or operator");
    const bde::TField* f = MTable.FindField(campo);
    const std::string classe = f ? f->ClassName() : std::string();
    std::vector<std::string> nomes;
    // Each value as the field's class takes it: a date by the short date format, the rest as
    // text for the database to convert.
    auto valor = [&](const std::string& texto) {
      TValorCriterio v;
      v.Nome = prefixo + "_" + std::to_string(linha) + "_" + std::to_string(nomes.size() + 1);
      if (classe == "TDateTimeField") {
        rtl::TDateTime d = 0;
        if (!rtl::TryStrToDate(texto, d)) {
          vcl::MessageDlg("Data Inválida!\n\rFormato válido : DD/MM/AAAA", vcl::mtError, vcl::mbOK);
          throw rtl::EAbort();
        }
        v.Tipo = bde::ftDate;
        v.Valor = rtl::Variant::FromDateTime(d);
      } else {
        v.Valor = rtl::Variant(texto);
      }
      nomes.push_back(":" + v.Nome);
      c.Valores.push_back(std::move(v));
    };
    const std::string v1 = Campo(*Q_Criterio, "VALOR1");
    const std::string v2 = Campo(*Q_Criterio, "VALOR2");
    std::string depois;
    if (nomeOperador == "INICIADO") {
      valor(v1 + "%");
    } else if (nomeOperador == "FINALIZADO") {
      valor("%" + v1);
    } else if (nomeOperador == "CONTENDO") {
      valor("%" + v1 + "%");
    } else if (nomeOperador == "ENTRE") {
      valor(v1);
      valor(v2);
      depois = nomes[0] + " AND " + nomes[1];
    } else if (nomeOperador == "DENTRO") {
      if (v1.empty()) throw std::invalid_argument("an empty IN list");
      for (const std::string& e : Elementos(v1)) valor(e);
      for (std::size_t i = 0; i < nomes.size(); ++i) depois += (i ? "," : "") + nomes[i];
      depois = "(" + depois + ")";
    } else if (nomeOperador != "NULO") {
      valor(v1);
    }
    if (depois.empty() && !nomes.empty()) depois = nomes[0];
    std::string conector;
    if (linha > 1) conector = Campo(*Q_Criterio, "CONECTOR") == "OU" ? "OR" : "AND";
    if (linha == 1) {
      c.Linhas.push_back(frame::kClausulaWhere);
      c.Linhas.push_back("WHERE ");
    }
    c.Linhas.push_back(conector + "  " + frame::NomeEntreAspas(campo) + " " + op->Comparacao +
                       (depois.empty() ? "" : " " + depois));
    Q_Criterio->Next();
  }
  return c;
}

void TF_FiltroGlobal2::Vincula(bde::TQuery& q, const std::vector<TValorCriterio>& valores) const {
  for (const TValorParametro& p : ParametersValues)
    if (bde::TParam* alvo = q.Params().FindParam(p.Nome)) {
      alvo->SetDataType(p.Tipo);
      alvo->SetValue(p.Valor);
    }
  for (const TValorCriterio& v : valores) {
    bde::TParam* alvo = q.ParamByName(v.Nome);
    if (v.Tipo == bde::ftDate)
      alvo->SetAsDate(v.Valor.ToDateTime());
    else
      alvo->SetAsString(v.Valor.ToString());
  }
}

void TF_FiltroGlobal2::Filtro(bde::TQuery* MTable) {
  struct Limpa {
    std::vector<TValorParametro>& v;
    ~Limpa() { v.clear(); }
  } limpa{ParametersValues};

  DBComboBox1->Items().Clear();
  for (int i = 0; i < MTable->FieldCount(); ++i)
    DBComboBox1->Items().Add(MTable->Fields(i)->FieldName());
  CampoDefault = MTable->FieldCount() > 0 ? MTable->Fields(0)->FieldName() : std::string();

  // The list's own statement is what stands before the filter part; its ordering part follows
  // the filter and stays last.
  rtl::TStringList s;
  s.Assign(MTable->SQL());
  rtl::TStringList r;
  const int ordem = frame::UltimaLinhaMarcador(s, frame::kClausulaOrderBy);
  const int filtro = frame::UltimaLinhaMarcador(s, frame::kClausulaWhere);
  if (ordem > 0) {
    for (int i = ordem; i < s.Count(); ++i) r.Add(s.Strings(i));
    while (s.Count() > ordem) s.Delete(s.Count() - 1);
  }
  if (filtro > 0)
    while (s.Count() > filtro) s.Delete(s.Count() - 1);

  // Only the parameters of that statement are kept: a previous filter's placeholders go with
  // its filter part.
  const std::vector<std::string> proprios = bde::ParseParamNames(s.Text());
  for (const std::string& nome : proprios)
    if (const bde::TParam* p = MTable->Params().FindParam(nome))
      ParametersValues.push_back({p->Name(), p->DataType(), p->Value()});
  std::string prefixo = "FILTRO";
  for (bool colide = true; colide;) {
    colide = false;
    for (const std::string& nome : proprios)
      if (nome.size() > prefixo.size() &&
          rtl::SameText(nome.substr(0, prefixo.size() + 1), prefixo + "_")) {
        prefixo += "X";
        colide = true;
      }
  }

  if (!Q_Criterio->Active()) Q_Criterio->Open();
  Q_Criterio->First();
  OK = false;
  if (ShowModal() != vcl::mrOk) return;

  TCondicao condicao;
  try {
    condicao = MontaCondicao(*MTable, prefixo);
  } catch (const std::invalid_argument&) {
    vcl::MessageDlg("Erro no Critério de Seleção!", vcl::mtError, vcl::mbOK);
    return;
  }
  Q_Criterio->First();
  for (const std::string& l : condicao.Linhas) s.Add(l);

  // The test fetches nothing whatever the criterion's connectors: the statement as a whole
  // inside an inline view that no row passes.
  bool passou = false;
  QryTeste->Close();
  rtl::TStringList teste;
  teste.Add("SELECT * FROM (");
  for (int i = 0; i < s.Count(); ++i) teste.Add(s.Strings(i));
  teste.Add(") WHERE 1 = 0");
  QryTeste->SQL().SetText(teste.Text());
  try {
    Vincula(*QryTeste, condicao.Valores);
    QryTeste->Open();
    passou = QryTeste->Active();
  } catch (const std::exception&) {
    passou = false;
  }
  QryTeste->Close();
  if (!passou) {
    vcl::MessageDlg("Erro no Critério de Seleção!", vcl::mtError, vcl::mbOK);
    return;
  }

  for (int i = 0; i < r.Count(); ++i) s.Add(r.Strings(i));
  MTable->SQL().SetText(s.Text());
  Vincula(*MTable, condicao.Valores);
  MTable->Open();
  OK = true;
}

}  // namespace tracebeef
