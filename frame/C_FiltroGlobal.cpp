#include "C_FiltroGlobal.h"

#include <algorithm>

#include "C_Global_Form5.h"
#include "CriterioFiltro.h"
#include "SqlMarkers.h"
#include "U_RotinasGerais.h"
#include "db/Fields.h"
#include "rtl/DateUtils.h"
#include "vcl/Builder.h"
#include "vcl/Dialogs.h"

namespace frame {

namespace {

const char* const kPrefixoMarcador = "FILTRO_";
const char* const kDesc = " desc";

bool TerminaEmDesc(const std::string& e) {
  return e.size() > 5 && rtl::SameText(e.substr(e.size() - 5), kDesc);
}

// A name the database reads the same unquoted: upper-case letters, digits and _ $ #.
bool NomeSimples(const std::string& nome) {
  if (nome.empty() || nome[0] < 'A' || nome[0] > 'Z') return false;
  return std::all_of(nome.begin(), nome.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' || c == '#';
  });
}

bool Contem(const std::vector<std::string>& nomes, const std::string& nome) {
  return std::any_of(nomes.begin(), nomes.end(),
                     [&](const std::string& n) { return rtl::SameText(n, nome); });
}

// The number of a placeholder named FILTRO_n; 0 for any other name.
long NumeroDoMarcador(const std::string& nome) {
  const std::size_t len = std::string(kPrefixoMarcador).size();
  if (nome.size() <= len || !rtl::SameText(nome.substr(0, len), kPrefixoMarcador)) return 0;
  const std::string digitos = nome.substr(len);
  if (digitos.size() > 9 ||
      !std::all_of(digitos.begin(), digitos.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return 0;
  return std::stol(digitos);
}

std::vector<std::string> Itens(const rtl::TStringList& l) {
  std::vector<std::string> out;
  for (int i = 0; i < l.Count(); ++i) out.push_back(l.Strings(i));
  return out;
}

// The builder's complaint about a criterion or a statement: three lines, and the dialog stays.
[[noreturn]] void ErroNoFiltro(const std::string& texto) {
  vcl::MessageDlg("Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\r" + texto,
                  vcl::mtError, vcl::mbOK);
  rtl::Abort();
}

}  // namespace

bool TValorFiltro::operator==(const TValorFiltro& o) const {
  return Nome == o.Nome && Tipo == o.Tipo && Valor.IsNull() == o.Valor.IsNull() &&
         (Valor.IsNull() || Valor.ToString() == o.Valor.ToString());
}

std::string ProximoMarcador(const std::string& criterio, const std::vector<TValorFiltro>& valores,
                            const std::vector<std::string>& nomesDaLista) {
  long maior = 0;
  for (const TPedacoSql& p : DivideSql(criterio))
    if (p.Tipo == TPecaSql::Marcador) maior = std::max(maior, NumeroDoMarcador(p.Texto.substr(1)));
  for (const TValorFiltro& v : valores) maior = std::max(maior, NumeroDoMarcador(v.Nome));
  std::string nome;
  do nome = kPrefixoMarcador + std::to_string(++maior);
  while (Contem(nomesDaLista, nome));
  return nome;
}

std::string TextoDaOrdenacao(const std::vector<std::string>& entradas,
                             const std::vector<std::string>& campos) {
  std::string out;
  for (const std::string& e : entradas) {
    const bool desc = TerminaEmDesc(e);
    const std::string nome = desc ? e.substr(0, e.size() - 5) : e;
    if (std::find(campos.begin(), campos.end(), nome) == campos.end()) continue;
    const std::string item = desc                ? NomeEntreAspas(nome) + kDesc
                             : NomeSimples(nome) ? nome
                                                 : NomeEntreAspas(nome);
    out += (out.empty() ? "" : ",") + item;
  }
  return out;
}

TComandosFiltro MontaComandos(const std::string& sqlInicial, const std::string& criterio,
                              const std::string& condicaoExtra, const std::string& ordenacao) {
  const std::string m = rtl::Trim(criterio), x = rtl::Trim(condicaoExtra);
  std::string c;
  if (!m.empty() && !x.empty())
    c = "(" + criterio + ") AND (" + condicaoExtra + ")";
  else if (!m.empty())
    c = "(" + criterio + ")";
  else if (!x.empty())
    c = "(" + condicaoExtra + ")";
  const std::string base = "SELECT * FROM ( " + sqlInicial + ") X";
  const std::string ordem =
      ordenacao.empty() ? "" : std::string(kClausulaOrderBy) + " order by " + ordenacao;
  const std::string where = c.empty() ? "" : " where " + rtl::Trim(c);
  // The condition stands in parentheses, so the false one added keeps the test from fetching.
  // That one the database folds before it looks at a row; the probe stops at the first match.
  return {base + (c.empty() ? " where 1 = 0" : where + " and 1 = 0") + ordem,
          c.empty() ? "" : "SELECT 1 FROM DUAL WHERE EXISTS (" + base + where + ")",
          base + where + ordem};
}

TF_FiltroGlobal::TF_FiltroGlobal(rtl::TComponent* AOwner) : vcl::TForm(AOwner) {
  SetName("F_FiltroGlobal");
  SetCaption("Filtro");
  SetBorderStyle(vcl::bsDialog);
  SetPosition(vcl::poScreenCenter);
  SetClientWidth(560);
  SetClientHeight(390);

  const TToolBarStrip strip = CreateToolBarStrip(this);
  Panel_ToolBar = strip.Panel_ToolBar;
  ToolBar1 = strip.ToolBar1;
  B_OK = CreateToolBarButton(ToolBar1, "B_OK", vcl::TButtonRole::Ok, "&OK", "",
                             vcl::Handler(this, &TF_FiltroGlobal::B_OKClick));
  B_Cancela = CreateToolBarButton(ToolBar1, "B_Cancela", vcl::TButtonRole::Cancel, "&Cancela", "",
                                  vcl::Handler(this, &TF_FiltroGlobal::B_CancelaClick));

  Query1 = vcl::Make<bde::TQuery>(this, "Query1");
  Query1->SetDatabaseName(kDataBase);

  PageControl1 = vcl::Make<vcl::TPageControl>(this, this, "PageControl1").Align(vcl::alClient);
  TabSheet1 =
      vcl::Make<vcl::TTabSheet>(this, PageControl1, "TabSheet1").Caption("Critério de Seleção");
  TabSheet2 = vcl::Make<vcl::TTabSheet>(this, PageControl1, "TabSheet2").Caption("Classificação");
  PageControl1->SetActivePage(TabSheet1);

  auto rotulo = [this](vcl::TWinControl* parent, const char* name, const char* caption, int left,
                       int top) -> vcl::TLabel* {
    return vcl::Make<vcl::TLabel>(this, parent, name).Caption(caption).Bounds(left, top, 150, 14);
  };
  auto lista = [this](vcl::TWinControl* parent, const char* name, int left,
                      bool sorted) -> vcl::TListBox* {
    vcl::TListBox* l =
        vcl::Make<vcl::TListBox>(this, parent, name).Bounds(left, 22, 170, 290).TabStop(true);
    l->SetSorted(sorted);
    return l;
  };

  Label1 = rotulo(TabSheet1, "Label1", "Campos disponíveis", 6, 6);
  ListFieldWhere = lista(TabSheet1, "ListFieldWhere", 6, true);
  vcl::Bind(ListFieldWhere->OnDblClick, this, &TF_FiltroGlobal::ListFieldWhereDblClick);
  Label2 = rotulo(TabSheet1, "Label2", "Critério", 184, 6);
  MemoWhere =
      vcl::Make<vcl::TMemo>(this, TabSheet1, "MemoWhere").Bounds(184, 22, 362, 120).TabStop(true);
  MemoWhere->SetWordWrap(true);
  SpeedButton1 = vcl::Make<vcl::TSpeedButton>(this, TabSheet1, "SpeedButton1")
                     .Caption("&Limpar")
                     .Bounds(184, 146, 80, 22);
  vcl::Bind(SpeedButton1->OnClick, this, &TF_FiltroGlobal::SpeedButton1Click);
  SpeedButton2 = vcl::Make<vcl::TSpeedButton>(this, TabSheet1, "SpeedButton2")
                     .Caption("&Restaurar")
                     .Bounds(268, 146, 80, 22);
  vcl::Bind(SpeedButton2->OnClick, this, &TF_FiltroGlobal::SpeedButton2Click);

  GroupBox1 = vcl::Make<vcl::TGroupBox>(this, TabSheet1, "GroupBox1")
                  .Caption("Operadores")
                  .Bounds(184, 174, 362, 138);
  auto comparacao = [this](const char* titulo, const char* op) -> rtl::TNotifyEvent {
    return [this, titulo, op](rtl::TObject*) { Acrescenta(Expressao(titulo, op)); };
  };
  auto padrao = [this](int opcao) -> rtl::TNotifyEvent {
    return [this, opcao](rtl::TObject*) { Acrescenta(ExpressaoLike(opcao)); };
  };
  auto texto = [this](const char* t) -> rtl::TNotifyEvent {
    return [this, t](rtl::TObject*) { Acrescenta(t); };
  };
  SpeedButton3 = Operador("SpeedButton3", "=", "Igual", 8, 18, comparacao("Valor igual a", "="));
  SpeedButton6 =
      Operador("SpeedButton6", "<>", "Diferente", 66, 18, comparacao("Diferente de", "<>"));
  SpeedButton14 = Operador("SpeedButton14", "<", "Menor", 124, 18, comparacao("Menor que", "<"));
  SpeedButton16 = Operador("SpeedButton16", ">", "Maior", 182, 18, comparacao("Maior que", ">"));
  SpeedButton13 = Operador("SpeedButton13", "<=", "Menor ou Igual", 240, 18,
                           comparacao("Menor ou igual a", "<="));
  SpeedButton15 = Operador("SpeedButton15", ">=", "Maior ou Igual", 298, 18,
                           comparacao("Maior ou igual a", ">="));
  SpeedButton7 = Operador("SpeedButton7", "Iniciado por", "", 8, 48, padrao(1));
  SpeedButton11 = Operador("SpeedButton11", "Contendo", "", 124, 48, padrao(2));
  SpeedButton10 = Operador("SpeedButton10", "Finalizado por", "", 240, 48, padrao(3));
  SpeedButton12 = Operador("SpeedButton12", "Período", "", 8, 78,
                           vcl::Handler(this, &TF_FiltroGlobal::SpeedButton12Click));
  SpeedButton9 = Operador("SpeedButton9", "E", "", 124, 78, texto(" AND "));
  SpeedButton8 = Operador("SpeedButton8", "OU", "", 182, 78, texto(" OR "));
  SpeedButton4 = Operador("SpeedButton4", "(", "Abre Parênteses", 240, 78, texto(" ( "));
  SpeedButton5 = Operador("SpeedButton5", ")", "Fecha Parênteses", 298, 78, texto(" ) "));

  Label3 = rotulo(TabSheet2, "Label3", "Campos disponíveis", 6, 6);
  ListFieldOrder = lista(TabSheet2, "ListFieldOrder", 6, true);
  vcl::Bind(ListFieldOrder->OnDblClick, this, &TF_FiltroGlobal::ListFieldOrderDblClick);
  Label4 = rotulo(TabSheet2, "Label4", "Classificar por", 300, 6);
  ListFieldOrderSelect = lista(TabSheet2, "ListFieldOrderSelect", 300, false);
  vcl::Bind(ListFieldOrderSelect->OnDblClick, this, &TF_FiltroGlobal::ListFieldOrderSelectDblClick);
  ckDesc = vcl::Make<vcl::TCheckBox>(this, TabSheet2, "ckDesc")
               .Caption("Decrescente")
               .Bounds(184, 22, 110, 17)
               .TabStop(true);
  B_adiciona = vcl::Make<vcl::TSpeedButton>(this, TabSheet2, "B_adiciona")
                   .Caption("&Adiciona >>")
                   .Bounds(184, 48, 110, 24);
  vcl::Bind(B_adiciona->OnClick, this, &TF_FiltroGlobal::B_adicionaClick);
  B_Remove = vcl::Make<vcl::TSpeedButton>(this, TabSheet2, "B_Remove")
                 .Caption("<< &Remove")
                 .Bounds(184, 78, 110, 24);
  vcl::Bind(B_Remove->OnClick, this, &TF_FiltroGlobal::B_RemoveClick);
}

vcl::TSpeedButton* TF_FiltroGlobal::Operador(const char* name, const char* caption,
                                             const char* hint, int left, int top,
                                             rtl::TNotifyEvent click) {
  const int width = std::string(caption).size() > 2 ? 110 : 52;
  auto b = vcl::Make<vcl::TSpeedButton>(this, GroupBox1, name)
               .Caption(caption)
               .Bounds(left, top, width, 24);
  if (*hint) b.Hint(hint);
  b->OnClick = std::move(click);
  return b;
}

std::string TF_FiltroGlobal::Filtro(bde::TQuery* MainTable, bool Oculto) {
  MTable = MainTable;
  ParametersValues.clear();
  for (int i = 0; i < MTable->ParamCount(); ++i) {
    const bde::TParam* p = MTable->Params()[i];
    ParametersValues.push_back({p->Name(), p->Value(), p->DataType()});
  }
  ParametersCount = static_cast<int>(ParametersValues.size());

  const std::vector<std::string> campos = Campos();
  ListFieldWhere->Items().Clear();
  for (const std::string& c : campos) ListFieldWhere->Items().Add(c);
  const std::vector<std::string> escolhidos = Itens(ListFieldOrderSelect->Items());
  ListFieldOrder->Items().Clear();
  for (const std::string& c : campos)
    if (!Contem(escolhidos, c) && !Contem(escolhidos, c + kDesc)) ListFieldOrder->Items().Add(c);

  StrWhere = MemoWhere->Text();
  valoresIniciais_ = ValoresCriterio;
  confirmado_ = false;
  ResultCommand.clear();
  if (Oculto) {
    oculto_ = true;
    B_OKClick(this);  // a statement that fails its test ends here, silently
    confirmado_ = true;
    return ResultCommand;
  }
  oculto_ = false;
  if (ShowModal() == vcl::mrOk && confirmado_) return ResultCommand;
  confirmado_ = false;
  return MTable->Text();
}

std::vector<std::string> TF_FiltroGlobal::Campos() const {
  std::vector<std::string> out;
  if (!MTable) return out;
  // A password is no field to filter or order by: it stays out of both lists.
  for (int i = 0; i < MTable->FieldCount(); ++i)
    if (!MTable->Fields(i)->Secret()) out.push_back(MTable->Fields(i)->FieldName());
  return out;
}

std::string TF_FiltroGlobal::CampoEscolhido() const {
  const int i = ListFieldWhere->ItemIndex();
  return i >= 0 && i < ListFieldWhere->Items().Count() ? ListFieldWhere->Items().Strings(i) : "";
}

void TF_FiltroGlobal::Acrescenta(const std::string& texto) {
  if (!texto.empty()) MemoWhere->SetText(MemoWhere->Text() + texto);
}

std::string TF_FiltroGlobal::GuardaValor(const std::string& campo, const std::string& texto,
                                         bool comoTexto) {
  TValorFiltro v{"", rtl::Variant(texto), bde::ftString};
  bde::TField* f = MTable ? MTable->FindField(campo) : nullptr;
  if (!comoTexto && f && f->InheritsFrom("TDateTimeField")) {
    rtl::TDateTime d{};
    if (!rtl::TryStrToDate(texto, d)) {
      vcl::MessageDlg("Data Inválida!\n\rEstilo válido : DD/MM/AAAA", vcl::mtError, vcl::mbOK);
      rtl::Abort();
    }
    v.Valor = rtl::Variant::FromDateTime(d);
    v.Tipo = bde::ftDateTime;
  }
  // The names the list's own statement uses; those of an earlier filter may come again.
  std::vector<std::string> nomesDaLista;
  for (const TPedacoSql& p : DivideSql(SQL_MAINTABLE))
    if (p.Tipo == TPecaSql::Marcador) nomesDaLista.push_back(p.Texto.substr(1));
  v.Nome = ProximoMarcador(MemoWhere->Text(), ValoresCriterio, nomesDaLista);
  ValoresCriterio.push_back(v);
  return v.Nome;
}

std::string TF_FiltroGlobal::Expressao(const std::string& titulo, const std::string& operador) {
  const std::string valor = vcl::InputBox(titulo, "", "");
  const std::string campo = CampoEscolhido();
  if (campo.empty()) {
    vcl::MessageDlg("Selecione um campo disponível!", vcl::mtError, vcl::mbOK);
    return "";
  }
  if (valor.empty()) return "";
  const std::string marcador = GuardaValor(campo, valor, false);
  return " " + NomeEntreAspas(campo) + " " + rtl::Trim(operador) + " :" + marcador;
}

std::string TF_FiltroGlobal::ExpressaoLike(int opcao) {
  const std::string campo = CampoEscolhido();
  if (campo.empty()) throw rtl::Exception("Nenhum campo foi selecionado !");
  const char* titulo = opcao == 1 ? "Iniciado por" : opcao == 2 ? "Contendo" : "Finalizado por";
  const std::string valor = vcl::InputBox(titulo, "", "");
  if (valor.empty()) return "";
  // The wildcards a user types keep their meaning; the pattern is a text whatever the field.
  const std::string w = rtl::Trim(valor);
  const std::string padrao = opcao == 1 ? w + "%" : opcao == 2 ? "%" + w + "%" : "%" + w;
  return " " + NomeEntreAspas(campo) + " like :" + GuardaValor(campo, padrao, true);
}

void TF_FiltroGlobal::SpeedButton12Click(rtl::TObject*) {
  const std::string campo = CampoEscolhido();
  if (campo.empty()) {
    vcl::MessageDlg("Selecione um campo disponível!", vcl::mtError, vcl::mbOK);
    return;
  }
  // Both values are converted before either is kept, so a bad second date keeps nothing.
  const std::vector<TValorFiltro> antes = ValoresCriterio;
  try {
    const std::string inicio = GuardaValor(campo, vcl::InputBox("Valor Inicial", "", ""), false);
    const std::string fim = GuardaValor(campo, vcl::InputBox("Valor Final", "", ""), false);
    Acrescenta(" " + NomeEntreAspas(campo) + " BETWEEN :" + inicio + " AND :" + fim);
  } catch (...) {
    ValoresCriterio = antes;
    throw;
  }
}

void TF_FiltroGlobal::B_OKClick(rtl::TObject*) {
  const std::string criterio = MemoWhere->Text();
  const std::vector<std::string> campos = Campos();
  std::vector<std::string> marcadores;
  try {
    marcadores = VerificaCriterio(criterio, campos);
  } catch (const ECriterioInvalido& e) {
    ErroNoFiltro(e.Message());
  }
  // Values follow the text: only those whose placeholder stands in it are kept and bound.
  std::vector<TValorFiltro> valores;
  for (const std::string& m : marcadores) {
    const auto v = std::find_if(ValoresCriterio.begin(), ValoresCriterio.end(),
                                [&](const TValorFiltro& x) { return rtl::SameText(x.Nome, m); });
    if (v == ValoresCriterio.end()) ErroNoFiltro("Marcador sem valor: :" + m);
    valores.push_back(*v);
  }
  const TComandosFiltro cmd =
      MontaComandos(SQL_MAINTABLE, criterio, CONDICAO_EXTRA,
                    TextoDaOrdenacao(Itens(ListFieldOrderSelect->Items()), campos));
  auto testa = [&](const std::string& comando) {
    Query1->Close();
    Query1->SQL().SetText(comando);
    // The list's own parameters where the statement still has them; a criterion placeholder
    // takes its own value, after them.
    for (const TValorFiltro& p : ParametersValues)
      if (bde::TParam* q = Query1->Params().FindParam(p.Nome); q && !Contem(marcadores, p.Nome)) {
        q->SetValue(p.Valor);
        q->SetDataType(p.Tipo);
      }
    for (const TValorFiltro& v : valores) {
      bde::TParam* q = Query1->Params().ParamByName(v.Nome);
      q->SetValue(v.Valor);
      q->SetDataType(v.Tipo);
    }
    Query1->Open();
    Query1->Close();
  };
  try {
    testa(cmd.Teste);
    if (!cmd.Sonda.empty()) testa(cmd.Sonda);
  } catch (const rtl::EAbort&) {
    throw;
  } catch (const std::exception& e) {
    ErroNoFiltro(e.what());
  }
  ValoresCriterio = valores;
  ResultCommand = cmd.Resultado;
  confirmado_ = true;
  if (!oculto_) SetModalResult(vcl::mrOk);
}

void TF_FiltroGlobal::B_CancelaClick(rtl::TObject*) {
  SetModalResult(vcl::mrCancel);
}

void TF_FiltroGlobal::B_adicionaClick(rtl::TObject*) {
  const int i = ListFieldOrder->ItemIndex();
  if (i < 0 || i >= ListFieldOrder->Items().Count()) return;
  const std::string campo = ListFieldOrder->Items().Strings(i);
  ListFieldOrderSelect->Items().Add(ckDesc->Checked() ? campo + kDesc : campo);
  ListFieldOrder->Items().Delete(i);
}

void TF_FiltroGlobal::B_RemoveClick(rtl::TObject*) {
  const int i = ListFieldOrderSelect->ItemIndex();
  if (i < 0 || i >= ListFieldOrderSelect->Items().Count()) return;
  std::string campo = ListFieldOrderSelect->Items().Strings(i);
  if (campo.size() >= 5 && campo.substr(campo.size() - 5) == kDesc) campo.resize(campo.size() - 5);
  ListFieldOrder->Items().Add(campo);
  ListFieldOrderSelect->Items().Delete(i);
}

void TF_FiltroGlobal::ListFieldOrderDblClick(rtl::TObject*) {
  B_adiciona->Click();
}

void TF_FiltroGlobal::ListFieldOrderSelectDblClick(rtl::TObject*) {
  B_Remove->Click();
}

void TF_FiltroGlobal::ListFieldWhereDblClick(rtl::TObject*) {}

void TF_FiltroGlobal::SpeedButton1Click(rtl::TObject*) {
  MemoWhere->SetText("");
  ValoresCriterio.clear();
}

void TF_FiltroGlobal::SpeedButton2Click(rtl::TObject*) {
  MemoWhere->SetText(StrWhere);
  ValoresCriterio = valoresIniciais_;
}

}  // namespace frame
