// The company's detail screen: the detail base's tool bar and the header with the company code
// and its name, both on the list's data source F_Empresa.DS_Empresa.
#pragma once

#include <initializer_list>

#include "C_DetailGrid2.h"
#include "db/Query.h"
#include "vcl/DBCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

namespace company {

class TF_EmpresaDetalhe : public frame::TF_DetailGrid2 {
  RTL_CLASS(TF_EmpresaDetalhe, frame::TF_DetailGrid2)
 public:
  // Needs F_Empresa: its data source is where every field binds.
  explicit TF_EmpresaDetalhe(rtl::TComponent* AOwner);
  // The application may free it before the list: the global must not outlive it.
  ~TF_EmpresaDetalhe() override;

  vcl::TPanel* Panel_Cabecalho = nullptr;
  vcl::TLabel* Label_Empresa = nullptr;
  vcl::TDBEdit* DBEdit_Empresa = nullptr;
  vcl::TLabel* Label_RazaoSocial = nullptr;
  vcl::TDBEdit* DBEdit_RazaoSocial = nullptr;

  void FormShow(rtl::TObject* Sender);

  // The Fundersul account of a number for the record's company (EmpresaDetalheCodigos.cpp).
  bde::TQuery* Q_ContaContabil = nullptr;
  // Reads the account, stores its id and fills or empties "Objeto Custo" and switches it.
  void verifica_conta_contabil(double conta);
  // Shows the named pages, outermost first, then focuses the named field when it can take it.
  void MostraCampo(std::initializer_list<const char*> abas, const char* campo);

 private:
  // The code fields' queries and handlers, after every control exists.
  void CriaCodigos();
};

extern TF_EmpresaDetalhe* F_EmpresaDetalhe;

}  // namespace company
