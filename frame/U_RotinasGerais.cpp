#include "U_RotinasGerais.h"

#include "db/Fields.h"
#include "db/Query.h"
#include "rtl/SysUtils.h"
#include "vcl/Application.h"
#include "vcl/Graphics.h"

namespace frame {

std::unique_ptr<bde::TQuery> NovaQuery(std::initializer_list<std::string> linhas) {
  auto q = std::make_unique<bde::TQuery>(nullptr);
  q->SetDatabaseName(kDataBase);
  for (const std::string& l : linhas) q->SQL().Add(l);
  return q;
}

TCursorEspera::TCursorEspera() {
  vcl::Screen().SetCursor(vcl::crHourGlass);
}

TCursorEspera::~TCursorEspera() {
  vcl::Screen().SetCursor(vcl::crDefault);
}

std::string BuscaNomeEmpresa(double empresa) {
  if (empresa <= 0) return "<Todas>";
  auto q =
      NovaQuery({"select RAZAO_SOCIAL NOME from VORNA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"});
  q->ParamByName("empresa")->SetAsFloat(empresa);
  q->Open();
  return rtl::UpperCase(q->FieldByName("NOME")->AsString());
}

std::unique_ptr<vcl::TPicture> LogotipoEmpresa() {
  try {
    auto q = NovaQuery({"SELECT LOGOTIPO FROM VORNA_FIS.EMPRESA",
                        " WHERE CODIGO_EMPRESA = VORNA.PKG_VORNA.GET_EMPRESA"});
    q->Open();
    bde::TField* f = q->FieldByName("LOGOTIPO");
    if (q->IsEmpty() || f->IsNull()) return nullptr;
    std::vector<unsigned char> bytes = f->Value().ToBytes();
    // The register stores Windows bitmaps; anything else is not a logo.
    if (bytes.size() < 2 || bytes[0] != 'B' || bytes[1] != 'M') return nullptr;
    auto logo = std::make_unique<vcl::TPicture>();
    logo->LoadFromBytes(bytes);
    return logo;
  } catch (...) {
    // A missing logo never stops a listing.
    return nullptr;
  }
}

rtl::Variant BuscaValor(const std::string& tabela, const std::string& coluna,
                        const std::string& chave, const std::string& condicao,
                        const rtl::Variant& valor) {
  auto q = NovaQuery({"SELECT " + coluna + " FROM " + tabela + " WHERE " + chave + " = :1"});
  if (!condicao.empty()) q->SQL().Add("AND (" + condicao + ")");
  q->ParamByName("1")->SetAsString(rtl::VarToStr(valor));
  q->Open();
  if (q->IsEmpty()) return rtl::Variant::Null();
  return q->Fields(0)->Value();
}

rtl::Variant BuscaConfiguracao(const std::string& coluna) {
  auto q = NovaQuery({"SELECT " + coluna + " FROM VORNA.CONFIG_VORNA"});
  q->Open();
  if (q->IsEmpty()) return rtl::Variant::Null();
  return q->FieldByName(coluna)->Value();
}

rtl::Variant EmpresaAtual() {
  auto q = NovaQuery({"select VORNA.PKG_VORNA.Get_Empresa EMPRESA from dual"});
  q->Open();
  return rtl::Variant(q->FieldByName("EMPRESA")->AsInteger());
}

double ProximoSequencial(const std::string& sequencia) {
  std::string nome = rtl::Trim(sequencia);
  try {
    auto q = NovaQuery({"SELECT " + nome + ".NEXTVAL SEQUENCIAL FROM DUAL"});
    q->Open();
    return q->FieldByName("SEQUENCIAL")->AsFloat();
  } catch (...) {
    throw rtl::Exception("Sequence " + nome + " não existe!");
  }
}

rtl::TDateTime DataHoraServidor() {
  auto q = NovaQuery({"SELECT SYSDATE \"Data\" FROM DUAL"});
  q->Open();
  return q->FieldByName("Data")->AsDateTime();
}

bool RegistroAlterado(bde::TQuery* query) {
  if (query == nullptr || !query->Active() || query->IsEmpty()) return false;
  const bde::TDataSetState state = query->State();
  for (int i = 0; i < query->FieldCount(); ++i) {
    bde::TField* f = query->Fields(i);
    if (f->InheritsFrom("TBlobField")) {
      if (static_cast<bde::TBlobField*>(f)->Modified()) return true;
      continue;
    }
    if (state == bde::dsEdit && rtl::VarToStr(f->NewValue()) != rtl::VarToStr(f->OldValue()))
      return true;
    if (state == bde::dsInsert && !f->IsNull()) return true;
  }
  return false;
}

std::string SubstituiTexto(const std::string& texto, const std::string& antigo,
                           const std::string& novo) {
  if (antigo.empty()) return texto;
  std::string out;
  out.reserve(texto.size());
  std::size_t from = 0;
  for (std::size_t at; (at = texto.find(antigo, from)) != std::string::npos;
       from = at + antigo.size())
    out.append(texto, from, at - from).append(novo);
  out.append(texto, from, std::string::npos);
  return out;
}

void ParametrosBDE(std::string& parametros) {
  parametros.clear();
  {
    auto q =
        NovaQuery({"select * from vorna.vorna_session where name like '*BDE*%' order by n_value"});
    q->Open();
    bde::TField* name = q->FieldByName("NAME");
    bde::TField* value = q->FieldByName("C_VALUE");
    for (q->First(); !q->Eof(); q->Next())
      parametros +=
          SubstituiTexto(name->AsString(), "*BDE*", "") + "=" + value->AsString() + "\r\n";
  }
  auto del = NovaQuery({"delete vorna.vorna_session where name like '*BDE*%'"});
  del->ExecSQL();
}

}  // namespace frame
