// The CPF and CNPJ check components: assigning a number's text recomputes Valid by the published
// check-digit rules. ".", "/", "-" and blanks are ignored; a text with nothing else, or only the
// mask's blank character "_", is valid (nothing typed yet); all digits equal is not.
#pragma once

#include <string>

#include "rtl/Classes.h"

namespace vcl {

// CPF: 11 digits, the last two by modulus 11 over weights 10 to 2 and 11 to 2.
class TCheckCPF : public rtl::TComponent {
  RTL_CLASS(TCheckCPF, rtl::TComponent)
 public:
  explicit TCheckCPF(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {}
  const std::string& CPF() const { return cpf_; }
  // The same text again leaves Valid as it was.
  void SetCPF(const std::string& cpf);
  bool Valid() const { return valid_; }

 private:
  std::string cpf_;
  bool valid_ = true;
};

// CNPJ: 12 characters of 0-9 and A-Z (the alphanumeric CNPJ; the numeric one is its special
// case), each worth its ASCII code minus 48, then two digits by modulus 11 over weights cycling
// 2 to 9 from the right.
class TCheckCGC : public rtl::TComponent {
  RTL_CLASS(TCheckCGC, rtl::TComponent)
 public:
  explicit TCheckCGC(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {}
  const std::string& CGC() const { return cgc_; }
  void SetCGC(const std::string& cgc);
  bool Valid() const { return valid_; }

 private:
  std::string cgc_;
  bool valid_ = true;
};

}  // namespace vcl
