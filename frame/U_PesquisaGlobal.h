// The four global lookup dialogs that the lifecycle creates at load. The word-search and the
// multiple-choice ones are their class with its caption and nothing more: the lifecycle creates
// and frees them, and no screen of these plug-ins opens them.
#pragma once

#include "C_PesquisaGlobal2.h"
#include "C_PesquisaGlobal5.h"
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
VORNA_LOOKUP_SHELL(TF_PesquisaGlobal5Report, "F_PesquisaGlobal5Report", "Pesquisa")

#undef VORNA_LOOKUP_SHELL

}  // namespace frame
