#include "U_EmpresaDetalheBeneficioFiscal.h"

#include <algorithm>
#include <exception>

#include "U_Datamodule_Library.h"
#include "U_EmpresaDetalhe.h"
#include "U_Library.h"
#include "U_RotinasGerais.h"
#include "db/Database.h"
#include "rest/Json.h"
#include "rtl/DateUtils.h"
#include "rtl/SysUtils.h"
#include "rtl/Utf8.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"
#include "vcl/Buttons.h"
#include "vcl/Dialogs.h"

namespace company {

namespace {

constexpr const char* kUsuario = "BrivantoDesktopApplication";
constexpr const char* kCaminho = "/datasnap/rest/TBrivantoFiscal/BeneficioICMS/";
constexpr std::size_t kTextoNaCaixa = 2000;  // a reply shown in a box is cut here
constexpr vcl::TColor kAmareloClaro = 13303807;

// A reference row is in force today, and has expired, by these two conditions (w is the row).
constexpr const char* kVigente =
    "(w.INICIO_VIGENCIA IS NULL OR TRUNC(w.INICIO_VIGENCIA) <= TRUNC(SYSDATE))"
    " AND (w.FIM_VIGENCIA IS NULL OR TRUNC(w.FIM_VIGENCIA) >= TRUNC(SYSDATE))";
constexpr const char* kExpirado = "(w.FIM_VIGENCIA IS NOT NULL AND w.FIM_VIGENCIA <= SYSDATE)";

constexpr const char* kDescricaoOperacaoW =
    "CASE NVL(w.OPERACAO, 'A') WHEN 'I' THEN 'Interna' WHEN 'F' THEN 'Interestadual'"
    " ELSE 'Ambas' END";

// The suggested columns as every row of the list starts them.
const std::string kSugeridoInicial =
    "'" + std::string(30, ' ') + "' CODIGO_BENEFICIO_SUGERIDO, ' ' OPERACAO_BENEFICIO_SUGERIDO, '" +
    std::string(20, ' ') + "' DESC_OPERACAO_BENEF_SUGERIDO, 0 APLICAR";

void Aviso(const std::string& texto) {
  vcl::MessageDlg(texto, vcl::mtWarning, vcl::mbOK);
}

std::string Cortado(const std::string& texto) {
  if (texto.size() <= kTextoNaCaixa) return texto;
  std::size_t n = kTextoNaCaixa;
  while (n > 0 && (static_cast<unsigned char>(texto[n]) & 0xC0) == 0x80) --n;  // whole chars
  return texto.substr(0, n);
}

// A text literal of the statement: the value quoted, an embedded quote doubled.
std::string Literal(const std::string& valor) {
  return "'" + frame::SubstituiTexto(valor, "'", "''") + "'";
}

// Every character outside ASCII (and every byte that is not UTF-8) as "?".
std::string ParaAscii(const std::string& texto) {
  std::string out;
  out.reserve(texto.size());
  for (std::size_t i = 0; i < texto.size();) {
    const char32_t c = rtl::utf8::Next(texto, i);
    out += c < 0x80 ? static_cast<char>(c) : '?';
  }
  return out;
}

bool EmBranco(const std::string& s) {
  return rtl::Trim(s).empty();
}

// A text member of a benefit object as stored: a string's characters, a number as written,
// true or false. A null, an object or an array is refused like a missing member.
std::string Texto(const rest::TJSONValue& objeto, const char* nome) {
  if (objeto.Count(nome) != 1)
    throw rtl::Exception(std::string("O membro \"") + nome +
                         (objeto.Count(nome) ? "\" se repete no objeto." : "\" falta no objeto."));
  const rest::TJSONValue& v = *objeto.Find(nome);
  if (v.IsNull() || v.IsArray() || v.IsObject())
    throw rtl::Exception(std::string("O membro \"") + nome + "\" não tem um texto.");
  return v.Value();
}

// A date member: its text, or "null" for a JSON null.
rtl::TDateTime Data(const rest::TJSONValue& objeto, const char* nome) {
  if (objeto.Count(nome) != 1)
    throw rtl::Exception(std::string("O membro \"") + nome +
                         (objeto.Count(nome) ? "\" se repete no objeto." : "\" falta no objeto."));
  const rest::TJSONValue& v = *objeto.Find(nome);
  if (v.IsArray() || v.IsObject())
    throw rtl::Exception(std::string("O membro \"") + nome + "\" não tem uma data.");
  return TF_EmpresaDetalheBeneficioFiscal::textoParaDataHora(v.Value());
}

}  // namespace

std::string DescricaoOperacao(const std::string& operacao) {
  if (operacao == "I") return "Interna";
  if (operacao == "F") return "Interestadual";
  return "Ambas";
}

// Commands off and closing refused for the length of a walk or an apply.
class TF_EmpresaDetalheBeneficioFiscal::Ocupado {
 public:
  explicit Ocupado(TF_EmpresaDetalheBeneficioFiscal& f) : f_(f) {
    f_.ocupado_ = true;
    for (vcl::TSpeedButton* b : Botoes()) {
      estavam_.push_back(b->Enabled());
      b->SetEnabled(false);
    }
  }
  ~Ocupado() {
    const auto botoes = Botoes();
    for (std::size_t i = 0; i < botoes.size(); ++i) botoes[i]->SetEnabled(estavam_[i]);
    f_.ocupado_ = false;
  }
  Ocupado(const Ocupado&) = delete;
  Ocupado& operator=(const Ocupado&) = delete;

