// The small screen a plug-in's export shows where it has no screen of its own: the current
// company's name, and a label that follows the host's language.
#pragma once

#include <string>

#include "lang/siComp.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace frame {

class TF_TelaTeste : public vcl::TForm {
  RTL_CLASS(TF_TelaTeste, vcl::TForm)
 public:
  TF_TelaTeste(rtl::TComponent* AOwner, const std::string& caption);

  vcl::TLabel* L_Titulo = nullptr;
  vcl::TLabel* L_Empresa = nullptr;
  lang::TsiLang* siLang_TelaTeste = nullptr;

 private:
  void FormCreate(rtl::TObject* Sender);
};

}  // namespace frame
