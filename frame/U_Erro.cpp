#include "U_Erro.h"

#include <memory>

#include "PkgErro.h"
#include "U_ProcessarContabilizacaoInconsistencia.h"
#include "U_RotinasGerais.h"
#include "db/DBError.h"
#include "db/Fields.h"
#include "db/Query.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"
#include "vcl/Clipbrd.h"

namespace frame {

TF_Erro* F_Erro = nullptr;

namespace {

// What the data layer knew of the save under way when the session was lost.
erpdb::Gravacao GravacaoDe(const rtl::Exception& E) {
  const auto* perdida = dynamic_cast<const bde::ESessionLost*>(&E);
  switch (perdida ? perdida->LostWrite() : bde::lwNone) {
    case bde::lwNotCommitted:
      return erpdb::Gravacao::NaoConfirmada;
    case bde::lwInDoubt:
      return erpdb::Gravacao::Incerta;
    case bde::lwNone:
      break;
  }
  return erpdb::Gravacao::Desconhecida;
}

}  // namespace

TF_Erro::TF_Erro(rtl::TComponent* AOwner) : vcl::TForm(AOwner) {
  SetName("F_Erro");
  SetCaption("Mensagem");
  SetBorderStyle(vcl::bsNone);
  SetColor(vcl::clWhite);
  SetPosition(vcl::poScreenCenter);
  SetClientWidth(420);
  SetClientHeight(200);

  Image1 = vcl::Make<vcl::TImage>(this, this, "Image1").Align(vcl::alClient);
  Image2 = vcl::Make<vcl::TImage>(this, this, "Image2").Bounds(12, 12, 32, 32);

  PopupMenu1 = vcl::Make<vcl::TPopupMenu>(this, "PopupMenu1");
  Copiarinformaestcnicas1 =
      PopupMenu1->AddItem("Copiarinformaestcnicas1", "Copiar informações técnicas", vcl::scNone,
                          vcl::Handler(this, &TF_Erro::Copiarinformaestcnicas1Click));
  Fechar1 = PopupMenu1->AddItem("Fechar1", "Fechar", vcl::ShortCut(vcl::VK_RETURN, 0),
                                vcl::Handler(this, &TF_Erro::SpeedButton1Click));

  Memo1 = vcl::Make<vcl::TMemo>(this, this, "Memo1")
              .Bounds(56, 12, 352, 140)
              .ReadOnly(true)
              .Set(&vcl::TMemo::SetBorderStyle, vcl::bsNone)
              .FontColor(vcl::clNavy)
              .Popup(PopupMenu1);
  SpeedButton1 = vcl::Make<vcl::TSpeedButton>(this, this, "SpeedButton1")
                     .Bounds(170, 162, 80, 28)
                     .Caption("&OK")
                     .Set(&vcl::TSpeedButton::SetFlat, true)
                     .FontStyle(vcl::fsBold)
                     .FontColor(vcl::clNavy);
  vcl::Bind(SpeedButton1->OnClick, this, &TF_Erro::SpeedButton1Click);
  SetActiveControl(Memo1);
}

void TF_Erro::Translate(rtl::TObject*, rtl::Exception& E) {
  const std::string mensagem = E.Message();
  if (mensagem.find("CTB_ONLINE") != std::string::npos) {
    Contabilizacao();
    return;
  }
  sMensagemTecnica = mensagem;
  // A fault of the session is told here: the session may be gone, and the package with it.
  if (std::string sessao = erpdb::MensagemSessao(mensagem, GravacaoDe(E)); !sessao.empty()) {
    Memo1->SetText(sessao);
  } else {
    auto q = NovaQuery({"select vorna.pkg_erro.mensagem_erro(:1) mensagem from dual"});
    q->ParamByName("1")->SetAsString(mensagem);
    q->Open();
    Memo1->SetText(q->FieldByName("mensagem")->AsString());
  }
  ShowModal();
}

void TF_Erro::Contabilizacao() {
  NovaQuery({"BEGIN  VORNA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;"})->ExecSQL();
  // The rows are cleared whatever happened to the list; a failure then goes on.
  auto encerra = [] {
    if (F_ProcessarContabilizacaoInconsistencia) F_ProcessarContabilizacaoInconsistencia->Release();
    F_ProcessarContabilizacaoInconsistencia = nullptr;
    NovaQuery({"BEGIN  VORNA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE "
               "VORNA_FIS.INCONSISTENCIA_CONTABILIZACAO;END;"})
        ->ExecSQL();
  };
  try {
    vcl::Application().CreateForm(&F_ProcessarContabilizacaoInconsistencia);
    F_ProcessarContabilizacaoInconsistencia->Q_Inconsistencia->Close();
    F_ProcessarContabilizacaoInconsistencia->Q_Inconsistencia->Open();
    if (!F_ProcessarContabilizacaoInconsistencia->Q_Inconsistencia->IsEmpty())
      F_ProcessarContabilizacaoInconsistencia->ShowModal();
  } catch (...) {
    encerra();
    throw;
  }
  encerra();
}

void TF_Erro::SpeedButton1Click(rtl::TObject*) {
  SetModalResult(vcl::mrOk);
}

void TF_Erro::Copiarinformaestcnicas1Click(rtl::TObject*) {
  const std::string crlf = "\r\n";
  vcl::Clipboard().SetAsText("****** Mensagem Exibida ******" + crlf + Memo1->Lines().Text() +
                             crlf + crlf + "****** Mensagem Técnica ******" + crlf +
                             sMensagemTecnica + crlf);
}

}  // namespace frame
