#include "TelaTeste.h"

#include "U_Library.h"
#include "U_RotinasGerais.h"

namespace frame {

TF_TelaTeste::TF_TelaTeste(rtl::TComponent* AOwner, const std::string& caption)
    : vcl::TForm(AOwner) {
  SetName("F_TelaTeste");
  SetCaption(caption);
  SetClientWidth(360);
  SetClientHeight(90);
  L_Titulo = new vcl::TLabel(this);
  L_Titulo->SetName("L_Titulo");
  L_Titulo->SetParent(this);
  L_Titulo->SetBounds(12, 12, 330, 20);
  L_Titulo->SetCaption("Empresa atual");
  L_Empresa = new vcl::TLabel(this);
  L_Empresa->SetName("L_Empresa");
  L_Empresa->SetParent(this);
  L_Empresa->SetBounds(12, 40, 330, 20);
  siLang_TelaTeste = new lang::TsiLang(this);
  siLang_TelaTeste->SetName("siLang_TelaTeste");
  siLang_TelaTeste->AddTranslation("L_Titulo",
                                   {"Empresa atual", "Empresa actual", "Current company"});
  OnCreate = [this](rtl::TObject* s) { FormCreate(s); };
}

void TF_TelaTeste::FormCreate(rtl::TObject*) {
  if (DataModule_Library)
    siLang_TelaTeste->SetLangDispatcher(DataModule_Library->siLangDispatcher_Main);
  L_Empresa->SetCaption(BuscaNomeEmpresa(EmpresaAtual().ToDouble()));
}

}  // namespace frame
