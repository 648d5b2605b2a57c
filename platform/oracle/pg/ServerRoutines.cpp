#include "pg/ServerRoutines.h"

#include <vector>

#include "pg/PgConnection.h"
#include "pg/PgErrors.h"

namespace ora::pg {

namespace {

std::string serverName(std::string_view name) {
  std::string q = "\"";
  for (char ch : name) q += ch == '"' ? std::string("\"\"") : std::string(1, ch);
  return q + "\"";
}

}  // namespace

std::string routineName(std::string_view qualifiedName) {
  std::vector<std::string_view> parts;
  for (size_t from = 0;;) {
    size_t dot = qualifiedName.find('.', from);
    parts.push_back(qualifiedName.substr(from, dot - from));
    if (dot == std::string_view::npos) break;
    from = dot + 1;
  }
  if (parts.size() == 1) return serverName(parts[0]);
  std::string name(parts[1]);
  for (size_t i = 2; i < parts.size(); ++i) name += "$" + std::string(parts[i]);
  return serverName(parts[0]) + "." + serverName(name);
}

void installRoutineSupport(PgConnection& admin) {
  admin.exec("CREATE SCHEMA IF NOT EXISTS \"ORA$\"");
  admin.exec("GRANT USAGE ON SCHEMA \"ORA$\" TO PUBLIC");
  admin.exec(std::string(R"(
CREATE OR REPLACE FUNCTION "ORA$"."RAISE"(code integer, message text) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  RAISE EXCEPTION USING ERRCODE = ')") +
             kRaisedSqlstate + R"(',
    MESSAGE = 'ORA-' || lpad(code::text, 5, '0') || ': ' || coalesce(message, '');
END $$)");
  // A text as PL/SQL converts it to a number: the session's decimal character and no group
  // separators; ORA-06502 for anything else. A '.' is a decimal point as well, since a number
  // reaches a procedure written so (PLSQL_ARG, and a bound number as the session sends it).
  admin.exec(R"(
CREATE OR REPLACE FUNCTION "ORA$"."PLSQL_NUMBER"(v text) RETURNS numeric
LANGUAGE plpgsql STABLE AS $$
DECLARE
  nls text := coalesce(nullif(current_setting('vorna.nls_numeric_characters', true), ''), '.,');
  t text := replace(btrim(v, E' \t\r\n\f\v'), substr(nls, 1, 1), '.');
BEGIN
  IF v IS NULL THEN
    RETURN NULL;
  END IF;
  IF t !~ '^[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?$' THEN
    PERFORM "ORA$"."RAISE"(6502,
      'PL/SQL: numeric or value error: character to number conversion error');
  END IF;
  RETURN trim_scale(t::numeric);
END $$)");
  // An argument of a procedure's call as the procedure takes it (see ServerRoutines.h).
  admin.exec(R"(
CREATE OR REPLACE FUNCTION "ORA$"."PLSQL_ARG"(v text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT v $$)");
  admin.exec(R"(
CREATE OR REPLACE FUNCTION "ORA$"."PLSQL_ARG"(v numeric) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT trim_scale(v)::text $$)");
  // The package state a failed procedure keeps: {error, name, value, ...}; only the engine's
  // own settings.
  admin.exec(R"(
CREATE OR REPLACE FUNCTION "ORA$"."KEEP_STATE"(kept text[]) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  FOR i IN 2 .. coalesce(array_length(kept, 1), 0) - 1 BY 2 LOOP
    IF kept[i] LIKE 'vorna.%' THEN
      PERFORM set_config(kept[i], coalesce(kept[i + 1], ''), false);
    END IF;
  END LOOP;
END $$)");
}

}  // namespace ora::pg
