#include "U_ParametrosTracebeef.h"

#include <exception>
#include <memory>

#include "C_PesquisaGlobal5.h"
#include "U_Library.h"
#include "U_RotinasGerais_Tovrine.h"
#include "db/DataSource.h"
#include "db/Params.h"
#include "db/Query.h"
#include "db/UpdateSQL.h"
#include "rtl/SysUtils.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"
#include "vcl/ComCtrls.h"
#include "vcl/Dialogs.h"
#include "vcl/cxGrid.h"

namespace tracebeef {

TF_ParametrosTracebeef* F_ParametrosTracebeef = nullptr;

namespace {

using T = TF_ParametrosTracebeef;

// One link set: what its tab shows, reads and writes, and the names its components and
// handlers carry.
struct TDescritorAba {
  const char* Sufixo;
  const char* Titulo;
  // The local table and its columns.
  const char* Tabela;
  const char* Chave;
  const char* Codigo;  // the code shown; the key itself where it is null
  const char* Descricao;
  const char* AliasDescricao;
  const char* Vinculo;
  bool SoAtivos;
  const char* Ordem;
  // The Tracebeef table: as the resolve names it, and as the listing reads it.
  const char* TabelaTracebeef;
  const char* ColunasTracebeef;
  const char* FonteListagem;
  const char* AliasListagem;
  const char* Mensagem;
  const char* TituloDescricaoTracebeef;
  void (T::*EditKeyDown)(vcl::TcxGridDBTableView*, vcl::TcxGridDBColumn*, vcl::Word&,
                         vcl::TShiftState);
  void (T::*ButtonClick)(rtl::TObject*, int);
  void (T::*Validate)(rtl::TObject*, rtl::Variant&, std::string&, bool&);
  void (T::*AfterPost)(bde::TDataSet*);
};

const TDescritorAba kDescritores[T::kAbas] = {
    {"Qualidade",
     "Qualidade",
     "qualidade_carcaca",
     "id_qualidade_carcaca",
     nullptr,
     "descricao",
     "descricao_qualidade_carcaca",
     "id_tb_acabamento",
     false,
     "id_qualidade_carcaca",
     "VORNA_PEC.TB_ACABAMENTO",
     "ID_TB_ACABAMENTO, DESCRICAO",
     "tb_acabamento",
     "ta",
     "Código Qualidade Tracebeef não localizado. Por favor verifique",
     "Descrição",
     &T::cxGridQualidadeDBTVEditKeyDown,
     &T::cxGridQualidadeDBTVCODIGOPropertiesButtonClick,
     &T::cxGridQualidadeDBTVCODIGO_TRACEBEEFPropertiesValidate,
     &T::Q_QualidadeAfterPost},
    {"Raca",
     "Raça",
     "raca",
     "id_raca",
     "codigo_raca",
     "descricao",
     "descricao_raca",
     "id_tb_raca",
     false,
     "id_raca",
     "VORNA_PEC.TB_RACA",
     "ID_TB_RACA, DESCRICAO",
     "tb_raca",
     "tr",
     "Código Tracebeef para Raça não localizado. Verifique.",
     "Descrição Tracebeef",
     &T::cxGridRacaDBTVEditKeyDown,
     &T::cxGridRacaDBTVCODIGO_TRACEBEEF_RACAPropertiesButtonClick,
     &T::cxGridRacaDBTVCODIGO_TRACEBEEF_RACAPropertiesValidate,
     &T::Q_RacaAfterPost},
    {"Tipificacao",
     "Tipificação",
     "tipificacao_carcaca",
     "id_tipificacao_carcaca",
     nullptr,
     "descricao",
     "descricao_tipificacao",
     "id_tb_conformacao",
     true,
     "id_tipificacao_carcaca",
     "VORNA_PEC.TB_CONFORMACAO",
     "ID_TB_CONFORMACAO, DESCRICAO",
     "tb_conformacao",
     "tc",
     "Código Tracebeef para Tipificação não localizado. Verifique.",
     "Descrição Tracebeef",
     &T::cxGridTipificacaoDBTVEditKeyDown,
     &T::cxGridTipificacaoDBTVCODIGO_TRACEBEEF_TIPIFICACAOPropertiesButtonClick,
     &T::cxGridTipificacaoDBTVCODIGO_TRACEBEEF_TIPIFICACAOPropertiesValidate,
     &T::Q_TipificacaoAfterPost},
    {"Idade",
     "Idade",
     "idade",
     "id_idade",
     "codigo_idade",
     "descricao",
     "descricao_idade",
     "id_tb_maturidade",
     false,
     "codigo_idade",
     "VORNA_PEC.TB_MATURIDADE",
     "ID_TB_MATURIDADE, DESCRICAO",
     "tb_maturidade",
     "tm",
     "Código Tracebeef para Idade não localizado. Verifique.",
     "Descrição Tracebeef",
     &T::cxGridIdadeDBTVEditKeyDown,
     &T::cxGridIdadeDBTVCODIGO_TRACEBEEF_IDADEPropertiesButtonClick,
     &T::cxGridIdadeDBTVCODIGO_TRACEBEEF_IDADEPropertiesValidate,
     &T::Q_IdadeAfterPost},
    {"Especie",
     "Espécie",
     "especie_gado",
     "id_especie_gado",
     nullptr,
     "descricao",
     "descricao_especie",
     "id_tb_categoria",
     true,
     "id_especie_gado",
     "VORNA_PEC.TB_CATEGORIA",
     "ID_TB_CATEGORIA, DESCRICAO",
     "tb_categoria",
     "tc",
     "Código Tracebeef para Espécie não localizado. Verifique.",
     "Descrição Tracebeef",
     &T::cxGridEspecieDBTVEditKeyDown,
     &T::cxGridEspecieDBTVCODIGO_TRACEBEEF_ESPECIEPropertiesButtonClick,
     &T::cxGridEspecieDBTVCODIGO_TRACEBEEF_ESPECIEPropertiesValidate,
     &T::Q_EspecieAfterPost},
    {"Destino",
     "Destino",
     "tipificacao_gado",
     "id_tipificacao_gado",
     nullptr,
     "descricao",
     "descricao_destino",
     "id_tb_destino",
     true,
     "id_tipificacao_gado",
     "VORNA_PEC.TB_DESTINO",
     "ID_TB_DESTINO, DESCRICAO",
     "tb_destino",
     "td",
     "Código Tracebeef para Destino não localizado. Verifique.",
     "Descrição Tracebeef",
     &T::cxGridDestinoDBTVEditKeyDown,
     &T::cxGridDestinoDBTVCODIGO_TRACEBEEF_DESTINOPropertiesButtonClick,
     &T::cxGridDestinoDBTVCODIGO_TRACEBEEF_DESTINOPropertiesValidate,
     &T::Q_DestinoAfterPost},
    {"MotivoEntradaDIF",
     "Motivo Entrada DIF",
     "motivo_entrada_dif",
     "id_motivo_entrada_dif",
     "codigo_motivo_entrada_dif",
     "descricao_motivo_entrada_dif",
     "descricao_motivo",
     "id_tb_motivo",
     false,
     "codigo_motivo_entrada_dif",
     "VORNA_PEC.TB_MOTIVO",
     "ID_TB_MOTIVO, DESCRICAO",
     "tb_motivo",
     "tm",
     "Código Tracebeef para Motivo Entrada DIF não localizado. Verifique.",
     "Descrição Tracebeef",
     &T::cxGridMotivoEntradaDIFDBTVEditKeyDown,
     &T::cxGridMotivoEntradaDIFDBTVCODIGO_TRACEBEEF_MOTIVOPropertiesButtonClick,
     &T::cxGridMotivoEntradaDIFDBTVCODIGO_TRACEBEEF_MOTIVOPropertiesValidate,
     &T::Q_MotivoEntradaDIFAfterPost},
};

std::string Upper(const char* s) {
  return rtl::UpperCase(s);
}

// The local rows with their link, the Tracebeef code and description beside them; unlinked
// rows are listed with those two empty.
std::string Consulta(const TDescritorAba& a) {
  std::string sql = std::string("SELECT l.") + a.Chave;
  if (a.Codigo) sql += std::string(", l.") + a.Codigo;
  sql += std::string(", l.") + a.Descricao + " " + a.AliasDescricao + ", l." + a.Vinculo +
         ", tb.codigo codigo_tracebeef, tb.descricao descricao_tracebeef\r\n" + "FROM vorna_pec." +
         a.Tabela + " l LEFT JOIN vorna_pec." + a.FonteListagem + " tb ON tb." + a.Vinculo +
         " = l." + a.Vinculo + "\r\n";
  if (a.SoAtivos) sql += "WHERE l.ativo = 1\r\n";
  return sql + "ORDER BY l." + a.Ordem;
}

// Only the link column is written; the row is found by its key as read.
std::string Atualizacao(const TDescritorAba& a) {
  return std::string("UPDATE vorna_pec.") + a.Tabela + " SET " + a.Vinculo + " = :" + a.Vinculo +
         " WHERE " + a.Chave + " = :old_" + a.Chave;
}

std::string Listagem(const TDescritorAba& a) {
  const std::string t = a.AliasListagem;
  return "SELECT " + t + ".codigo \"Código\", " + t + ".descricao \"Descrição\" FROM vorna_pec." +
         a.FonteListagem + " " + t + " ORDER BY " + t + ".codigo ASC";
}

bool EmEdicao(const bde::TDataSet& q) {
  return q.State() == bde::dsEdit || q.State() == bde::dsInsert;
}

}  // namespace

TF_ParametrosTracebeef::TF_ParametrosTracebeef(rtl::TComponent* AOwner) : TF_EntryGrid5(AOwner) {
  SetName("F_ParametrosTracebeef");
  SetCaption("Parâmetros Integração Tracebeef");
  SetClientWidth(760);
  SetClientHeight(460);

  // Of the base's tool bar only "&Sair" shows; its hidden main query stands for a list.
  for (vcl::TControl* c :
       std::initializer_list<vcl::TControl*>{B_Novo, B_Altera, B_Exclui, B_Localiza, B_Filtro,
                                             B_Print, Template_Separator2, Template_Separator3})
    c->SetVisible(false);
  ToolBar1->Realign();  // "&Sair" moves up to the first place
  vcl::Bind(B_Sair->OnClick, this, &T::B_SairClick);
  MainTable->SQL().SetText("select 1 from dual");

  PageControl1 = vcl::Make<vcl::TPageControl>(this, this, "PageControl1").Align(vcl::alClient);
  for (int i = 0; i < kAbas; ++i) {
    const TDescritorAba& d = kDescritores[i];
    TAbaTracebeef& a = abas_[static_cast<std::size_t>(i)];
    const std::string s = d.Sufixo;
    a.Tab = vcl::Make<vcl::TTabSheet>(this, PageControl1, "tab" + s).Caption(d.Titulo);
    a.Tab->SetPageControl(PageControl1);
    a.Update = vcl::Make<bde::TUpdateSQL>(this, "UPD_" + s);
    a.Update->ModifySQL().SetText(Atualizacao(d));
    a.Query = vcl::Make<bde::TQuery>(this, "Q_" + s);
    a.Query->SetDatabaseName(frame::kDataBase);
    a.Query->SQL().SetText(Consulta(d));
    a.Query->SetCachedUpdates(true);
    a.Query->SetUpdateObject(a.Update);
    a.Query->AfterPost = [this, h = d.AfterPost](bde::TDataSet* ds) { (this->*h)(ds); };
    a.DataSource = vcl::Make<bde::TDataSource>(this, "DS_" + s);
    a.DataSource->SetDataSet(a.Query);

    a.Grid = vcl::Make<vcl::TcxGrid>(this, a.Tab, "cxGrid" + s).Align(vcl::alClient);
    a.Grid->Font().SetName("Verdana");
    a.Grid->Font().SetSize(8);
    a.View = vcl::Make<vcl::TcxGridDBTableView>(this, "cxGrid" + s + "DBTV");
    a.View->SetDataSource(a.DataSource);
    a.View->OptionsData.Editing = true;
    a.View->OptionsData.Inserting = false;
    a.View->OptionsData.Deleting = false;
    a.View->OptionsData.DeletingConfirmation = false;
    a.View->OptionsData.CancelOnExit = false;
    a.View->OptionsView.GroupByBox = false;
    a.View->OptionsView.ColumnAutoWidth = true;
    a.View->OnEditKeyDown = [this, h = d.EditKeyDown](
                                vcl::TcxGridDBTableView* v, vcl::TcxGridDBColumn* c, vcl::Word& k,
                                vcl::TShiftState sh) { (this->*h)(v, c, k, sh); };
    // The style sheet's even rows are tinted.
    a.View->OnCustomDrawCell = [](vcl::TcxGridDBTableView*, vcl::TcxViewInfo& info, bool&) {
      info.Color = info.RecordIndex % 2 ? vcl::RGB(0xEE, 0xF3, 0xFA) : vcl::clWhite;
    };
    auto coluna = [&](const char* campo, const std::string& titulo) {
      vcl::TcxGridDBColumn* c = a.View->CreateColumn();
      c->SetFieldName(campo);
      c->SetCaption(titulo);
      c->SetHeaderAlignmentHorz(bde::taCenter);
      c->SetEditing(false);
      return c;
    };
    a.ColunaCodigo = coluna(d.Codigo ? d.Codigo : d.Chave, "Código");
    a.ColunaDescricao = coluna(d.AliasDescricao, "Descrição");
    a.ColunaTracebeef = coluna("codigo_tracebeef", "Tracebeef");
    a.ColunaDescricaoTracebeef = coluna("descricao_tracebeef", d.TituloDescricaoTracebeef);
    for (vcl::TcxGridDBColumn* c :
         {a.ColunaCodigo, a.ColunaDescricao, a.ColunaTracebeef, a.ColunaDescricaoTracebeef})
      c->SetFieldName(Upper(c->FieldName().c_str()));
    auto& botao = a.ColunaTracebeef->SetProperties<vcl::TcxButtonEditProperties>();
    botao.ClickKey = vcl::VK_F3;
    botao.ClearKey = vcl::VK_DELETE;
    botao.ValidationOptions = vcl::evoRaiseException | vcl::evoShowErrorIcon;
    botao.OnButtonClick = [this, h = d.ButtonClick](rtl::TObject* s, int b) { (this->*h)(s, b); };
    botao.OnValidate = [this, h = d.Validate](rtl::TObject* s, rtl::Variant& v, std::string& t,
                                              bool& e) { (this->*h)(s, v, t, e); };
    a.Grid->AddLevel()->SetGridView(a.View);
  }
  PageControl1->SetActivePage(abas_[0].Tab);
  vcl::Bind(PageControl1->OnChange, this, &T::PageControl1Change);
  vcl::Bind(OnShow, this, &T::FormShow);
  vcl::Bind(OnClose, this, &T::FormClose);
}

TF_ParametrosTracebeef::~TF_ParametrosTracebeef() {
  BeforeDestruction();
  if (F_ParametrosTracebeef == this) F_ParametrosTracebeef = nullptr;
}

void TF_ParametrosTracebeef::FormShow(rtl::TObject* Sender) {
  TF_EntryGrid5::FormShow(Sender);
  // Only now that the rights are read can a code be typed: a user who may not change records
  // sees the links and cannot touch them.
  for (TAbaTracebeef& a : abas_) a.ColunaTracebeef->SetEditing(!NO_Update);
  abas_[0].Query->Close();
  abas_[0].Query->Open();
  PageControl1->SetActivePage(abas_[0].Tab);
  for (TAbaTracebeef& a : abas_)
    for (vcl::TcxGridDBColumn* c : {a.ColunaCodigo, a.ColunaTracebeef}) {
      c->SetMinWidth(80);
      c->SetWidth(80);
      c->AutoWidthSizable = false;
    }
  for (TAbaTracebeef& a : abas_) a.View->Changed();
}

void TF_ParametrosTracebeef::FinalizaEdicao() {
  for (TAbaTracebeef& a : abas_) {
    if (!a.Grid->EditorMode()) continue;
    try {
      a.Grid->CommitEdit();
    } catch (const std::exception& e) {
      a.Grid->CancelEdit();
      vcl::Application().HandleException(this, e);
    }
  }
}

void TF_ParametrosTracebeef::GravaPendentes() {
  std::exception_ptr falha;
  for (TAbaTracebeef& a : abas_) {
    if (!a.Query->Active() || !EmEdicao(*a.Query)) continue;
    try {
      a.Query->Post();
    } catch (...) {
      if (!falha) falha = std::current_exception();
    }
  }
  if (falha) std::rethrow_exception(falha);
}

void TF_ParametrosTracebeef::PageControl1Change(rtl::TObject*) {
  FinalizaEdicao();
  std::exception_ptr falha;
  try {
    GravaPendentes();
  } catch (...) {
    falha = std::current_exception();
  }
  for (TAbaTracebeef& a : abas_) a.Query->Close();
  for (TAbaTracebeef& a : abas_)
    if (a.Tab == PageControl1->ActivePage()) a.Query->Open();
  if (falha) std::rethrow_exception(falha);
}

void TF_ParametrosTracebeef::FormClose(rtl::TObject* Sender, vcl::TCloseAction& Action) {
  // A write that fails raises here, and the screen stays open.
  GravaPendentes();
  TF_EntryGrid5::FormClose(Sender, Action);
}

void TF_ParametrosTracebeef::B_SairClick(rtl::TObject* Sender) {
  FinalizaEdicao();
  TF_EntryGrid5::B_SairClick(Sender);
}

void TF_ParametrosTracebeef::ValidaCodigoTracebeef(int aba, const rtl::Variant& codigo,
                                                   std::string& mensagem, bool& erro) {
  const TDescritorAba& d = kDescritores[aba];
  bde::TQuery& q = *abas_[static_cast<std::size_t>(aba)].Query;
  mensagem.clear();
  erro = false;
  if (!EmEdicao(q)) q.Edit();
  const std::string texto = rtl::VarToStr(codigo);  // as typed: blanks are part of a code
  bde::TField* vinculo = q.FieldByName(d.Vinculo);
  bde::TField* descricao = q.FieldByName("DESCRICAO_TRACEBEEF");
  if (texto.empty()) {
    vinculo->SetAsString("");
    descricao->SetAsString("");
    return;
  }
  std::unique_ptr<bde::TParams> registro =
      BuscaRegistro(d.TabelaTracebeef, d.ColunasTracebeef, "CODIGO", "", rtl::Variant(texto));
  if (!registro) {
    mensagem = d.Mensagem;
    erro = true;
    return;
  }
  vinculo->SetAsString(registro->Items(0)->AsString());
  descricao->SetAsString(registro->Items(1)->AsString());
}

void TF_ParametrosTracebeef::TeclaNaGrade(int aba, vcl::Word& Key) {
  TAbaTracebeef& a = abas_[static_cast<std::size_t>(aba)];
  if (NO_Update && (Key == vcl::VK_F3 || Key == vcl::VK_DELETE)) {
    Key = 0;  // view-only: no pick, no clearing
    return;
  }
  if ((Key != vcl::VK_TAB && Key != vcl::VK_RETURN) || !a.Grid->EditorMode()) return;
  Key = 0;
  // The next row, never a new one: on the last row the typed code is only taken.
  const int proxima = a.View->FocusedRowIndex() + 1;
  if (proxima < a.View->RecordCount())
    a.View->SetFocusedRowIndex(proxima);
  else
    a.Grid->CommitEdit();
}

void TF_ParametrosTracebeef::EscolheCodigo(int aba) {
  if (NO_Update) return;
  const TDescritorAba& d = kDescritores[aba];
  TAbaTracebeef& a = abas_[static_cast<std::size_t>(aba)];
  a.Grid->CancelEdit();  // the pick replaces whatever was being typed
  const rtl::Variant escolhido =
      frame::F_PesquisaGlobal5->Open(Listagem(d), 1, 2, 3, frame::pgWordSearch, "");
  if (escolhido.IsNullOrEmpty()) return;
  bde::TQuery& q = *a.Query;
  if (!EmEdicao(q)) q.Edit();
  bde::TField* codigo = q.FieldByName("CODIGO_TRACEBEEF");
  const std::string anterior = codigo->AsString();
  codigo->SetAsString(escolhido.ToString());
  std::string mensagem;
  bool erro = false;
  ValidaCodigoTracebeef(aba, rtl::Variant(codigo->AsString()), mensagem, erro);
  if (!erro) return;
  vcl::MessageDlg(mensagem, vcl::mtError, vcl::mbOK);
  // The row keeps its link, so it shows the code it is linked to.
  codigo->SetAsString(anterior);
  throw rtl::EAbort();
}

void TF_ParametrosTracebeef::ValidaDigitado(int aba, rtl::Variant& DisplayValue,
                                            std::string& ErrorText, bool& Error) {
  if (NO_Update) {
    Error = true;
    ErrorText = "Alteração não permitida.";
    return;
  }
  ValidaCodigoTracebeef(aba, DisplayValue, ErrorText, Error);
}

void TF_ParametrosTracebeef::Grava(int aba) {
  bde::TQuery& q = *abas_[static_cast<std::size_t>(aba)].Query;
  if (NO_Update) {
    q.CancelUpdates();  // view-only: nothing is applied
    return;
  }
  const std::string codigo = q.FieldByName("CODIGO_TRACEBEEF")->AsString();
  try {
    q.ApplyUpdates();
    q.CommitUpdates();
  } catch (const rtl::EDBEngineError& e) {
    q.RevertRecord();
    if (q.UpdatesPending()) q.CancelUpdates();
    // The missing parent is the Tracebeef code's row (gone since the code was resolved), not
    // the local table the database names: say what was typed and where it was looked for.
    if (e.OraCode() != 2291) throw;
    throw rtl::EDBEngineError("Código Tracebeef “" + codigo + "” não localizado em " +
                                  kDescritores[static_cast<std::size_t>(aba)].TabelaTracebeef +
                                  ". O vínculo não foi gravado.",
                              e.OraCode(), e.Detail());
  } catch (...) {
    // The row shows what the database holds; nothing stays pending for a later write.
    q.RevertRecord();
    if (q.UpdatesPending()) q.CancelUpdates();
    throw;
  }
}

#define VORNA_ABA_TRACEBEEF(N, T_, COLUNA, BOTAO)                                      \
  void T::cxGrid##T_##DBTVEditKeyDown(vcl::TcxGridDBTableView*, vcl::TcxGridDBColumn*, \
                                      vcl::Word& Key, vcl::TShiftState) {              \
    TeclaNaGrade(N, Key);                                                              \
  }                                                                                    \
  void T::BOTAO(rtl::TObject*, int) {                                                  \
    EscolheCodigo(N);                                                                  \
  }                                                                                    \
  void T::COLUNA##PropertiesValidate(rtl::TObject*, rtl::Variant& DisplayValue,        \
                                     std::string& ErrorText, bool& Error) {            \
    ValidaDigitado(N, DisplayValue, ErrorText, Error);                                 \
  }                                                                                    \
  void T::Q_##T_##AfterPost(bde::TDataSet*) {                                          \
    Grava(N);                                                                          \
  }
