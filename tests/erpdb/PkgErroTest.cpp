#include "PkgErro.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using erpdb::Gravacao;
using erpdb::MensagemSessao;

// The engine's texts of the faults of a session, as the host and the error window get them:
// each gives the user's message, which keeps the code and says what to do or what became of
// the save.
TEST(MensagemSessao, TellsEachFaultOfTheSession) {
  struct Case {
    const char* raw;
    Gravacao gravacao;
    const char* says;  // a part of the message that must be there
  };
  const Case cases[] = {
      {"ORA-12541: TNS:no listener (host 127.0.0.1, port 1)", Gravacao::Desconhecida,
       "Não foi possível conectar ao servidor de banco de dados (ORA-12541). Verifique se o "
       "servidor está no ar e o endereço em DATABASE_URL."},
      {"ORA-12170: TNS:Connect timeout occurred (host db.example, port 5432)",
       Gravacao::Desconhecida, "não respondeu a tempo (ORA-12170)"},
      {"ORA-12514: TNS:listener does not currently know of service requested in connect "
       "descriptor",
       Gravacao::Desconhecida, "DATABASE_URL não existe no servidor (ORA-12514)"},
      {"ORA-01033: ORACLE initialization or shutdown in progress", Gravacao::Desconhecida,
       "(ORA-01033)"},
      {"ORA-01017: invalid username/password; logon denied", Gravacao::Desconhecida,
       "Usuário ou senha do banco de dados inválidos (ORA-01017)."},
      {"ORA-01979: missing or invalid password for role 'VORNA_USER'", Gravacao::Desconhecida,
       "Senha do papel VORNA_USER inválida (ORA-01979)."},
      {"ORA-01924: role 'VORNA_USER' not granted or does not exist", Gravacao::Desconhecida,
       "não tem o papel VORNA_USER (ORA-01924)"},
      {"ORA-01013: user requested cancel of current operation", Gravacao::Desconhecida,
       "tempo limite (ORA-01013)"},
      // A lost session: what became of the save is what the data layer knew of it.
      {"ORA-03113: end-of-file on communication channel", Gravacao::Desconhecida,
       "A conexão com o banco de dados foi perdida (ORA-03113)."},
      {"ORA-03113: end-of-file on communication channel", Gravacao::NaoConfirmada,
       "nada desta gravação foi registrado no servidor"},
      {"ORA-03113: end-of-file on communication channel", Gravacao::Incerta,
       "pode ou não ter sido registrada no servidor"},
      // The layers above may put their own words before the engine's text.
      {"General SQL error.\r\nORA-03113: end-of-file on communication channel", Gravacao::Incerta,
       "(ORA-03113)"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.raw);
    const std::string m = MensagemSessao(k.raw, k.gravacao);
    EXPECT_NE(m.find(k.says), std::string::npos) << m;
    // The address the engine's text named stays out.
    EXPECT_EQ(m.find("127.0.0.1"), std::string::npos) << m;
    EXPECT_EQ(m.find("db.example"), std::string::npos) << m;
    EXPECT_EQ(m.find("ORA-", m.find("ORA-") + 1), std::string::npos) << "one code only: " << m;
  }
  // Every reconnection message tells how to reconnect, since nothing does by itself.
  for (Gravacao g : {Gravacao::Desconhecida, Gravacao::NaoConfirmada, Gravacao::Incerta})
    EXPECT_NE(MensagemSessao("ORA-03113: end-of-file on communication channel", g)
                  .find("Feche o programa e abra-o novamente"),
              std::string::npos);
}

// Errors of the data, and texts without a code, are the package's to translate.
TEST(MensagemSessao, LeavesOtherErrorsToThePackage) {
  for (const char* raw : {"ORA-00001: unique constraint (VORNA_FIS.PK_EMPRESA) violated",
                          "ORA-00942: table or view does not exist", "Falha de comunicação",
                          "ORA-1017 without its five digits", ""}) {
    SCOPED_TRACE(raw);
    EXPECT_EQ(MensagemSessao(raw, Gravacao::Incerta), "");
  }
}

}  // namespace
