#include "TelaTeste.h"

#include "U_Library.h"
#include "U_RotinasGerais.h"

#include "vcl/Builder.h"

namespace frame {

TF_TelaTeste::TF_TelaTeste(rtl::TComponent* AOwner, const std::string& caption)
    : vcl::TForm(AOwner) {
  SetName("F_TelaTeste");
  SetCaption(caption);
  SetClientWidth(360);
  SetClientHeight(90);
  vcl::BuildControls(*this, {
                                {L_Titulo, "L_Titulo", "", {12, 12, 330, 20}, "Empresa atual"},
                                {L_Empresa, "L_Empresa", "", {12, 40, 330, 20}},
                            });
  siLang_TelaTeste = vcl::Make<lang::TsiLang>(this, "siLang_TelaTeste");
  siLang_TelaTeste->AddTranslation("L_Titulo",
                                   {"Empresa atual", "Empresa actual", "Current company"});
  vcl::Bind(OnCreate, this, &TF_TelaTeste::FormCreate);
}

void TF_TelaTeste::FormCreate(rtl::TObject*) {
  if (DataModule_Library)
    siLang_TelaTeste->SetLangDispatcher(DataModule_Library->siLangDispatcher_Main);
  L_Empresa->SetCaption(BuscaNomeEmpresa(EmpresaAtual().ToDouble()));
}

}  // namespace frame