VORNA_ABA_TRACEBEEF(0, Qualidade, cxGridQualidadeDBTVCODIGO_TRACEBEEF,
                    cxGridQualidadeDBTVCODIGOPropertiesButtonClick)
VORNA_ABA_TRACEBEEF(1, Raca, cxGridRacaDBTVCODIGO_TRACEBEEF_RACA,
                    cxGridRacaDBTVCODIGO_TRACEBEEF_RACAPropertiesButtonClick)
VORNA_ABA_TRACEBEEF(2, Tipificacao, cxGridTipificacaoDBTVCODIGO_TRACEBEEF_TIPIFICACAO,
                    cxGridTipificacaoDBTVCODIGO_TRACEBEEF_TIPIFICACAOPropertiesButtonClick)
VORNA_ABA_TRACEBEEF(3, Idade, cxGridIdadeDBTVCODIGO_TRACEBEEF_IDADE,
                    cxGridIdadeDBTVCODIGO_TRACEBEEF_IDADEPropertiesButtonClick)
VORNA_ABA_TRACEBEEF(4, Especie, cxGridEspecieDBTVCODIGO_TRACEBEEF_ESPECIE,
                    cxGridEspecieDBTVCODIGO_TRACEBEEF_ESPECIEPropertiesButtonClick)
VORNA_ABA_TRACEBEEF(5, Destino, cxGridDestinoDBTVCODIGO_TRACEBEEF_DESTINO,
                    cxGridDestinoDBTVCODIGO_TRACEBEEF_DESTINOPropertiesButtonClick)
VORNA_ABA_TRACEBEEF(6, MotivoEntradaDIF, cxGridMotivoEntradaDIFDBTVCODIGO_TRACEBEEF_MOTIVO,
                    cxGridMotivoEntradaDIFDBTVCODIGO_TRACEBEEF_MOTIVOPropertiesButtonClick)
#undef VORNA_ABA_TRACEBEEF

}  // namespace tracebeef
