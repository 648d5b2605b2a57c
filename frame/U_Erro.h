// The plug-in's error window; Translate is the application's exception handler from DBSync on.
#pragma once

#include <string>

#include "rtl/SysUtils.h"
#include "vcl/Buttons.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

namespace frame {

class TF_Erro : public vcl::TForm {
  RTL_CLASS(TF_Erro, vcl::TForm)
 public:
  explicit TF_Erro(rtl::TComponent* AOwner);

  vcl::TImage* Image1 = nullptr;
  vcl::TImage* Image2 = nullptr;
  vcl::TMemo* Memo1 = nullptr;
  vcl::TSpeedButton* SpeedButton1 = nullptr;
  vcl::TPopupMenu* PopupMenu1 = nullptr;
  vcl::TMenuItem* Copiarinformaestcnicas1 = nullptr;
  vcl::TMenuItem* Fechar1 = nullptr;

  // The raw message of the last error shown translated.
  std::string sMensagemTecnica;

  void Translate(rtl::TObject* Sender, rtl::Exception& E);
  void SpeedButton1Click(rtl::TObject* Sender);
  void Copiarinformaestcnicas1Click(rtl::TObject* Sender);

 private:
  void Contabilizacao();
};

extern TF_Erro* F_Erro;

}  // namespace frame
