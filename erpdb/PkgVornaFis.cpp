#include "PkgVornaFis.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "PackageSupport.h"

namespace erpdb {
namespace {

// A failed accounting posting leaves its inconsistencies in the session (as the posting
// package's collection does) until ZERA_INCONSISTENCIA. They are kept as one session value, so
// that the session's other values stay few: each row is six values in a row of bytes.
constexpr const char* kStaged = "PKG_CONTABILIZACAO.INCONSISTENCIAS";
constexpr std::size_t kColumns =
    6;  // CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO

template <typename T>
void Put(ora::Bytes& out, T v) {
  const auto* p = reinterpret_cast<const unsigned char*>(&v);
  out.insert(out.end(), p, p + sizeof v);
}

template <typename T>
T Take(const ora::Bytes& in, std::size_t& pos) {
  T v;
  std::memcpy(&v, in.data() + pos, sizeof v);
  pos += sizeof v;
  return v;
}

void Encode(ora::Bytes& out, const ora::Value& v) {
  out.push_back(static_cast<unsigned char>(v.type()));
  switch (v.type()) {
    case ora::Value::Type::Null:
      break;
    case ora::Value::Type::Integer:
      Put(out, v.asInteger());
      break;
    case ora::Value::Type::Real:
      Put(out, v.asReal());
      break;
    case ora::Value::Type::Text:
      Put(out, static_cast<std::uint32_t>(v.asText().size()));
      out.insert(out.end(), v.asText().begin(), v.asText().end());
      break;
    case ora::Value::Type::Blob:
      Put(out, static_cast<std::uint32_t>(v.asBlob().size()));
      out.insert(out.end(), v.asBlob().begin(), v.asBlob().end());
      break;
  }
}

ora::Value Decode(const ora::Bytes& in, std::size_t& pos) {
  auto type = static_cast<ora::Value::Type>(in[pos++]);
  switch (type) {
    case ora::Value::Type::Integer:
      return ora::Value::integer(Take<std::int64_t>(in, pos));
    case ora::Value::Type::Real:
      return ora::Value::real(Take<double>(in, pos));
    case ora::Value::Type::Text:
    case ora::Value::Type::Blob: {
      auto n = Take<std::uint32_t>(in, pos);
      auto first = in.begin() + static_cast<std::ptrdiff_t>(pos);
      pos += n;
      if (type == ora::Value::Type::Text) return ora::Value::text(std::string(first, first + n));
      return ora::Value::blob(ora::Bytes(first, first + n));
    }
    case ora::Value::Type::Null:
      break;
  }
  return {};
}

// Records the staged rows in the session's INCONSISTENCIA_CONTABILIZACAO.
void GravaInconsistencia(ora::Connection& c, std::span<const ora::Value>) {
  ora::Value staged = c.state().get(kStaged);
  if (staged.isNull()) return;
  const ora::Bytes& rows = staged.asBlob();
  auto insert = c.prepare(
      "INSERT INTO VORNA_FIS.INCONSISTENCIA_CONTABILIZACAO (CODIGO_EMPRESA, DATA, CHAVE, "
      "ESPECIE, DOCUMENTO, DESCRICAO_ERRO) VALUES (:1, :2, :3, :4, :5, :6)");
  for (std::size_t pos = 0; pos < rows.size();) {
    for (std::size_t col = 0; col < kColumns; ++col)
      insert->bind(static_cast<int>(col), Decode(rows, pos));
    insert->execute();
  }
}

void ZeraInconsistencia(ora::Connection& c, std::span<const ora::Value>) {
  c.state().erase(kStaged);
}

// Stages one inconsistency of a posting, as the real posting routine collects them. Arguments:
// company, key, document kind, document, description; the date is the server's. Each call adds
// a row; they stay until ZERA_INCONSISTENCIA.
void Registra(ora::Connection& c, std::span<const ora::Value> args) {
  ora::Value staged = c.state().get(kStaged);
  ora::Bytes rows = staged.isNull() ? ora::Bytes() : staged.asBlob();
  Encode(rows, ora::plsql::numberArg(c, args, 0));
  Encode(rows, c.scalar("SELECT TRUNC(SYSDATE) FROM DUAL"));
  Encode(rows, ora::plsql::numberArg(c, args, 1));
  for (std::size_t i = 2; i < 5; ++i) Encode(rows, args[i]);  // kind, document, description
  c.state().set(kStaged, ora::Value::blob(std::move(rows)));
}

// Records a row without failing, so that several rows can stand before one failing call.
void TesteRegistra(ora::Connection& c, std::span<const ora::Value> args) {
  Registra(c, args);
}

// Stages one failed posting for tests and the demo and fails with the posting's "CTB_ONLINE"
// error (ORA-20001).
void TesteFalha(ora::Connection& c, std::span<const ora::Value> args) {
  Registra(c, args);
  throw ora::OraError(
      20001, "CTB_ONLINE - Contabilização não realizada: " + ora::plsql::textArg(c, args, 4));
}

ora::Value PossuiFilhos(ora::Connection& c, std::span<const ora::Value> args) {
  ora::Value id = ora::plsql::numberArg(c, args, 0);
  if (id.isNull()) return ora::Value::integer(0);
  std::array<ora::Value, 1> params = {id};
  ora::Value n =
      c.scalar("SELECT COUNT(*) FROM VORNA_FIS.CONTA_CONTABIL WHERE CODIGO_CONTA_PAI = :1", params);
  return n.isNull() ? ora::Value::integer(0) : ora::Value::integer(n.asInteger());
}

}  // namespace

void RegisterPkgVornaFis(ora::Registry& r) {
  r.addProcedure(
      {"VORNA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA", 0, 0, GravaInconsistencia});
  r.addProcedure(
      {"VORNA_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA", 0, 0, ZeraInconsistencia});
  r.addProcedure({"VORNA_FIS.PKG_CONTABILIZACAO.TESTE_FALHA", 5, 5, TesteFalha});
  r.addProcedure({"VORNA_FIS.PKG_CONTABILIZACAO.TESTE_REGISTRA", 5, 5, TesteRegistra});
  r.addFunction(
      {"VORNA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS", 1, 1, ora::Kind::Number, PossuiFilhos});
}

}  // namespace erpdb
