// The four global lookup dialogs that the lifecycle creates at load. Their bodies (search
// panels, grids, word search, multiple choice) come with the lookup dialogs; for now each is
// its class with its caption, so the lifecycle and its ownership are in place.
#pragma once

#include "vcl/Forms.h"

namespace frame {

#define VORNA_LOOKUP_SHELL(Class, FormName, Title)                 \
  class Class : public vcl::TForm {                                \
    RTL_CLASS(Class, vcl::TForm)                                   \
   public:                                                         \
    explicit Class(rtl::TComponent* AOwner) : vcl::TForm(AOwner) { \
      SetName(FormName);                                           \
      SetCaption(Title);                                           \
    }                                                              \
  };

VORNA_LOOKUP_SHELL(TF_PesquisaGlobal, "F_PesquisaGlobal", "Pesquisa")
VORNA_LOOKUP_SHELL(TF_PesquisaGlobal2, "F_PesquisaGlobal2", "Pesquisa")
VORNA_LOOKUP_SHELL(TF_PesquisaGlobal5, "F_PesquisaGlobal5", "Pesquisa")
VORNA_LOOKUP_SHELL(TF_PesquisaGlobal5Report, "F_PesquisaGlobal5Report", "Pesquisa")

#undef VORNA_LOOKUP_SHELL

}  // namespace frame
