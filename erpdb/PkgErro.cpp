#include "PkgErro.h"

#include <cctype>
#include <vector>

#include "PackageSupport.h"

namespace erpdb {
namespace {

struct OraText {
  int code = -1;
  std::string_view rest;  // what follows "ORA-nnnnn:" up to the end of its line
};

// The first "ORA-nnnnn" in the text, wherever the layers above put it.
OraText FirstOraError(std::string_view raw) {
  for (std::size_t p = raw.find("ORA-"); p != std::string_view::npos; p = raw.find("ORA-", p + 1)) {
    if (p + 9 > raw.size()) break;
    int code = 0;
    bool digits = true;
    for (std::size_t i = p + 4; i < p + 9; ++i) {
      if (!std::isdigit(static_cast<unsigned char>(raw[i])))
        digits = false;
      else
        code = code * 10 + (raw[i] - '0');
    }
    if (!digits) continue;
    std::string_view rest = raw.substr(p + 9);
    if (!rest.empty() && rest.front() == ':') rest.remove_prefix(1);
    rest = rest.substr(0, rest.find_first_of("\r\n"));
    return {code, rest};
  }
  return {};
}

// "(SCHEMA.NAME)" of a constraint message.
std::string ConstraintName(std::string_view rest) {
  std::size_t open = rest.find('(');
  if (open == std::string_view::npos) return {};
  std::size_t close = rest.find(')', open);
  if (close == std::string_view::npos) return {};
  return std::string(rest.substr(open + 1, close - open - 1));
}

// The parts of the first quoted path "SCHEMA"."TABLE"."COLUMN".
std::vector<std::string> QuotedPath(std::string_view rest) {
  std::vector<std::string> parts;
  std::size_t p = rest.find('"');
  while (p != std::string_view::npos) {
    std::size_t close = rest.find('"', p + 1);
    if (close == std::string_view::npos) break;
    parts.emplace_back(rest.substr(p + 1, close - p - 1));
    if (close + 2 < rest.size() && rest[close + 1] == '.' && rest[close + 2] == '"')
      p = close + 2;
    else
      break;
  }
  return parts;
}

// The value after `label` ("actual: "), up to the next "," or ")".
std::string Figure(std::string_view rest, std::string_view label) {
  std::size_t p = rest.find(label);
  if (p == std::string_view::npos) return {};
  p += label.size();
  std::size_t e = rest.find_first_of(",)", p);
  if (e == std::string_view::npos) return {};
  return std::string(rest.substr(p, e - p));
}

std::string InParentheses(const std::string& name) {
  return name.empty() ? std::string() : " (" + name + ")";
}

// "o campo UF da tabela VORNA_FIS.EMPRESA", as far as the path names them.
std::string FieldOf(const std::vector<std::string>& path) {
  if (path.empty()) return "o campo";
  std::string s = "o campo " + path.back();
  if (path.size() >= 2) {
    std::string table;
    for (std::size_t i = 0; i + 1 < path.size(); ++i) table += (i ? "." : "") + path[i];
    s += " da tabela " + table;
  }
  return s;
}

}  // namespace

std::string MensagemErro(std::string_view raw) {
  // The data layer's text when a save touched no row, or more than one: the row as the screen
  // read it is gone or has another key.
  if (raw.find("the record was changed or deleted by another user") != std::string_view::npos)
    return "O registro foi alterado ou excluído por outro usuário. Feche a tela e abra-a "
           "novamente.";
  OraText e = FirstOraError(raw);
  switch (e.code) {
    case 1:
      return "Registro duplicado: já existe um registro com esta chave" +
             InParentheses(ConstraintName(e.rest)) + ".";
    case 2291:
      return "Registro relacionado não encontrado: o código informado não está cadastrado" +
             InParentheses(ConstraintName(e.rest)) + ".";
    case 2292:
      return "O registro não pode ser excluído ou alterado: existem registros que dependem dele" +
             InParentheses(ConstraintName(e.rest)) + ".";
    case 1400:
    case 1407: {
      std::string field = FieldOf(QuotedPath(e.rest));
      field[0] = 'O';
      return field + " é de preenchimento obrigatório.";
    }
    case 12899: {
      std::string s = "Valor muito grande para " + FieldOf(QuotedPath(e.rest));
      std::string actual = Figure(e.rest, "actual: ");
      std::string maximum = Figure(e.rest, "maximum: ");
      if (!actual.empty() && !maximum.empty())
        s += " (tamanho informado: " + actual + ", máximo: " + maximum + ")";
      else if (!maximum.empty())
        s += " (máximo: " + maximum + ")";
      return s + ".";
    }
    case 1704: {
      // A text beyond what the database takes: in a search, its LIKE pattern.
      std::string s = "O texto informado é longo demais";
      if (e.rest.find("LIKE") != std::string_view::npos) s += " para a pesquisa";
      std::size_t at = e.rest.find("at most ");
      if (at != std::string_view::npos) {
        std::string_view n = e.rest.substr(at + 8);
        n = n.substr(0, n.find(' '));
        s += " (máximo: " + std::string(n) + " bytes)";
      }
      return s + ".";
    }
    case 1438:
      return "Valor maior que a precisão permitida para " + FieldOf(QuotedPath(e.rest)) + ".";
    default:
      return std::string(raw);
  }
}

std::string MensagemSessao(std::string_view raw, Gravacao gravacao) {
  struct Falha {
    int code;
    const char* mensagem;
  };
  static constexpr Falha kFalhas[] = {
      {12541,
       "Não foi possível conectar ao servidor de banco de dados (ORA-12541). Verifique se o "
       "servidor está no ar e o endereço em DATABASE_URL."},
      {12170,
       "O servidor de banco de dados não respondeu a tempo (ORA-12170). Verifique se o servidor "
       "está no ar e o endereço em DATABASE_URL."},
      {12514, "O banco de dados indicado em DATABASE_URL não existe no servidor (ORA-12514)."},
      {1033,
       "O servidor de banco de dados está sendo iniciado ou desligado (ORA-01033). Aguarde um "
       "instante e tente novamente."},
      {1017,
       "Usuário ou senha do banco de dados inválidos (ORA-01017). Verifique as configurações "
       "DB_USER e DB_PASSWORD."},
      {1979,
       "Senha do papel VORNA_USER inválida (ORA-01979). Verifique a configuração ROLE_PASSWORD."},
      {1924,
       "O usuário do banco de dados não tem o papel VORNA_USER (ORA-01924). Peça ao "
       "administrador do banco de dados que conceda o papel a este usuário."},
      {1013,
       "O banco de dados cancelou a operação por exceder o tempo limite (ORA-01013); ela não foi "
       "concluída. Tente novamente e, se o problema continuar, avise o administrador do banco "
       "de dados."},
  };
  const int code = FirstOraError(raw).code;
  // Nothing reconnects by itself: a new start of the program opens a new session.
  if (code == 3113) {
    switch (gravacao) {
      case Gravacao::NaoConfirmada:
        return "A conexão com o banco de dados foi perdida antes de a gravação ser confirmada "
               "(ORA-03113): nada desta gravação foi registrado no servidor. Feche o programa e "
               "abra-o novamente para reconectar e refaça a alteração.";
      case Gravacao::Incerta:
        return "A conexão com o banco de dados foi perdida durante a confirmação da gravação "
               "(ORA-03113): ela pode ou não ter sido registrada no servidor. Feche o programa e "
               "abra-o novamente para reconectar e confira se a alteração foi gravada antes de "
               "refazê-la.";
      case Gravacao::Desconhecida:
        return "A conexão com o banco de dados foi perdida (ORA-03113). O que já foi gravado "
               "continua no servidor; se uma gravação estava em andamento, confira-a depois de "
               "reconectar. Feche o programa e abra-o novamente para reconectar.";
    }
  }
  for (const Falha& f : kFalhas)
    if (f.code == code) return f.mensagem;
  return {};
}

void RegisterPkgErro(ora::Registry& r) {
  r.addFunction({"VORNA.PKG_ERRO.MENSAGEM_ERRO", 1, 1, ora::Kind::Varchar,
                 [](ora::Connection& c, std::span<const ora::Value> args) {
                   if (args.empty() || args[0].isNull()) return ora::Value();
                   return ora::Value::text(MensagemErro(ora::plsql::textArg(c, args, 0)));
                 }});
}

}  // namespace erpdb
