#include "U_RotinasGeraisControles.h"

#include <string_view>

#include "vcl/Controls.h"
#include "vcl/Graphics.h"
#include "vcl/cxEdits.h"

namespace frame {
namespace {

bool Deriva(const vcl::TControl& c, std::initializer_list<std::string_view> classes) {
  for (std::string_view k : classes)
    if (c.InheritsFrom(k)) return true;
  return false;
}

// The per-control switch, by the exact class: any other class is left alone.
void Chaveia(vcl::TControl& c, bool liga) {
  const std::string_view k = c.ClassName();
  const bool simples = k == "TEdit" || k == "TDBEdit" || k == "TDBLookupComboBox" ||
                       k == "TDBComboBox" || k == "TDBDateEdit";
  const bool cx = k == "TcxDateEdit" || k == "TcxDBDateEdit" || k == "TcxDBCalcEdit";
  const bool memo = k == "TMemo" || k == "TDBMemo";
  auto* w = dynamic_cast<vcl::TWinControl*>(&c);
  if (!w) return;
  const vcl::TColor cor = liga ? vcl::clWhite : vcl::clMenu;
  if (simples || memo) {
    if (liga) w->SetEnabled(true);
    w->SetReadOnly(!liga);
    w->SetTabStop(liga || memo);
    w->SetColor(cor);
  } else if (cx || k == "TcxDBMemo") {
    auto& e = static_cast<vcl::TcxCustomEdit&>(c);
    if (cx && liga) e.SetEnabled(true);
    e.Properties().SetReadOnly(!liga);
    e.Style().SetColor(cor);
    // The inner editor is what Tab reaches.
    if (cx && e.InnerControl()) e.InnerControl()->SetTabStop(liga);
  }
}

}  // namespace

void HabilitaControles(vcl::TWinControl* container, int valor) {
  if (!container) return;
  const bool liga = valor == 1;
  for (int i = 0; i < container->ControlCount(); ++i) {
    vcl::TControl& c = *container->Controls(i);
    auto* w = dynamic_cast<vcl::TWinControl*>(&c);
    if (w && w->ControlCount() >= 2) {
      HabilitaControles(w, valor);
    } else if (Deriva(c, {"TEdit", "TDBEdit", "TCustomEdit"})) {
      Chaveia(c, valor != 0);
    } else if (Deriva(c, {"TButton", "TSpeedButton", "TCustomRadioGroup", "TCheckBox",
                          "TDBCheckBox", "TcxRadioGroup"})) {
      c.SetEnabled(liga);
    } else if (c.InheritsFrom("TcxDBRadioGroup")) {
      static_cast<vcl::TcxDBRadioGroup&>(c).Properties().SetReadOnly(valor == 0);
    } else if (Deriva(c, {"TcxDateEdit", "TcxDBDateEdit", "TDBLookupComboBox", "TcxDBCalcEdit",
                          "TDBComboBox", "TcxDBMemo"})) {
      Chaveia(c, valor != 0);
    }
  }
}

}  // namespace frame
