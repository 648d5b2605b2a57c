// The packages in the server's PL/pgSQL, written as ServerRoutines.h describes: the same names,
// arguments and answers as PkgVorna.cpp, PkgErro.cpp and PkgVornaFis.cpp give on the embedded
// back end. Their state lives in the server session's settings, one per value of the C++
// packages' session state.
#include "ServerPackages.h"

#include <string>

#include "pg/PgConnection.h"
#include "pg/ServerRoutines.h"

namespace erpdb {
namespace {

using ora::pg::routineName;

// A setting's value as a number, NULL when it holds none.
std::string NumberSetting(const char* name) {
  return std::string("nullif(current_setting('") + name + "', true), '')::numeric";
}

// A number to keep in a setting: '' for NULL.
std::string Kept(const std::string& number) {
  return "coalesce(trim_scale(" + number + ")::text, '')";
}

void PkgVorna(ora::pg::PgConnection& admin) {
  struct Getter {
    const char* routine;
    const char* setting;
  };
  const Getter getters[] = {
      {"VORNA.PKG_VORNA.GET_EMPRESA", "vorna.pkg_vorna.empresa"},
      {"VORNA.PKG_VORNA.GET_NO_INSERT", "vorna.pkg_vorna.no_insert"},
      {"VORNA.PKG_VORNA.GET_NO_UPDATE", "vorna.pkg_vorna.no_update"},
      {"VORNA.PKG_VORNA.GET_NO_DELETE", "vorna.pkg_vorna.no_delete"},
  };
  // STABLE: a statement that compares a column with the company may use the column's index.
  for (const Getter& g : getters)
    admin.exec("CREATE OR REPLACE FUNCTION " + routineName(g.routine) +
               "() RETURNS numeric LANGUAGE sql STABLE AS $$ SELECT " + NumberSetting(g.setting) +
               " $$");

  admin.exec("CREATE OR REPLACE FUNCTION " + routineName("VORNA.PKG_VORNA.SET_EMPRESA") +
             "(empresa text) RETURNS text[] LANGUAGE plpgsql AS $$\nBEGIN\n"
             "  PERFORM set_config('vorna.pkg_vorna.empresa', " +
             Kept("\"ORA$\".\"PLSQL_NUMBER\"(empresa)") +
             ", false);\n"
             "  RETURN NULL;\nEND $$");
  // All three converted first, so that a bad argument changes nothing.
  admin.exec("CREATE OR REPLACE FUNCTION " + routineName("VORNA.PKG_VORNA.SET_DIREITOS") +
             "(ins text, upd text, del text) RETURNS text[] LANGUAGE plpgsql AS $$\n"
             "DECLARE\n"
             "  i numeric := \"ORA$\".\"PLSQL_NUMBER\"(ins);\n"
             "  u numeric := \"ORA$\".\"PLSQL_NUMBER\"(upd);\n"
             "  d numeric := \"ORA$\".\"PLSQL_NUMBER\"(del);\n"
             "BEGIN\n"
             "  PERFORM set_config('vorna.pkg_vorna.no_insert', " +
             Kept("i") +
             ", false);\n"
             "  PERFORM set_config('vorna.pkg_vorna.no_update', " +
             Kept("u") +
             ", false);\n"
             "  PERFORM set_config('vorna.pkg_vorna.no_delete', " +
             Kept("d") +
             ", false);\n"
             "  RETURN NULL;\nEND $$");

  // Brazilian conventions, the same as the plug-ins' format settings.
  admin.exec("CREATE OR REPLACE FUNCTION " + routineName("VORNA.SET_NLS_PARAMETERS") +
             "() RETURNS text[] LANGUAGE plpgsql AS $$\nBEGIN\n"
             "  PERFORM set_config('vorna.nls_numeric_characters', ',.', false);\n"
             "  PERFORM set_config('vorna.nls_date_format', 'DD/MM/YYYY', false);\n"
             "  PERFORM set_config('vorna.nls_language', 'BRAZILIAN PORTUGUESE', false);\n"
             "  RETURN NULL;\nEND $$");
}

// The text of MensagemErro (PkgErro.cpp), rule for rule.
void PkgErro(ora::pg::PgConnection& admin) {
  admin.exec("CREATE OR REPLACE FUNCTION " + routineName("VORNA.PKG_ERRO.MENSAGEM_ERRO") +
             R"~((raw text) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  m text[];
  code integer;
  rest text;
  path text[];
  n integer;
  constraint_name text;
  field text;
  msg text;
  actual text;
  maximum text;
BEGIN
  IF raw IS NULL THEN
    RETURN NULL;
  END IF;
  -- The data layer's text when a save touched no row, or more than one.
  IF strpos(raw, 'the record was changed or deleted by another user') > 0 THEN
    RETURN 'O registro foi alterado ou excluído por outro usuário. Feche a tela e abra-a '
           'novamente.';
  END IF;
  -- The first "ORA-nnnnn", wherever the layers above put it, and its line.
  m := regexp_match(raw, 'ORA-([0-9]{5}):?([^\r\n]*)');
  IF m IS NULL THEN
    RETURN raw;
  END IF;
  code := m[1]::integer;
  rest := m[2];
  IF code IN (1, 2291, 2292) THEN
    constraint_name := coalesce((regexp_match(rest, '\(([^)]*)\)'))[1], '');
    msg := CASE code
      WHEN 1 THEN 'Registro duplicado: já existe um registro com esta chave'
      WHEN 2291 THEN
        'Registro relacionado não encontrado: o código informado não está cadastrado'
      ELSE 'O registro não pode ser excluído ou alterado: existem registros que dependem dele'
    END;
    IF constraint_name <> '' THEN
      msg := msg || ' (' || constraint_name || ')';
    END IF;
    RETURN msg || '.';
  END IF;
  IF code IN (1400, 1407, 12899, 1438) THEN
    -- The first quoted path "SCHEMA"."TABLE"."COLUMN", as far as it goes.
    m := regexp_match(rest, '"([^"]*)"((\."[^"]*")*)');
    path := CASE WHEN m IS NULL THEN ARRAY[]::text[] ELSE ARRAY[m[1]] END;
    IF m IS NOT NULL AND m[2] <> '' THEN
      path := path || ARRAY(SELECT p[1] FROM regexp_matches(m[2], '"([^"]*)"', 'g') AS p);
    END IF;
    n := cardinality(path);
    field := 'o campo';
    IF n > 0 THEN
      field := field || ' ' || path[n];
    END IF;
    IF n >= 2 THEN
      field := field || ' da tabela ' || array_to_string(path[1:n - 1], '.');
    END IF;
    IF code IN (1400, 1407) THEN
      RETURN 'O' || substr(field, 2) || ' é de preenchimento obrigatório.';
    END IF;
    IF code = 1438 THEN
      RETURN 'Valor maior que a precisão permitida para ' || field || '.';
    END IF;
    msg := 'Valor muito grande para ' || field;
    actual := coalesce((regexp_match(rest, 'actual: ([^,)]*)[,)]'))[1], '');
    maximum := coalesce((regexp_match(rest, 'maximum: ([^,)]*)[,)]'))[1], '');
    IF actual <> '' AND maximum <> '' THEN
      msg := msg || ' (tamanho informado: ' || actual || ', máximo: ' || maximum || ')';
    ELSIF maximum <> '' THEN
      msg := msg || ' (máximo: ' || maximum || ')';
    END IF;
    RETURN msg || '.';
  END IF;
  IF code = 1704 THEN
    -- A text beyond what the database takes: in a search, its LIKE pattern.
    msg := 'O texto informado é longo demais';
    IF strpos(rest, 'LIKE') > 0 THEN
      msg := msg || ' para a pesquisa';
    END IF;
    IF strpos(rest, 'at most ') > 0 THEN
      msg := msg || ' (máximo: ' || (regexp_match(rest, 'at most ([^ ]*)'))[1] || ' bytes)';
    END IF;
    RETURN msg || '.';
  END IF;
  RETURN raw;
END $$)~");
}

// A failed accounting posting leaves its inconsistencies in the session until
// ZERA_INCONSISTENCIA, as a JSON array of rows of six values in one setting: they outlive the
// failure that staged them (see ServerRoutines.h), and GRAVA_INCONSISTENCIA writes them into
// the session's INCONSISTENCIA_CONTABILIZACAO.
constexpr const char* kStaged = "vorna.pkg_contabilizacao.inconsistencias";

void PkgVornaFis(ora::pg::PgConnection& admin) {
  const std::string staged = std::string("nullif(current_setting('") + kStaged + "', true), '')";
  // Stages one row (company, key, kind, document, description; the date is the server's) and
  // gives the rows staged so far.
  const std::string registra = routineName("VORNA_FIS.PKG_CONTABILIZACAO.REGISTRA");
  admin.exec("CREATE OR REPLACE FUNCTION " + registra +
             "(empresa text, chave text, especie text, documento text, descricao text) RETURNS "
             "text LANGUAGE plpgsql AS $$\n"
             "DECLARE\n"
             "  staged_rows jsonb := coalesce(" +
             staged +
             "::jsonb, '[]'::jsonb) || jsonb_build_array(jsonb_build_array(\n"
             "    \"ORA$\".\"PLSQL_NUMBER\"(empresa), date_trunc('day', localtimestamp(0)),\n"
             "    \"ORA$\".\"PLSQL_NUMBER\"(chave), especie, documento, descricao));\n"
             "BEGIN\n"
             "  PERFORM set_config('" +
             kStaged +
             "', staged_rows::text, false);\n"
             "  RETURN staged_rows::text;\n"
             "END $$");
  const char* args = "(empresa text, chave text, especie text, documento text, descricao text)";
  const char* passed = "(empresa, chave, especie, documento, descricao)";
  // Records a row without failing, so that several rows can stand before one failing call.
  admin.exec("CREATE OR REPLACE FUNCTION " +
             routineName("VORNA_FIS.PKG_CONTABILIZACAO.TESTE_REGISTRA") + args +
             " RETURNS text[] LANGUAGE plpgsql AS $$\nBEGIN\n  PERFORM " + registra + passed +
             ";\n  RETURN NULL;\nEND $$");
  // Stages one failed posting for tests and the demo and fails with the posting's "CTB_ONLINE"
  // error (ORA-20001), the staged rows kept.
  admin.exec("CREATE OR REPLACE FUNCTION " +
             routineName("VORNA_FIS.PKG_CONTABILIZACAO.TESTE_FALHA") + args +
             " RETURNS text[] LANGUAGE plpgsql AS $$\n"
             "DECLARE\n  staged_rows text := " +
             registra + passed +
             ";\nBEGIN\n"
             "  RETURN ARRAY['ORA-20001: CTB_ONLINE - Contabilização não realizada: ' || "
             "coalesce(descricao, ''), '" +
             kStaged + "', staged_rows];\nEND $$");
  admin.exec(
      "CREATE OR REPLACE FUNCTION " +
      routineName("VORNA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA") +
      "() RETURNS text[] LANGUAGE plpgsql AS $$\nBEGIN\n"
      "  INSERT INTO pg_temp.\"INCONSISTENCIA_CONTABILIZACAO\" (\"CODIGO_EMPRESA\", \"DATA\", "
      "\"CHAVE\", \"ESPECIE\", \"DOCUMENTO\", \"DESCRICAO_ERRO\")\n"
      "  SELECT (r ->> 0)::numeric, (r ->> 1)::timestamp, (r ->> 2)::numeric, r ->> 3, r ->> 4, "
      "r ->> 5\n"
      "    FROM jsonb_array_elements(coalesce(" +
      staged +
      "::jsonb, '[]'::jsonb)) WITH ORDINALITY AS s(r, n) ORDER BY n;\n"
      "  RETURN NULL;\nEND $$");
  admin.exec("CREATE OR REPLACE FUNCTION " +
             routineName("VORNA_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA") +
             "() RETURNS text[] LANGUAGE plpgsql AS $$\nBEGIN\n  PERFORM set_config('" + kStaged +
             "', '', false);\n  RETURN NULL;\nEND $$");
  // Called per row inside queries. In PL/pgSQL, whose body names its table only when it runs:
  // the packages may be made before the tables are.
  admin.exec("CREATE OR REPLACE FUNCTION " +
             routineName("VORNA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS") +
             "(id numeric) RETURNS numeric LANGUAGE plpgsql STABLE AS $$\nBEGIN\n"
             "  RETURN (SELECT count(*) FROM \"VORNA_FIS\".\"CONTA_CONTABIL\" WHERE "
             "\"CODIGO_CONTA_PAI\" = id);\nEND $$");
}

}  // namespace

void InstallServerPackages(ora::pg::PgConnection& admin) {
  PkgVorna(admin);
  PkgErro(admin);
  PkgVornaFis(admin);
}

}  // namespace erpdb
