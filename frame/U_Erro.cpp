#include "U_Erro.h"

#include <memory>

#include "U_ProcessarContabilizacaoInconsistencia.h"
#include "U_RotinasGerais.h"
#include "db/Fields.h"
#include "db/Query.h"
#include "vcl/Application.h"
#include "vcl/Clipbrd.h"

namespace frame {

TF_Erro* F_Erro = nullptr;

TF_Erro::TF_Erro(rtl::TComponent* AOwner) : vcl::TForm(AOwner) {
  SetName("F_Erro");
  SetCaption("Mensagem");
  SetBorderStyle(vcl::bsNone);
  SetColor(vcl::clWhite);
  SetPosition(vcl::poScreenCenter);
  SetClientWidth(420);
  SetClientHeight(200);

  Image1 = new vcl::TImage(this);
  Image1->SetName("Image1");
  Image1->SetParent(this);
  Image1->SetAlign(vcl::alClient);
  Image2 = new vcl::TImage(this);
  Image2->SetName("Image2");
  Image2->SetParent(this);
  Image2->SetBounds(12, 12, 32, 32);

  PopupMenu1 = new vcl::TPopupMenu(this);
  PopupMenu1->SetName("PopupMenu1");
  Copiarinformaestcnicas1 =
      PopupMenu1->AddItem("Copiarinformaestcnicas1", "Copiar informações técnicas", vcl::scNone,
                          [this](rtl::TObject* s) { Copiarinformaestcnicas1Click(s); });
  Fechar1 = PopupMenu1->AddItem("Fechar1", "Fechar", vcl::ShortCut(vcl::VK_RETURN, 0),
                                [this](rtl::TObject* s) { SpeedButton1Click(s); });

  Memo1 = new vcl::TMemo(this);
  Memo1->SetName("Memo1");
  Memo1->SetParent(this);
  Memo1->SetBounds(56, 12, 352, 140);
  Memo1->SetReadOnly(true);
  Memo1->SetBorderStyle(vcl::bsNone);
  Memo1->Font().SetColor(vcl::clNavy);
  Memo1->SetPopupMenu(PopupMenu1);

  SpeedButton1 = new vcl::TSpeedButton(this);
  SpeedButton1->SetName("SpeedButton1");
  SpeedButton1->SetParent(this);
  SpeedButton1->SetBounds(170, 162, 80, 28);
  SpeedButton1->SetCaption("&OK");
  SpeedButton1->SetFlat(true);
  SpeedButton1->Font().SetStyle(vcl::fsBold);
  SpeedButton1->Font().SetColor(vcl::clNavy);
  SpeedButton1->OnClick = [this](rtl::TObject* s) { SpeedButton1Click(s); };
  SetActiveControl(Memo1);
}

void TF_Erro::Translate(rtl::TObject*, rtl::Exception& E) {
  const std::string mensagem = E.Message();
  if (mensagem.find("CTB_ONLINE") != std::string::npos) {
    Contabilizacao();
    return;
  }
  sMensagemTecnica = mensagem;
  {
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