 private:
  std::vector<vcl::TSpeedButton*> Botoes() const {
    return {f_.SpeedButton1, f_.btnAtualizar, f_.b_SelecionarTodosEtqOV, f_.b_DesmarcarTodosEtqOv,
            f_.b_InverterSelecaoEtqOV};
  }
  TF_EmpresaDetalheBeneficioFiscal& f_;
  std::vector<bool> estavam_;
};

TF_EmpresaDetalheBeneficioFiscal::TF_EmpresaDetalheBeneficioFiscal(rtl::TComponent* AOwner)
    : frame::TFilter5(AOwner) {
  SetName("F_EmpresaDetalheBeneficioFiscal");
  SetCaption("Códigos Benefício Fiscal Divergentes");
  SetClientWidth(980);
  SetClientHeight(520);
  SetPosition(vcl::poScreenCenter);

  q_Empresa = vcl::Make<bde::TQuery>(this, "q_Empresa");
  q_Empresa->SetDatabaseName(frame::kDataBase);
  for (const char* l : {"select e.codigo_empresa ||' '|| e.razao_social descricao_empresa,",
                        "       upper(e.uf) uf, e.codigo_empresa", "  from VORNA_FIS.EMPRESA e",
                        " where e.codigo_empresa = :codigo_empresa"})
    q_Empresa->SQL().Add(l);
  ds_Empresa = vcl::Make<bde::TDataSource>(this, "ds_Empresa");
  ds_Empresa->SetDataSet(q_Empresa);

  Q_BeneficioFiscal_WS = vcl::Make<bde::TQuery>(this, "Q_BeneficioFiscal_WS");
  Q_BeneficioFiscal_WS->SetDatabaseName(frame::kDataBase);
  Q_BeneficioFiscal_WS->SQL().Add("select * from VORNA_FIS.BENEFICIO_ICMS_WS");
  Q_BeneficioFiscal_WS->SetCachedUpdates(true);
  usq_BeneficioFiscal_WS = vcl::Make<bde::TUpdateSQL>(this, "usq_BeneficioFiscal_WS");
  for (const char* l :
       {"insert into VORNA_FIS.BENEFICIO_ICMS_WS",
        "  (codigo_beneficio, uf, cst, operacao, inicio_vigencia, fim_vigencia,",
        "   data_ultima_atualizacao)", "values",
        "  (:codigo_beneficio, :uf, :cst, :operacao, :inicio_vigencia, :fim_vigencia,",
        "   :data_ultima_atualizacao)"})
    usq_BeneficioFiscal_WS->InsertSQL().Add(l);
  Q_BeneficioFiscal_WS->SetUpdateObject(usq_BeneficioFiscal_WS);

  Q_BeneficioFiscal_Divergente = vcl::Make<bde::TQuery>(this, "Q_BeneficioFiscal_Divergente");
  Q_BeneficioFiscal_Divergente->SetDatabaseName(frame::kDataBase);
  const std::string sugerido = kSugeridoInicial;
  for (const std::string& l : std::initializer_list<std::string>{
           "SELECT d.*, CASE WHEN NVL(d.EXPIRADO, 0) = 0 THEN 'Não' ELSE 'Sim' END DESC_EXPIRADO",
           "  FROM (",
           // Updates first: their columns give the list its kinds (the dates among them).
           "SELECT eb.CODIGO_SITUACAO_TRIBUTARIA CST, st.DESCRICAO DESC_CST,",
           "       eb.CODIGO_BENEFICIO CODIGO_BENEFICIO_ATUAL, w.OPERACAO "
           "OPERACAO_BENEFICIO_ATUAL,",
           std::string("       ") + kDescricaoOperacaoW + " DESC_OPERACAO_BENEFICIO_ATUAL,",
           "       w.INICIO_VIGENCIA, w.FIM_VIGENCIA, 1 EXPIRADO, 'Atualizar' OPERACAO,",
           "       " + sugerido, "  FROM VORNA_FIS.EMPRESA_BENEFICIO_ICMS eb",
           "  JOIN VORNA_FIS.BENEFICIO_ICMS_WS w",
           "    ON w.CST = eb.CODIGO_SITUACAO_TRIBUTARIA AND w.CODIGO_BENEFICIO = "
           "eb.CODIGO_BENEFICIO",
           "  JOIN VORNA_FIS.SITUACAO_TRIBUTARIA st",
           "    ON st.CODIGO_SITUACAO_TRIBUTARIA = eb.CODIGO_SITUACAO_TRIBUTARIA",
           " WHERE eb.CODIGO_EMPRESA = :CODIGO_EMPRESA AND w.UF = :UF",
           std::string("   AND ") + kExpirado, "UNION",
           "SELECT st.CODIGO_SITUACAO_TRIBUTARIA CST, st.DESCRICAO DESC_CST,",
           "       NULL CODIGO_BENEFICIO_ATUAL, NULL OPERACAO_BENEFICIO_ATUAL,",
           "       NULL DESC_OPERACAO_BENEFICIO_ATUAL, NULL INICIO_VIGENCIA, NULL FIM_VIGENCIA,",
           "       0 EXPIRADO, 'Incluir' OPERACAO,", "       " + sugerido,
           "  FROM VORNA_FIS.SITUACAO_TRIBUTARIA st",
           " WHERE EXISTS (SELECT 1 FROM VORNA_FIS.BENEFICIO_ICMS_WS w",
           "                WHERE w.CST = st.CODIGO_SITUACAO_TRIBUTARIA AND w.UF = :UF",
           std::string("                  AND ") + kVigente + ")",
           "   AND NOT EXISTS (SELECT 1 FROM VORNA_FIS.EMPRESA_BENEFICIO_ICMS eb",
           "                    WHERE eb.CODIGO_EMPRESA = :CODIGO_EMPRESA",
           "                      AND eb.CODIGO_SITUACAO_TRIBUTARIA = "
           "st.CODIGO_SITUACAO_TRIBUTARIA)",
           ") d", " ORDER BY d.CST"})
    Q_BeneficioFiscal_Divergente->SQL().Add(l);
  Q_BeneficioFiscal_Divergente->SetCachedUpdates(true);
  // No statements: the list's edits stay in the list.
  upd_BeneficioFiscal_Divergente =
      vcl::Make<bde::TUpdateSQL>(this, "upd_BeneficioFiscal_Divergente");
  Q_BeneficioFiscal_Divergente->SetUpdateObject(upd_BeneficioFiscal_Divergente);
  vcl::Bind(Q_BeneficioFiscal_Divergente->BeforePost, this,
            &TF_EmpresaDetalheBeneficioFiscal::Q_BeneficioFiscal_DivergenteBeforePost);
  ds_BeneficioFiscal_Divergente =
      vcl::Make<bde::TDataSource>(this, "ds_BeneficioFiscal_Divergente");
  ds_BeneficioFiscal_Divergente->SetDataSet(Q_BeneficioFiscal_Divergente);

  HTTPBasicAuthenticator = vcl::Make<rest::THTTPBasicAuthenticator>(this, "HTTPBasicAuthenticator");
  RESTClient = vcl::Make<rest::TRESTClient>(this, "RESTClient");
  RESTResponse = vcl::Make<rest::TRESTResponse>(this, "RESTResponse");
  RESTRequest = vcl::Make<rest::TRESTRequest>(this, "RESTRequest");
  RESTRequest->SetClient(RESTClient);
  RESTRequest->SetResponse(RESTResponse);

  // The shell's OK is not offered; its Cancel is "&Sair".
  SpeedButton2->SetCaption("");
  SpeedButton2->Glyph().Clear();
  SpeedButton2->SetWidth(8);
  SpeedButton2->SetEnabled(false);
  SpeedButton1->SetCaption("&Sair");
  SpeedButton1->SetRole(vcl::TButtonRole::Close);
  SpeedButton1->OnClick = vcl::Handler(this, &TF_EmpresaDetalheBeneficioFiscal::SpeedButton1Click);
  btnAtualizar = frame::CreateToolBarButton(
      ToolBar1, "btnAtualizar", vcl::TButtonRole::Apply, "&Aplicar Correção",
      "Substituir Código Benefício incorreto pelo Código Benefício Sugerido",
      vcl::Handler(this, &TF_EmpresaDetalheBeneficioFiscal::btnAtualizarClick));
  btnAtualizar->Font().SetStyle(vcl::fsBold);
  btnAtualizar->Font().SetColor(vcl::clNavy);
  btnAtualizar->SetWidth(120);

  vcl::BuildControls(
      *this, {
                 {pnlDadosEmpresa, "pnlDadosEmpresa", "", vcl::Aligned(vcl::alTop, 30)},
                 {lblEmpresa, "lblEmpresa", "pnlDadosEmpresa", {8, 8, 60, 16}, "Empresa"},
                 {lblDescricaoEmpresa, "lblDescricaoEmpresa", "pnlDadosEmpresa", {70, 8, 500, 16}},
                 {lblUF, "lblUF", "pnlDadosEmpresa", {600, 8, 24, 16}, "UF"},
                 {lblUFEmpresa, "lblUFEmpresa", "pnlDadosEmpresa", {630, 8, 40, 16}},
                 {pnlRodape, "pnlRodape", "", vcl::Aligned(vcl::alBottom, 34)},
                 {ProgressBar1, "ProgressBar1", "pnlRodape", {8, 8, 600, 18}},
                 {pnlAguarde, "pnlAguarde", "pnlRodape", {620, 4, 120, 26}, "Aguarde!! "},
             });
  for (vcl::TLabel* l : {lblEmpresa, lblDescricaoEmpresa, lblUF, lblUFEmpresa}) {
    l->Font().SetStyle(vcl::fsBold);
    l->Font().SetColor(vcl::clNavy);
  }
  pnlAguarde->Font().SetStyle(vcl::fsBold);
  pnlAguarde->Font().SetColor(vcl::clMaroon);
  pnlAguarde->SetVisible(false);
  int left = 760;
  using R = vcl::TButtonRole;
  for (auto [botao, nome, papel, dica, handler] :
       {std::tuple{&b_SelecionarTodosEtqOV, "b_SelecionarTodosEtqOV", R::CheckAll, "Marcar todas",
                   &TF_EmpresaDetalheBeneficioFiscal::b_SelecionarTodosEtqOVClick},
        std::tuple{&b_DesmarcarTodosEtqOv, "b_DesmarcarTodosEtqOv", R::UncheckAll,
                   "Desmarcar todas",
                   &TF_EmpresaDetalheBeneficioFiscal::b_DesmarcarTodosEtqOvClick},
        std::tuple{&b_InverterSelecaoEtqOV, "b_InverterSelecaoEtqOV", R::Invert, "Inverter",
                   &TF_EmpresaDetalheBeneficioFiscal::b_InverterSelecaoEtqOVClick}}) {
    *botao = vcl::Make<vcl::TSpeedButton>(this, pnlRodape, nome)
                 .Bounds(left, 4, 26, 26)
                 .Hint(dica)
                 .Set(&vcl::TSpeedButton::SetRole, papel);
    (*botao)->OnClick = vcl::Handler(this, handler);
    left += 30;
  }

  grdBeneficioFiscalDivergente =
      vcl::Make<vcl::TcxGrid>(this, this, "grdBeneficioFiscalDivergente").Align(vcl::alClient);
  auto* view = grdBeneficioFiscalDivergenteDBTb =
      vcl::Make<vcl::TcxGridDBBandedTableView>(this, "grdBeneficioFiscalDivergenteDBTb");
  view->SetDataSource(ds_BeneficioFiscal_Divergente);
  view->OptionsView.ColumnAutoWidth = true;
  view->OptionsView.GroupByBox = false;
  view->OptionsData.Inserting = false;
  view->OptionsData.Deleting = false;
  view->AddBand("");
  view->AddBand("Código Benefício Atual");
  view->AddBand("Código Benefício Sugerido");
  struct Coluna {
    int banda;
    const char* titulo;
    const char* campo;
    bool edita;
  };
  const Coluna colunas[] = {
      {0, "CST", "CST", false},
      {0, "Descrição", "DESC_CST", false},
      {1, "Código", "CODIGO_BENEFICIO_ATUAL", false},
      {1, "Data Fim Vigência", "FIM_VIGENCIA", false},
      {1, "Expirado", "DESC_EXPIRADO", false},
      {1, "Operação", "DESC_OPERACAO_BENEFICIO_ATUAL", false},
      {2, "Código", "CODIGO_BENEFICIO_SUGERIDO", true},
      {2, "Operação", "DESC_OPERACAO_BENEF_SUGERIDO", false},
      {2, " Aplicar ", "APLICAR", true},
  };
  for (const Coluna& c : colunas) {
    vcl::TcxGridDBColumn* col = view->CreateColumn();
    col->BandIndex = c.banda;
    col->SetCaption(c.titulo);
    col->SetFieldName(c.campo);
    col->SetEditing(c.edita);
  }
  auto& botao = view->GetColumnByFieldName("CODIGO_BENEFICIO_SUGERIDO")
                    ->SetProperties<vcl::TcxButtonEditProperties>();
  botao.OnButtonClick =
      vcl::Handler(this, &TF_EmpresaDetalheBeneficioFiscal::CodigoSugeridoButtonClick);
  auto& marca = view->GetColumnByFieldName("APLICAR")->SetProperties<vcl::TcxCheckBoxProperties>();
  marca.ValueChecked = "1";
  marca.ValueUnchecked = "0";
  view->OnCustomDrawCell = vcl::Handler(
      this, &TF_EmpresaDetalheBeneficioFiscal::grdBeneficioFiscalDivergenteDBTbCustomDrawCell);
  grdBeneficioFiscalDivergente->AddLevel()->SetGridView(view);

  vcl::Bind(OnActivate, this, &TF_EmpresaDetalheBeneficioFiscal::FormActivate);
  vcl::Bind(OnCloseQuery, this, &TF_EmpresaDetalheBeneficioFiscal::FormCloseQuery);
}

std::string TF_EmpresaDetalheBeneficioFiscal::uf() const {
  return q_Empresa->Active() ? q_Empresa->FieldByName("UF")->AsString() : std::string();
}

// Load.

void TF_EmpresaDetalheBeneficioFiscal::FormActivate(rtl::TObject*) {
  if (carregado_) return;  // once per showing
  carregado_ = true;
  // A failure ends the load where it happened: its message shows, the wizard stays open with
  // the list as far as it got.
  try {
    vcl::Application().ProcessMessages();
    carregaBeneficios();
    vcl::Application().ProcessMessages();
    abreDivergentes();
  } catch (const std::exception& e) {
    vcl::Application().HandleException(this, e);
  }
}

void TF_EmpresaDetalheBeneficioFiscal::carregaBeneficios() {
  if (codigo_empresa == 0) codigo_empresa = frame::EmpresaAtual().ToDouble();
  q_Empresa->Close();
  q_Empresa->ParamByName("codigo_empresa")->SetAsFloat(codigo_empresa);
  q_Empresa->Open();
  lblDescricaoEmpresa->SetCaption(q_Empresa->FieldByName("DESCRICAO_EMPRESA")->AsString());
  lblUFEmpresa->SetCaption(uf());
  limpaBeneficios();
  Q_BeneficioFiscal_WS->Close();
  Q_BeneficioFiscal_WS->Open();
  std::string retorno, status;
  buscaBeneficios(retorno, status);
  if (status == "OK") importaBeneficiosJson(retorno);
  abreDivergentes();
}

void TF_EmpresaDetalheBeneficioFiscal::abreDivergentes() {
  Q_BeneficioFiscal_Divergente->Close();
  Q_BeneficioFiscal_Divergente->ParamByName("CODIGO_EMPRESA")
      ->SetAsFloat(q_Empresa->FieldByName("CODIGO_EMPRESA")->AsFloat());
  Q_BeneficioFiscal_Divergente->ParamByName("UF")->SetAsString(uf());
  Q_BeneficioFiscal_Divergente->Open();
}

void TF_EmpresaDetalheBeneficioFiscal::limpaBeneficios() {
  frame::NovaQuery({"BEGIN DELETE FROM VORNA_FIS.BENEFICIO_ICMS_WS; COMMIT; END;"})->ExecSQL();
}

void TF_EmpresaDetalheBeneficioFiscal::buscaBeneficios(std::string& retorno, std::string& status) {
  retorno.clear();
  status = "OK";
  std::string base;
  {
    auto q = frame::NovaQuery({"SELECT url_base_webservice_fiscal FROM VORNA.CONFIG_VORNA"});
    q->Open();
    if (!q->IsEmpty()) base = q->Fields(0)->AsString();
  }
  auto recusa = [&](const std::string& texto) {
    status = texto;
    Aviso(texto);
  };
  if (base.empty()) return recusa("É necessário parametrizar a URL Base no Config.");
  rest::TURLParts partes;
  if (!rest::ParseURL(base, partes) || partes.userInfo || partes.query || partes.fragment)
    return recusa("A URL Base do webservice fiscal no Config não é válida.");
  const bool permiteHttp = frame::Setting("FISCAL_WS_ALLOW_HTTP").value_or("") == "1";
  if (partes.scheme != "https" && !permiteHttp && !rest::IsLoopbackHost(partes.host))
    return recusa("A URL Base do webservice fiscal precisa usar https.");
  std::optional<std::string> senha = frame::Setting("FISCAL_WS_PASSWORD");
  if (!senha) return recusa("A senha do webservice fiscal não está configurada.");
  const std::string estado = uf();
  if (estado.size() != 2 ||
      !std::all_of(estado.begin(), estado.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
    return recusa("A UF da empresa não é válida para consultar o webservice fiscal.");

  int segundos = 30;
  if (auto t = frame::Setting("FISCAL_WS_TIMEOUT")) {
    const int v = rtl::StrToIntDef(*t, 0);
    if (v > 0 && v <= 3600) segundos = v;
  }
  RESTClient->ResetToDefaults();
  RESTClient->SetBaseURL(base + kCaminho + estado);
  RESTClient->SetContentType("application/json");
  RESTClient->SetConnectTimeout(segundos * 1000);
  RESTClient->SetReadTimeout(segundos * 1000);
  RESTClient->SetAllowHttp(permiteHttp);
  RESTClient->SetCAFile(frame::Setting("FISCAL_WS_CA_FILE").value_or(""));
  // No proxy unless the installation names one: the environment's would see the password.
  RESTClient->SetProxy(frame::Setting("FISCAL_WS_PROXY").value_or(""));
  RESTRequest->ResetToDefaults();
  HTTPBasicAuthenticator->ResetToDefaults();
  HTTPBasicAuthenticator->SetUsername(kUsuario);
  HTTPBasicAuthenticator->SetPassword(std::move(*senha));
  RESTClient->SetAuthenticator(HTTPBasicAuthenticator);
  RESTRequest->SetMethod(rest::TRESTRequestMethod::rmGET);
  RESTRequest->AddBody("", "application/json");

  auto falha = [&](const std::string& texto) {
    retorno.clear();
    status.clear();
    Aviso(Cortado(texto));
  };
  try {
    RESTRequest->Execute();
  } catch (const rest::ERESTException& e) {
    HTTPBasicAuthenticator->ResetToDefaults();
    switch (e.Kind()) {
      case rest::TRESTErrorKind::TooLarge:
        return falha("A resposta do webservice fiscal excede 16 MB.");
      case rest::TRESTErrorKind::RedirectRefused:
        return falha("O webservice fiscal redirecionou para um endereço não permitido.");
      case rest::TRESTErrorKind::RedirectLoop:
        return falha("O webservice fiscal entrou em um laço de redirecionamentos.");
      case rest::TRESTErrorKind::SchemeRefused:
        return falha("A URL Base do webservice fiscal precisa usar https.");
      case rest::TRESTErrorKind::BadAddress:
        return falha("A URL Base do webservice fiscal no Config não é válida.");
      case rest::TRESTErrorKind::Unreachable:
        return falha("");  // no reply: the box shows the empty body
    }
  }
  HTTPBasicAuthenticator->ResetToDefaults();  // the password stays no longer than the request
  const int codigo = RESTResponse->StatusCode();
  if (codigo >= 500 || codigo == 403) {
    const std::string corpo = RESTResponse->Content();
    return falha(codigo == 403 && EmBranco(corpo) ? "403 : Permissão negada" : corpo);
  }
  retorno = RESTResponse->Content();
}

rtl::TDateTime TF_EmpresaDetalheBeneficioFiscal::textoParaDataHora(const std::string& texto) {
  if (texto == "null") return 0;
  auto parte = [&texto](std::size_t de, std::size_t n) {
    const std::string p = de < texto.size() ? texto.substr(de, n) : std::string();
    if (p.size() != n ||
        !std::all_of(p.begin(), p.end(), [](char c) { return c >= '0' && c <= '9'; }))
      throw rtl::EConvertError("'" + p + "' is not a valid integer value");
    return std::stoi(p);
  };
  const int ano = parte(0, 4), mes = parte(5, 2), dia = parte(8, 2), hora = parte(11, 2),
            minuto = parte(14, 2), segundo = parte(17, 2);
  rtl::TDateTime d = 0, t = 0;
  if (!rtl::TryEncodeDate(ano, mes, dia, d) || !rtl::TryEncodeTime(hora, minuto, segundo, 0, t))
    throw rtl::EConvertError("'" + texto + "' is not a valid date and time");
  return d + t;
}

void TF_EmpresaDetalheBeneficioFiscal::importaBeneficiosJson(const std::string& retorno) {
  bde::TDatabase* db = bde::TDatabase::FindDatabase(frame::kDataBase);
  if (!db) throw rtl::EDatabaseError("Database \"Data_Base\" not found");
  if (!db->InTransaction()) db->StartTransaction();
  // All of the reply or nothing of it: the table stays as limpaBeneficios left it.
  auto desfaz = [&] {
    try {
      if (db->InTransaction()) db->Rollback();
      Q_BeneficioFiscal_WS->Close();
      Q_BeneficioFiscal_WS->Open();
    } catch (const std::exception&) {
      // The failure being reported is the one that counts.
    }
  };
  try {
    const rest::TJSONValue json = rest::ParseJSON(ParaAscii(retorno));
    if (!json.IsObject() || json.Count("result") != 1 || !json.Find("result")->IsArray())
      throw rtl::Exception("A resposta não é um objeto com a lista \"result\".");
    bde::TQuery& ws = *Q_BeneficioFiscal_WS;
    bde::TField* fCodigo = ws.FieldByName("CODIGO_BENEFICIO");
    bde::TField* fUf = ws.FieldByName("UF");
    bde::TField* fCst = ws.FieldByName("CST");
    bde::TField* fOperacao = ws.FieldByName("OPERACAO");
    bde::TField* fInicio = ws.FieldByName("INICIO_VIGENCIA");
    bde::TField* fFim = ws.FieldByName("FIM_VIGENCIA");
    bde::TField* fAtualizacao = ws.FieldByName("DATA_ULTIMA_ATUALIZACAO");
    bool parou = false;
    for (const rest::TJSONValue& lista : json.Find("result")->Items()) {
      if (!lista.IsArray()) {
        parou = true;
        break;
      }
      for (const rest::TJSONValue& objeto : lista.Items()) {
        if (!objeto.IsObject()) throw rtl::Exception("Um item da lista não é um objeto.");
        const rtl::TDateTime atualizacao = Data(objeto, "data_ultima_atualizacao");
        const std::string codigo = Texto(objeto, "codigo_beneficio"), estado = Texto(objeto, "uf"),
                          cst = Texto(objeto, "cst"), operacao = Texto(objeto, "operacao");
        const rtl::TDateTime inicio = Data(objeto, "inicio_vigencia");
        const rtl::TDateTime fim = Data(objeto, "fim_vigencia");
        ws.Append();
        fCodigo->SetAsString(codigo);
        fUf->SetAsString(estado);
        fCst->SetAsString(cst);
        fOperacao->SetAsString(operacao);
        fInicio->SetAsDateTime(inicio);
        if (fim > 0)
          fFim->SetAsDateTime(fim);
        else
          fFim->Clear();
        fAtualizacao->SetAsDateTime(atualizacao);
        ws.Post();
        ws.ApplyUpdates();
        ws.CommitUpdates();
      }
    }
    if (parou) {
      db->Commit();
      vcl::MessageDlg(
          "Não encontramos Código de Benfício Fiscal divergente para a UF " + uf() + "!",
          vcl::mtInformation, vcl::mbOK);
      return;
    }
    db->Commit();
  } catch (const std::exception&) {
    desfaz();
    Aviso("Erro ao ler o arquivo json.");
    throw;
  }
}

// Suggestions.

void TF_EmpresaDetalheBeneficioFiscal::CodigoSugeridoButtonClick(rtl::TObject*, int) {
  pesquisaCodigoSugerido();
}

void TF_EmpresaDetalheBeneficioFiscal::pesquisaCodigoSugerido() {
  bde::TQuery& lista = *Q_BeneficioFiscal_Divergente;
  if (ocupado_ || !lista.Active() || lista.IsEmpty()) return;
  const std::string cst = lista.FieldByName("CST")->AsString();
  const std::string sql =
      std::string("SELECT w.CODIGO_BENEFICIO AS \"Código Benefício\",\r\n") + "       " +
      kDescricaoOperacaoW + " AS \"Operação\",\r\n" +
      "       w.INICIO_VIGENCIA AS \"Início Vigência\",\r\n" +
      "       w.FIM_VIGENCIA AS \"Fim Vigência\"\r\n" + "  FROM VORNA_FIS.BENEFICIO_ICMS_WS w\r\n" +
      "  JOIN VORNA_FIS.SITUACAO_TRIBUTARIA st\r\n" +
      "    ON st.CODIGO_SITUACAO_TRIBUTARIA = w.CST\r\n" + " WHERE w.UF = " + Literal(uf()) +
      "\r\n" + "   AND w.CST = " + Literal(cst) + "\r\n" + "   AND " + kVigente;
  const std::string codigo = pesquisaBeneficio(sql);
  if (codigo.empty()) return;
  const std::string operacao = operacaoBeneficio(codigo);
  lista.Edit();
  lista.FieldByName("CODIGO_BENEFICIO_SUGERIDO")->SetAsString(codigo);
  lista.FieldByName("APLICAR")->SetAsInteger(1);
  lista.FieldByName("OPERACAO_BENEFICIO_SUGERIDO")->SetAsString(operacao);
  lista.FieldByName("DESC_OPERACAO_BENEF_SUGERIDO")->SetAsString(DescricaoOperacao(operacao));
  lista.Post();
}

std::string TF_EmpresaDetalheBeneficioFiscal::pesquisaBeneficio(const std::string& sql) {
  if (!frame::F_PesquisaGlobal5) throw rtl::Exception("A pesquisa de benefícios não está criada.");
  const rtl::Variant v = frame::F_PesquisaGlobal5->Open(sql, 1, 2, 3, frame::pgWordSearch, "");
  return v.IsNullOrEmpty() ? std::string() : v.ToString();
}

std::string TF_EmpresaDetalheBeneficioFiscal::operacaoBeneficio(const std::string& codigo) {
  auto q = frame::NovaQuery({"SELECT NVL(w.OPERACAO, 'A') FROM VORNA_FIS.BENEFICIO_ICMS_WS w",
                             " WHERE w.CODIGO_BENEFICIO = :codigo AND w.UF = :uf AND w.CST = :cst",
                             std::string("   AND ") + kVigente});
  q->ParamByName("codigo")->SetAsString(codigo);
  q->ParamByName("uf")->SetAsString(uf());
  q->ParamByName("cst")->SetAsString(Q_BeneficioFiscal_Divergente->FieldByName("CST")->AsString());
  q->Open();
  return q->IsEmpty() ? std::string("A") : q->Fields(0)->AsString();
}

void TF_EmpresaDetalheBeneficioFiscal::Q_BeneficioFiscal_DivergenteBeforePost(
    bde::TDataSet* DataSet) {
  bde::TField* campo = DataSet->FieldByName("CODIGO_BENEFICIO_SUGERIDO");
  const std::string codigo = rtl::Trim(campo->AsString());
  if (codigo.empty()) return;
  // With blanks around it no statement would find the code again.
  if (codigo != campo->AsString()) campo->SetAsString(codigo);
  const std::string cst = DataSet->FieldByName("CST")->AsString();
  auto conta = [&](const std::string& condicao) {
    auto q = frame::NovaQuery(
        {"SELECT COUNT(*) FROM VORNA_FIS.BENEFICIO_ICMS_WS w",
         " WHERE w.CODIGO_BENEFICIO = :codigo AND w.UF = :uf AND w.CST = :cst", condicao});
    q->ParamByName("codigo")->SetAsString(codigo);
    q->ParamByName("uf")->SetAsString(uf());
    q->ParamByName("cst")->SetAsString(cst);
    q->Open();
    return q->Fields(0)->AsInteger();
  };
  if (conta(std::string("   AND ") + kExpirado) > 0) {
    Aviso(
        "Não é possível gravar porque o Código Benefício Fiscal escolhido esta com vigência "
        "expirada! Por favor, efetue a correção para prosseguir.");
    rtl::Abort();
  }
  if (conta("") == 0) {
    Aviso(
        "Não é possível gravar porque o Código Benefício Fiscal informado não existe na tabela "
        "de Benefício ICMS! Por favor, efetue a correção para prosseguir.");
    rtl::Abort();
  }
}

// Marking.

void TF_EmpresaDetalheBeneficioFiscal::b_SelecionarTodosEtqOVClick(rtl::TObject*) {
  marcaRegistros("M");
}
void TF_EmpresaDetalheBeneficioFiscal::b_DesmarcarTodosEtqOvClick(rtl::TObject*) {
  marcaRegistros("D");
}
void TF_EmpresaDetalheBeneficioFiscal::b_InverterSelecaoEtqOVClick(rtl::TObject*) {
  marcaRegistros("I");
}

void TF_EmpresaDetalheBeneficioFiscal::marcaRegistros(const std::string& modo) {
  bde::TQuery& lista = *Q_BeneficioFiscal_Divergente;
  if (ocupado_ || !lista.Active()) return;  // a click queued during a walk does nothing
  Ocupado ocupado(*this);
  lista.First();
  const int n = grdBeneficioFiscalDivergenteDBTb->RecordCount();
  ProgressBar1->SetMin(0);
  ProgressBar1->SetMax(n);
  ProgressBar1->SetPosition(0);
  pnlAguarde->SetVisible(true);
  lista.DisableControls();
  struct Fim {
    TF_EmpresaDetalheBeneficioFiscal& f;
    ~Fim() {
      f.Q_BeneficioFiscal_Divergente->EnableControls();
      f.ProgressBar1->SetMin(0);
      f.ProgressBar1->SetPosition(0);
      f.ProgressBar1->SetMax(0);
      f.pnlAguarde->SetVisible(false);
    }
  } fim{*this};
  bde::TField* aplicar = lista.FieldByName("APLICAR");
  // The grid shows the list in its own order, so each grid row is its own list row: rows of
  // one CST are marked each for itself.
  for (int i = 0; i < n && !lista.Eof(); ++i) {
    const std::int64_t atual = aplicar->AsInteger();
    const std::int64_t novo = modo == "M" ? 1 : modo == "D" ? 0 : (atual == 0 ? 1 : 0);
    if (novo != atual) {
      lista.Edit();
      aplicar->SetAsInteger(novo);
      lista.Post();  // a refused post ends the walk
    }
    lista.Next();
    ProgressBar1->SetPosition(ProgressBar1->Position() + 1);
    vcl::Application().ProcessMessages();
  }
}

// Apply.

void TF_EmpresaDetalheBeneficioFiscal::btnAtualizarClick(rtl::TObject*) {
  if (ocupado_) return;
  aplicaCorrecao();
}

void TF_EmpresaDetalheBeneficioFiscal::aplicaCorrecao() {
  bde::TQuery& lista = *Q_BeneficioFiscal_Divergente;
  struct Fim {
    TF_EmpresaDetalheBeneficioFiscal& f;
    ~Fim() {
      try {
        f.ProgressBar1->SetPosition(0);
        f.ProgressBar1->SetMax(0);
        f.abreDivergentes();
      } catch (const std::exception& e) {
        vcl::Application().HandleException(&f, e);
      }
    }
  };
  if (!lista.Active() || lista.IsEmpty()) {
    Fim fim{*this};
    return;
  }
  if (vcl::MessageDlg("Deseja aplicar a correção do Benefício Fiscal no Cadastro de Empresa para "
                      "todos os Códigos selecionados?",
                      vcl::mtConfirmation, vcl::mbYesNo) != vcl::mrYes) {
    Fim fim{*this};
    return;
  }
  Ocupado ocupado(*this);
  Fim fim{*this};
  try {
    lista.CheckBrowseMode();
    lista.First();
    ProgressBar1->SetPosition(0);
    ProgressBar1->SetMax(grdBeneficioFiscalDivergenteDBTb->RecordCount());
    const double empresa = q_Empresa->FieldByName("CODIGO_EMPRESA")->AsFloat();
    while (!lista.Eof()) {
      if (lista.FieldByName("APLICAR")->AsInteger() == 1) {
        const std::string sugerido =
            rtl::Trim(lista.FieldByName("CODIGO_BENEFICIO_SUGERIDO")->AsString());
        if (sugerido.empty()) {
          Aviso("Não é possível aplicar a correção se o Código Sugerido não for informado!");
          rtl::Abort();
        }
        const std::string cst = lista.FieldByName("CST")->AsString();
        const std::string operacao = lista.FieldByName("OPERACAO_BENEFICIO_SUGERIDO")->AsString();
        const std::string tipo = lista.FieldByName("OPERACAO")->AsString();
        if (tipo.rfind("A", 0) == 0) {
          // Only the rows that hold the expired code: another operation's valid code stays.
          const std::string atual = lista.FieldByName("CODIGO_BENEFICIO_ATUAL")->AsString();
          auto ids = frame::NovaQuery(
              {"SELECT ID_EMPRESA_BENEFICIO_ICMS FROM VORNA_FIS.EMPRESA_BENEFICIO_ICMS",
               " WHERE CODIGO_EMPRESA = :empresa", "   AND CODIGO_SITUACAO_TRIBUTARIA = :cst",
               "   AND CODIGO_BENEFICIO = :atual"});
          ids->ParamByName("empresa")->SetAsFloat(empresa);
          ids->ParamByName("cst")->SetAsString(cst);
          ids->ParamByName("atual")->SetAsString(atual);
          ids->Open();
          for (; !ids->Eof(); ids->Next())
            TF_EmpresaDetalhe::validaBeneficioPorOperacao(cst, operacao, ids->Fields(0)->Value(),
                                                          rtl::Variant(empresa));
          auto bloco = frame::NovaQuery(
              {"BEGIN", "  UPDATE VORNA_FIS.EMPRESA_BENEFICIO_ICMS",
               "     SET codigo_beneficio = :codigo, operacao = :operacao",
               "   WHERE codigo_empresa = :empresa AND codigo_situacao_tributaria = :cst",
               "     AND codigo_beneficio = :atual;", "  COMMIT;", "END;"});
          bloco->ParamByName("codigo")->SetAsString(sugerido);
          bloco->ParamByName("operacao")->SetAsString(operacao);
          bloco->ParamByName("empresa")->SetAsFloat(empresa);
          bloco->ParamByName("cst")->SetAsString(cst);
          bloco->ParamByName("atual")->SetAsString(atual);
          bloco->ExecSQL();
        } else if (tipo.rfind("I", 0) == 0) {
          TF_EmpresaDetalhe::validaBeneficioPorOperacao(cst, operacao, rtl::Variant::Null(),
                                                        rtl::Variant(empresa));
          const double id = frame::ProximoSequencial("VORNA_FIS.SQ_EMPRESA_BENEFICIO_ICMS");
          auto bloco = frame::NovaQuery(
              {"BEGIN", "  INSERT INTO VORNA_FIS.EMPRESA_BENEFICIO_ICMS",
               "    (id_empresa_beneficio_icms, codigo_empresa, codigo_situacao_tributaria,",
               "     codigo_beneficio, operacao)",
               "  VALUES (:id, :empresa, :cst, :codigo, :operacao);", "  COMMIT;", "END;"});
          bloco->ParamByName("id")->SetAsFloat(id);
          bloco->ParamByName("empresa")->SetAsFloat(empresa);
          bloco->ParamByName("cst")->SetAsString(cst);
          bloco->ParamByName("codigo")->SetAsString(sugerido);
          bloco->ParamByName("operacao")->SetAsString(operacao);
          bloco->ExecSQL();
        }
      }
      ProgressBar1->SetPosition(ProgressBar1->Position() + 1);
      lista.Next();
    }
    vcl::MessageDlg("Processo de atualização concluído com sucesso!", vcl::mtInformation,
                    vcl::mbOK);
  } catch (const std::exception&) {
    // A failed block leaves nothing of its own pending.
    if (bde::TDatabase* db = bde::TDatabase::FindDatabase(frame::kDataBase);
        db && db->InTransaction())
      db->Rollback();
    Aviso("Erro ao efetuar correções! Aguarde uns Minutos para Atualização dos Dados");
    throw;
  }
}

// Closing.

void TF_EmpresaDetalheBeneficioFiscal::SpeedButton1Click(rtl::TObject* Sender) {
  TFilter5::SpeedButton1Click(Sender);
}

void TF_EmpresaDetalheBeneficioFiscal::FormCloseQuery(rtl::TObject*, bool& CanClose) {
  if (ocupado_) {
    CanClose = false;
    return;
  }
  const bde::TQuery& lista = *Q_BeneficioFiscal_Divergente;
  if (!lista.Active() || lista.IsEmpty()) return;
  CanClose =
      vcl::MessageDlg("Ainda existem registros pra serem corrigidos! Deseja sair mesmo assim?",
                      vcl::mtConfirmation, vcl::mbYesNo) == vcl::mrYes;
}

void TF_EmpresaDetalheBeneficioFiscal::grdBeneficioFiscalDivergenteDBTbCustomDrawCell(
    vcl::TcxGridDBTableView* Sender, vcl::TcxViewInfo& AViewInfo, bool&) {
  const vcl::TcxGridDBColumn* expirado = Sender->GetColumnByFieldName("DESC_EXPIRADO");
  if (!expirado) return;
  const bool sim = Sender->Values(AViewInfo.RecordIndex, expirado->Index()) == "Sim";
  AViewInfo.FontColor = sim ? vcl::clRed : vcl::clBlack;
  if (AViewInfo.Column && AViewInfo.Column->Editing()) AViewInfo.Color = kAmareloClaro;
}

}  // namespace company
