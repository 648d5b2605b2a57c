// The engine's Oracle functions as SQL and PL/pgSQL functions of the schema "ORA$", written here
// so that any PostgreSQL 15 database gets them from the administrator's session alone, with no
// file on the server's machine. They answer as the embedded back end's C++ functions do
// (SqlFunctions.cpp, DateFunctions.cpp, DateFormat.cpp, Nls.cpp) for what the server runs, and
// refuse the rest with Oracle's code. What depends on the session's NLS reads it from the
// session's settings vorna.nls_* (empty or unset: the engine's default) and is STABLE, so that
// a prepared plan never keeps one session's answer; the rest is IMMUTABLE.
//
// An error is raised with the SQLSTATE VR000 and the message "ORA-nnnnn: text" (PgErrors.cpp
// reads it back); no text here ever quotes a value.
//
// The conversions of a text meeting a number or a date take "ORA$".number_in and "ORA$".date_in,
// domains of text, so that a literal of the statement finds them beside the overloads for
// numbers and dates. A value bound alone as their argument is converted by the client instead
// (PgValue.h).
#include "pg/ServerFunctions.h"

#include "pg/PgConnection.h"
#include "pg/ServerRoutines.h"

namespace ora::pg {

namespace {

// Every statement can run again on a database that already has it: the schema is made IF NOT
// EXISTS, each domain inside a block that swallows duplicate_object (each of number1 to number18
// in its own block, so one that exists does not stop the rest; number3 allows -999 to 999), and
// each function with CREATE OR REPLACE. The domains come before the functions that take them, and
// each LANGUAGE sql function after those its body calls, as the server checks a sql body when it
// is created by default. In date_items' list a longer element stays before any element it begins
// with (MONTH before MON, HH24 before HH, DDD before DD before D), since the first match wins.
constexpr const char* kSchema = R"sql(
CREATE SCHEMA IF NOT EXISTS "ORA$";
GRANT USAGE ON SCHEMA "ORA$" TO PUBLIC;
DO $do$ BEGIN
  CREATE DOMAIN "ORA$".date_in AS text;
EXCEPTION WHEN duplicate_object THEN NULL;
END $do$;
DO $do$ BEGIN
  CREATE DOMAIN "ORA$".number_in AS text;
EXCEPTION WHEN duplicate_object THEN NULL;
END $do$;
-- NUMBER(p) for p up to 18 is a whole number of at most p digits: a bigint, whose comparisons
-- the server may use an index for under row security (numeric's are not leakproof).
DO $do$ BEGIN
  FOR p IN 1..18 LOOP
    BEGIN
      EXECUTE format('CREATE DOMAIN "ORA$".%I AS bigint CONSTRAINT number_precision '
                     'CHECK (VALUE BETWEEN -%s AND %s)', 'number' || p, repeat('9', p), repeat('9', p));
    EXCEPTION WHEN duplicate_object THEN NULL;
    END;
  END LOOP;
END $do$;

CREATE OR REPLACE FUNCTION "ORA$".fail(code int, msg text) RETURNS void
LANGUAGE plpgsql VOLATILE AS $f$
BEGIN
  RAISE EXCEPTION USING ERRCODE = 'VR000', MESSAGE = 'ORA-' || lpad(code::text, 5, '0') || ': ' || msg;
END $f$;

-- The session's NLS settings.
CREATE OR REPLACE FUNCTION "ORA$".nls_date_format() RETURNS text LANGUAGE sql STABLE AS $f$
  SELECT coalesce(nullif(current_setting('vorna.nls_date_format', true), ''), 'DD/MM/YYYY')
$f$;
CREATE OR REPLACE FUNCTION "ORA$".nls_numeric_characters() RETURNS text LANGUAGE sql STABLE AS $f$
  SELECT CASE WHEN char_length(current_setting('vorna.nls_numeric_characters', true)) >= 2
              THEN current_setting('vorna.nls_numeric_characters', true) ELSE '.,' END
$f$;
-- Month and day names of NLS_LANGUAGE: 0 months, 1 their abbreviations, 2 days from Sunday, 3
-- their abbreviations.
CREATE OR REPLACE FUNCTION "ORA$".names(kind int) RETURNS text[] LANGUAGE sql STABLE AS $f$
  SELECT CASE WHEN upper(coalesce(current_setting('vorna.nls_language', true), '')) = 'BRAZILIAN PORTUGUESE'
  THEN CASE kind
    WHEN 0 THEN ARRAY['JANEIRO','FEVEREIRO','MARÇO','ABRIL','MAIO','JUNHO','JULHO','AGOSTO','SETEMBRO','OUTUBRO','NOVEMBRO','DEZEMBRO']
    WHEN 1 THEN ARRAY['JAN','FEV','MAR','ABR','MAI','JUN','JUL','AGO','SET','OUT','NOV','DEZ']
    WHEN 2 THEN ARRAY['DOMINGO','SEGUNDA-FEIRA','TERÇA-FEIRA','QUARTA-FEIRA','QUINTA-FEIRA','SEXTA-FEIRA','SÁBADO']
    ELSE ARRAY['DOM','SEG','TER','QUA','QUI','SEX','SÁB'] END
  ELSE CASE kind
    WHEN 0 THEN ARRAY['JANUARY','FEBRUARY','MARCH','APRIL','MAY','JUNE','JULY','AUGUST','SEPTEMBER','OCTOBER','NOVEMBER','DECEMBER']
    WHEN 1 THEN ARRAY['JAN','FEB','MAR','APR','MAY','JUN','JUL','AUG','SEP','OCT','NOV','DEC']
    WHEN 2 THEN ARRAY['SUNDAY','MONDAY','TUESDAY','WEDNESDAY','THURSDAY','FRIDAY','SATURDAY']
    ELSE ARRAY['SUN','MON','TUE','WED','THU','FRI','SAT'] END
  END
$f$;

-- Dates within Oracle's years, 4712 BC to 9999.
CREATE OR REPLACE FUNCTION "ORA$".checked(d timestamp) RETURNS timestamp
LANGUAGE plpgsql IMMUTABLE AS $f$
BEGIN
  IF d < '4712-01-01 00:00:00 BC'::timestamp OR d >= '10000-01-01 00:00:00'::timestamp THEN
    PERFORM "ORA$".fail(1841, '(full) year must be between -4713 and +9999, and not be 0');
  END IF;
  RETURN d;
END $f$;

-- Days since 30/12/1899 with the time of day as the fraction, in whole seconds.
CREATE OR REPLACE FUNCTION "ORA$".from_days(days float8) RETURNS timestamp
LANGUAGE plpgsql IMMUTABLE AS $f$
BEGIN
  IF days IS NULL THEN RETURN NULL; END IF;
  IF NOT (days > -2500000 AND days < 3000000) THEN
    PERFORM "ORA$".fail(1841, '(full) year must be between -4713 and +9999, and not be 0');
  END IF;
  RETURN "ORA$".checked('1899-12-30 00:00:00'::timestamp + make_interval(secs => round(days * 86400)));
END $f$;

-- --- date format models --------------------------------------------------------------------
-- A model as its items: 'E' || element as written, 'L' || punctuation, 'Q' || quoted text.
-- ORA-01821 for what is no element the server knows.
CREATE OR REPLACE FUNCTION "ORA$".date_items(fmt text) RETURNS text[]
LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE
  elements constant text[] := ARRAY['MONTH','HH24','HH12','YYYY','RRRR','MON','DDD','DAY',
    'DD','DY','MM','MI','SS','HH','RR','YY','AM','PM','FM','FX','Q','D','J','Y'];
  items text[] := '{}';
  i int := 1;
  n int := char_length(fmt);
  ch text;
  e text;
  close int;
  found text;
BEGIN
  WHILE i <= n LOOP
    ch := substr(fmt, i, 1);
    IF ch = '"' THEN
      close := strpos(substr(fmt, i + 1), '"');
      IF close = 0 THEN PERFORM "ORA$".fail(1821, 'date format not recognized'); END IF;
      items := items || ('Q' || substr(fmt, i + 1, close - 1));
      i := i + close + 1;
    ELSIF ch !~ '[A-Za-z0-9]' THEN
      items := items || ('L' || ch);
      i := i + 1;
    ELSE
      found := NULL;
      FOREACH e IN ARRAY elements LOOP
        IF upper(substr(fmt, i, char_length(e))) = e THEN found := e; EXIT; END IF;
      END LOOP;
      IF found IS NULL THEN PERFORM "ORA$".fail(1821, 'date format not recognized'); END IF;
      items := items || ('E' || substr(fmt, i, char_length(found)));
      i := i + char_length(found);
    END IF;
  END LOOP;
  RETURN items;
END $f$;

-- A name in the letter case its element is written in: a small first letter gives small
-- letters, a capital followed by a small one an initial capital, else capitals.
CREATE OR REPLACE FUNCTION "ORA$".shaped(word text, written text) RETURNS text
LANGUAGE sql IMMUTABLE AS $f$
  SELECT CASE WHEN substr(written, 1, 1) ~ '[a-z]' THEN lower(word)
              WHEN substr(written, 2, 1) ~ '[a-z]' THEN upper(substr(word, 1, 1)) || lower(substr(word, 2))
              ELSE word END
$f$;

CREATE OR REPLACE FUNCTION "ORA$".format_date(d timestamp, fmt text) RETURNS text
LANGUAGE plpgsql STABLE AS $f$
DECLARE
  item text;
  e text;
  u text;
  fm boolean := false;
  out text := '';
  y int := abs(extract(year FROM d)::int);
  mo int := extract(month FROM d)::int;
  dd int := extract(day FROM d)::int;
  hh int := extract(hour FROM d)::int;
  mi int := extract(minute FROM d)::int;
  ss int := floor(extract(second FROM d))::int;
  v bigint;
  w int;
  names text[];
  word text;
BEGIN
  IF d IS NULL OR fmt IS NULL THEN RETURN NULL; END IF;
  FOREACH item IN ARRAY "ORA$".date_items(fmt) LOOP
    e := substr(item, 2);
    IF left(item, 1) <> 'E' THEN out := out || e; CONTINUE; END IF;
    u := upper(e);
    v := NULL;
    CASE u
      WHEN 'FM' THEN fm := NOT fm; CONTINUE;
      WHEN 'FX' THEN CONTINUE;
      WHEN 'DD' THEN v := dd; w := 2;
      WHEN 'DDD' THEN v := extract(doy FROM d); w := 3;
      WHEN 'D' THEN v := extract(dow FROM d) + 1; w := 1;
      WHEN 'J' THEN v := (d::date - '1899-12-30'::date) + 2415019; w := 7;
      WHEN 'MM' THEN v := mo; w := 2;
      WHEN 'Q' THEN v := (mo - 1) / 3 + 1; w := 1;
      WHEN 'HH24' THEN v := hh; w := 2;
      WHEN 'HH', 'HH12' THEN v := CASE WHEN hh % 12 = 0 THEN 12 ELSE hh % 12 END; w := 2;
      WHEN 'MI' THEN v := mi; w := 2;
      WHEN 'SS' THEN v := ss; w := 2;
      WHEN 'YYYY', 'RRRR' THEN v := y; w := 4;
      WHEN 'YY', 'RR' THEN v := y % 100; w := 2;
      WHEN 'Y' THEN v := y % 10; w := 1;
      WHEN 'AM', 'PM' THEN out := out || "ORA$".shaped(CASE WHEN hh < 12 THEN 'AM' ELSE 'PM' END, e); CONTINUE;
      ELSE
        names := "ORA$".names(CASE u WHEN 'MONTH' THEN 0 WHEN 'MON' THEN 1 WHEN 'DAY' THEN 2 ELSE 3 END);
        word := names[CASE WHEN u IN ('MONTH', 'MON') THEN mo ELSE extract(dow FROM d)::int + 1 END];
        word := "ORA$".shaped(word, e);
        IF NOT fm THEN
          word := rpad(word, (SELECT max(char_length(x)) FROM unnest(names) x));
        END IF;
        out := out || word;
        CONTINUE;
    END CASE;
    out := out || CASE WHEN fm THEN v::text ELSE lpad(v::text, greatest(w, char_length(v::text)), '0') END;
  END LOOP;
  RETURN nullif(out, '');
END $f$;

-- TO_DATE(text, fmt) as a result and an error: code 0 and the date, or Oracle's code and text.
CREATE OR REPLACE FUNCTION "ORA$".parse_date(t text, fmt text, OUT d timestamp, OUT code int, OUT msg text)
LANGUAGE plpgsql STABLE AS $f$
DECLARE
  item text;
  e text;
  u text;
  i int := 1;
  n int := char_length(t);
  yr int := NULL;
  mo int := NULL;
  dd int := NULL;
  hh int := NULL;
  mi int := 0;
  ss int := 0;
  twelve boolean := false;
  pm boolean := false;
  digits text;
  k int;
  width int;
  names text[];
  best int;
  clock timestamp := localtimestamp(0);
BEGIN
  code := 0;
  FOREACH item IN ARRAY "ORA$".date_items(fmt) LOOP
    e := substr(item, 2);
    u := upper(e);
    IF left(item, 1) = 'L' THEN
      -- Punctuation in the text may differ from the model's, or be left out.
      IF i <= n AND substr(t, i, 1) !~ '[[:alnum:]]' THEN i := i + 1; END IF;
      CONTINUE;
    END IF;
    WHILE i <= n AND substr(t, i, 1) = ' ' LOOP i := i + 1; END LOOP;
    IF left(item, 1) = 'Q' THEN
      IF upper(substr(t, i, char_length(e))) <> upper(e) THEN
        code := 1861; msg := 'literal does not match format string'; RETURN;
      END IF;
      i := i + char_length(e);
      CONTINUE;
    END IF;
    IF u IN ('FM', 'FX') THEN CONTINUE; END IF;
    IF u IN ('MON', 'MONTH', 'DAY', 'DY', 'AM', 'PM') OR (u = 'MM' AND substr(t, i, 1) !~ '[0-9]') THEN
      IF i > n THEN code := 1840; msg := 'input value not long enough for date format'; RETURN; END IF;
      IF u IN ('AM', 'PM') THEN
        names := ARRAY['AM', 'A.M.', 'PM', 'P.M.'];
      ELSIF u IN ('DAY', 'DY') THEN
        names := "ORA$".names(2) || "ORA$".names(3);
      ELSE
        names := "ORA$".names(0) || "ORA$".names(1);
      END IF;
      best := NULL;
      FOR k IN 1 .. array_length(names, 1) LOOP
        IF names[k] <> '' AND upper(substr(t, i, char_length(names[k]))) = names[k]
           AND (best IS NULL OR char_length(names[k]) > char_length(names[best])) THEN
          best := k;
        END IF;
      END LOOP;
      IF best IS NULL THEN
        code := CASE WHEN u IN ('AM', 'PM') THEN 1855 WHEN u IN ('DAY', 'DY') THEN 1846 ELSE 1843 END;
        msg := CASE code WHEN 1855 THEN 'AM/A.M. or PM/P.M. required'
                         WHEN 1846 THEN 'not a valid day of the week' ELSE 'not a valid month' END;
        RETURN;
      END IF;
      i := i + char_length(names[best]);
      IF u IN ('AM', 'PM') THEN
        twelve := true; pm := best >= 3;
      ELSIF u NOT IN ('DAY', 'DY') THEN
        IF mo IS NOT NULL THEN code := 1810; msg := 'format code appears twice'; RETURN; END IF;
        mo := (best - 1) % 12 + 1;
      END IF;
      CONTINUE;
    END IF;
    IF u IN ('Q', 'J', 'DDD') THEN
      code := 1821; msg := 'date format not recognized'; RETURN;
    END IF;
    width := CASE WHEN u IN ('YYYY', 'RRRR', 'RR', 'YY', 'Y') THEN 4 WHEN u = 'D' THEN 1 ELSE 2 END;
    IF i > n THEN code := 1840; msg := 'input value not long enough for date format'; RETURN; END IF;
    digits := substring(substr(t, i, width) FROM '^[0-9]+');
    IF digits IS NULL THEN
      code := 1858; msg := 'a non-numeric character was found where a numeric was expected'; RETURN;
    END IF;
    i := i + char_length(digits);
    k := digits::int;
    CASE
      WHEN u = 'DD' THEN
        IF dd IS NOT NULL THEN code := 1810; msg := 'format code appears twice'; RETURN; END IF;
        dd := k;
      WHEN u = 'D' THEN
        IF k < 1 OR k > 7 THEN code := 1846; msg := 'not a valid day of the week'; RETURN; END IF;
      WHEN u = 'MM' THEN
        IF mo IS NOT NULL THEN code := 1810; msg := 'format code appears twice'; RETURN; END IF;
        IF k < 1 OR k > 12 THEN code := 1843; msg := 'not a valid month'; RETURN; END IF;
        mo := k;
      WHEN u IN ('HH', 'HH12') THEN
        IF k < 1 OR k > 12 THEN code := 1849; msg := 'hour must be between 1 and 12'; RETURN; END IF;
        hh := k; twelve := true;
      WHEN u = 'HH24' THEN
        IF k > 23 THEN code := 1850; msg := 'hour must be between 0 and 23'; RETURN; END IF;
        hh := k;
      WHEN u = 'MI' THEN
        IF k > 59 THEN code := 1851; msg := 'minutes must be between 0 and 59'; RETURN; END IF;
        mi := k;
      WHEN u = 'SS' THEN
        IF k > 59 THEN code := 1852; msg := 'seconds must be between 0 and 59'; RETURN; END IF;
        ss := k;
      ELSE
        IF yr IS NOT NULL THEN code := 1810; msg := 'format code appears twice'; RETURN; END IF;
        IF u IN ('RR', 'RRRR') AND char_length(digits) <= 2 THEN
          k := k + CASE WHEN k >= 50 THEN 1900 ELSE 2000 END;
        ELSIF u IN ('YY', 'Y') AND char_length(digits) < 4 THEN
          -- The digits replace the last ones of the current year.
          k := k + extract(year FROM clock)::int - extract(year FROM clock)::int % (10 ^ char_length(digits))::int;
        END IF;
        yr := k;
    END CASE;
  END LOOP;
  WHILE i <= n AND substr(t, i, 1) = ' ' LOOP i := i + 1; END LOOP;
  IF i <= n THEN
    code := 1830; msg := 'date format picture ends before converting entire input string'; RETURN;
  END IF;
  yr := coalesce(yr, extract(year FROM clock)::int);
  mo := coalesce(mo, extract(month FROM clock)::int);
  IF yr = 0 THEN
    code := 1841; msg := '(full) year must be between -4713 and +9999, and not be 0'; RETURN;
  END IF;
  dd := coalesce(dd, 1);
  IF dd < 1 OR dd > extract(day FROM make_date(yr, mo, 1) + interval '1 month' - interval '1 day') THEN
    code := 1847; msg := 'day of month must be between 1 and last day of month'; RETURN;
  END IF;
  hh := coalesce(hh, CASE WHEN twelve THEN 12 ELSE 0 END);
  IF twelve THEN hh := hh % 12 + CASE WHEN pm THEN 12 ELSE 0 END; END IF;
  d := make_timestamp(yr, mo, dd, hh, mi, ss);
END $f$;

CREATE OR REPLACE FUNCTION "ORA$".parsed(t text, fmt text) RETURNS timestamp
LANGUAGE plpgsql STABLE AS $f$
DECLARE r record;
BEGIN
  IF t IS NULL THEN RETURN NULL; END IF;
  r := "ORA$".parse_date(t, fmt);
  IF r.code <> 0 THEN PERFORM "ORA$".fail(r.code, r.msg); END IF;
  RETURN r.d;
END $f$;

-- A text as a date by NLS_DATE_FORMAT, or, when longer, with its time in the usual form.
CREATE OR REPLACE FUNCTION "ORA$".nls_date(t text) RETURNS timestamp
LANGUAGE plpgsql STABLE AS $f$
DECLARE r record; r2 record;
BEGIN
  IF t IS NULL THEN RETURN NULL; END IF;
  r := "ORA$".parse_date(t, "ORA$".nls_date_format());
  IF r.code = 0 THEN RETURN r.d; END IF;
  IF char_length(t) > 10 THEN
    r2 := "ORA$".parse_date(t, 'DD/MM/YYYY HH24:MI:SS');
    IF r2.code = 0 THEN RETURN r2.d; END IF;
  END IF;
  PERFORM "ORA$".fail(r.code, r.msg);
  RETURN NULL;
END $f$;

-- What a text, a bound value or a date compared with or stored as a DATE becomes.
CREATE OR REPLACE FUNCTION "ORA$".todate(v "ORA$".date_in) RETURNS timestamp
LANGUAGE sql STABLE AS $f$ SELECT "ORA$".nls_date(v) $f$;
CREATE OR REPLACE FUNCTION "ORA$".todate(d timestamp) RETURNS timestamp
LANGUAGE sql IMMUTABLE AS $f$ SELECT "ORA$".checked(d) $f$;

CREATE OR REPLACE FUNCTION "ORA$".to_date(t text) RETURNS timestamp
LANGUAGE sql STABLE AS $f$ SELECT "ORA$".nls_date(t) $f$;
CREATE OR REPLACE FUNCTION "ORA$".to_date(t text, fmt text) RETURNS timestamp
LANGUAGE sql STABLE AS $f$
  SELECT CASE WHEN fmt IS NULL THEN "ORA$".nls_date(t) ELSE "ORA$".parsed(t, fmt) END
$f$;
CREATE OR REPLACE FUNCTION "ORA$".to_date(d timestamp) RETURNS timestamp
LANGUAGE sql IMMUTABLE AS $f$ SELECT "ORA$".checked(d) $f$;
CREATE OR REPLACE FUNCTION "ORA$".to_date(d timestamp, fmt text) RETURNS timestamp
LANGUAGE sql IMMUTABLE AS $f$ SELECT "ORA$".checked(d) $f$;

CREATE OR REPLACE FUNCTION "ORA$".date_to_char(d timestamp) RETURNS text
LANGUAGE sql STABLE AS $f$ SELECT "ORA$".format_date(d, "ORA$".nls_date_format()) $f$;
CREATE OR REPLACE FUNCTION "ORA$".date_to_char(d timestamp, fmt text) RETURNS text
LANGUAGE sql STABLE AS $f$ SELECT "ORA$".format_date(d, fmt) $f$;
CREATE OR REPLACE FUNCTION "ORA$".date_to_char(t text) RETURNS text
LANGUAGE sql STABLE AS $f$ SELECT "ORA$".date_to_char("ORA$".nls_date(t)) $f$;
CREATE OR REPLACE FUNCTION "ORA$".date_to_char(t text, fmt text) RETURNS text
LANGUAGE sql STABLE AS $f$ SELECT "ORA$".format_date("ORA$".nls_date(t), fmt) $f$;

-- --- numbers ---------------------------------------------------------------------------------
-- A text as a number by the NLS decimal separator; a '.' also when it is not the group one.
CREATE OR REPLACE FUNCTION "ORA$".parse_number(t text) RETURNS numeric
LANGUAGE plpgsql STABLE AS $f$
DECLARE
  nc text := "ORA$".nls_numeric_characters();
  s text := btrim(t, E' \t\n\r\f\v');
BEGIN
  IF t IS NULL THEN RETURN NULL; END IF;
  IF left(nc, 1) <> '.' THEN
    IF substr(nc, 2, 1) = '.' AND strpos(s, '.') > 0 THEN
      PERFORM "ORA$".fail(1722, 'invalid number');
    END IF;
    s := replace(s, left(nc, 1), '.');
  END IF;
  IF s !~ '^[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?$' THEN
    PERFORM "ORA$".fail(1722, 'invalid number');
  END IF;
  RETURN s::numeric;
END $f$;

CREATE OR REPLACE FUNCTION "ORA$".tonumber(v "ORA$".number_in) RETURNS numeric
LANGUAGE sql STABLE AS $f$ SELECT "ORA$".parse_number(v) $f$;
-- A value tested for equality with a whole-number column, as a whole number (rounded as that
-- column would keep it), so that the column's index serves the test.
CREATE OR REPLACE FUNCTION "ORA$".towhole(v "ORA$".number_in) RETURNS bigint
LANGUAGE sql STABLE AS $f$ SELECT round("ORA$".tonumber(v))::bigint $f$;
CREATE OR REPLACE FUNCTION "ORA$".tonumber(n numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $f$ SELECT n $f$;

CREATE OR REPLACE FUNCTION "ORA$".to_number(t text) RETURNS numeric
LANGUAGE sql STABLE AS $f$ SELECT "ORA$".parse_number(t) $f$;
CREATE OR REPLACE FUNCTION "ORA$".to_number(t text, fmt text) RETURNS numeric
LANGUAGE sql STABLE AS $f$
  SELECT "ORA$".parse_number(CASE WHEN strpos(upper(fmt), 'G') > 0
                                  THEN replace(t, substr("ORA$".nls_numeric_characters(), 2, 1), '')
                                  ELSE t END)
$f$;
CREATE OR REPLACE FUNCTION "ORA$".to_number(n numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $f$ SELECT n $f$;
CREATE OR REPLACE FUNCTION "ORA$".to_number(n numeric, fmt text) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $f$ SELECT n $f$;

-- A number as Oracle writes it: no trailing zeros, no 0 before the point, the NLS separator.
CREATE OR REPLACE FUNCTION "ORA$".to_char(n numeric) RETURNS text
LANGUAGE plpgsql STABLE AS $f$
DECLARE s text := trim_scale(n)::text;
BEGIN
  IF n IS NULL THEN RETURN NULL; END IF;
  IF s LIKE '0.%' THEN s := substr(s, 2); ELSIF s LIKE '-0.%' THEN s := '-' || substr(s, 3); END IF;
  RETURN replace(s, '.', left("ORA$".nls_numeric_characters(), 1));
END $f$;

-- TO_CHAR(number, model) for the models of 9, 0, G, D, ',', '.' and FM.
CREATE OR REPLACE FUNCTION "ORA$".to_char(n numeric, fmt text) RETURNS text
LANGUAGE plpgsql STABLE AS $f$
DECLARE
  f text := upper(fmt);
  nc text := "ORA$".nls_numeric_characters();
  r text;
BEGIN
  IF n IS NULL OR fmt IS NULL THEN RETURN NULL; END IF;
  IF f !~ '^(FM)?[90GD,.]+$' OR (f ~ '[GD]' AND f ~ '[,.]') THEN
    PERFORM "ORA$".fail(1481, 'invalid number format model');
  END IF;
  r := pg_catalog.to_char(n, replace(replace(f, 'G', ','), 'D', '.'));
  IF f ~ '[GD]' THEN r := translate(r, ',.', substr(nc, 2, 1) || left(nc, 1)); END IF;
  RETURN nullif(r, '');
END $f$;

CREATE OR REPLACE FUNCTION "ORA$".to_char(d timestamp) RETURNS text
LANGUAGE sql STABLE AS $f$ SELECT "ORA$".date_to_char(d) $f$;
CREATE OR REPLACE FUNCTION "ORA$".to_char(d timestamp, fmt text) RETURNS text
LANGUAGE sql STABLE AS $f$ SELECT "ORA$".format_date(d, fmt) $f$;
CREATE OR REPLACE FUNCTION "ORA$".to_char(t text) RETURNS text
LANGUAGE sql IMMUTABLE AS $f$ SELECT t $f$;
-- A text with a model: a date's model takes it as a date, a number's as a number.
CREATE OR REPLACE FUNCTION "ORA$".to_char(t text, fmt text) RETURNS text
LANGUAGE sql STABLE AS $f$
  SELECT CASE WHEN upper(fmt) ~ '[90]|RN|TM|EEEE|XX' THEN "ORA$".to_char("ORA$".parse_number(t), fmt)
              ELSE "ORA$".format_date("ORA$".nls_date(t), fmt) END
$f$;

CREATE OR REPLACE FUNCTION "ORA$".trunc(n numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $f$ SELECT pg_catalog.trunc(n) $f$;
CREATE OR REPLACE FUNCTION "ORA$".trunc(n numeric, places numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $f$
  SELECT CASE WHEN places > 1000 THEN n WHEN places < -1000 THEN 0
              ELSE pg_catalog.trunc(n, pg_catalog.trunc(places)::int) END
$f$;
-- Half away from zero, as numeric rounds.
CREATE OR REPLACE FUNCTION "ORA$".round(n numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $f$ SELECT pg_catalog.round(n) $f$;
CREATE OR REPLACE FUNCTION "ORA$".round(n numeric, places numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $f$
  SELECT CASE WHEN places > 1000 THEN n WHEN places < -1000 THEN 0
              ELSE pg_catalog.round(n, pg_catalog.trunc(places)::int) END
$f$;
-- MOD by 0 is the dividend; the sign is the dividend's.
CREATE OR REPLACE FUNCTION "ORA$".mod(x numeric, y numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $f$ SELECT CASE WHEN y = 0 THEN x ELSE pg_catalog.mod(x, y) END $f$;

-- --- texts -----------------------------------------------------------------------------------
-- SUBSTR counts a position 0 as 1 and a negative one from the end; past the end is NULL.
CREATE OR REPLACE FUNCTION "ORA$".substr(s text, p numeric, n numeric) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE
  len int := char_length(s);
  pos numeric := pg_catalog.trunc(p);
BEGIN
  IF s IS NULL OR p IS NULL OR n IS NULL THEN RETURN NULL; END IF;
  IF pos = 0 THEN pos := 1; ELSIF pos < 0 THEN pos := len + pos + 1; END IF;
  IF pos < 1 OR pos > len OR pg_catalog.trunc(n) < 1 THEN RETURN NULL; END IF;
  RETURN nullif(pg_catalog.substr(s, pos::int, least(pg_catalog.trunc(n), len)::int), '');
END $f$;
CREATE OR REPLACE FUNCTION "ORA$".substr(s text, p numeric) RETURNS text
LANGUAGE sql IMMUTABLE AS $f$ SELECT "ORA$".substr(s, p, char_length(s)) $f$;

-- INSTR from a position (from the end when negative) to the n-th match, matches overlapping.
CREATE OR REPLACE FUNCTION "ORA$".instr(s text, sub text, p numeric, occ numeric) RETURNS int
LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE
  len int := char_length(s);
  sl int := char_length(sub);
  pos numeric := pg_catalog.trunc(p);
  left_ numeric := pg_catalog.trunc(occ);
  i int;
  k int;
BEGIN
  IF s IS NULL OR sub IS NULL OR p IS NULL OR occ IS NULL THEN RETURN NULL; END IF;
  IF pos = 0 OR left_ < 1 THEN RETURN 0; END IF;
  IF pos > 0 THEN
    IF pos > len THEN RETURN 0; END IF;
    i := pos::int;
    LOOP
      k := strpos(pg_catalog.substr(s, i), sub);
      IF k = 0 THEN RETURN 0; END IF;
      i := i + k - 1;
      left_ := left_ - 1;
      IF left_ = 0 THEN RETURN i; END IF;
      i := i + 1;
    END LOOP;
  END IF;
  IF len + pos + 1 < 1 THEN RETURN 0; END IF;
  i := least(len + pos + 1, len - sl + 1)::int;
  WHILE i >= 1 LOOP
    IF pg_catalog.substr(s, i, sl) = sub THEN
      left_ := left_ - 1;
      IF left_ = 0 THEN RETURN i; END IF;
    END IF;
    i := i - 1;
  END LOOP;
  RETURN 0;
END $f$;
CREATE OR REPLACE FUNCTION "ORA$".instr(s text, sub text, p numeric) RETURNS int
LANGUAGE sql IMMUTABLE AS $f$ SELECT "ORA$".instr(s, sub, p, 1) $f$;
CREATE OR REPLACE FUNCTION "ORA$".instr(s text, sub text) RETURNS int
LANGUAGE sql IMMUTABLE AS $f$ SELECT "ORA$".instr(s, sub, 1, 1) $f$;

CREATE OR REPLACE FUNCTION "ORA$".lpad(s text, n numeric, p text) RETURNS text
LANGUAGE sql IMMUTABLE AS $f$
  SELECT nullif(pg_catalog.lpad(s, least(pg_catalog.trunc(n), 32767)::int, p), '')
$f$;
CREATE OR REPLACE FUNCTION "ORA$".lpad(s text, n numeric) RETURNS text
LANGUAGE sql IMMUTABLE AS $f$ SELECT "ORA$".lpad(s, n, ' ') $f$;
CREATE OR REPLACE FUNCTION "ORA$".rpad(s text, n numeric, p text) RETURNS text
LANGUAGE sql IMMUTABLE AS $f$
  SELECT nullif(pg_catalog.rpad(s, least(pg_catalog.trunc(n), 32767)::int, p), '')
$f$;
CREATE OR REPLACE FUNCTION "ORA$".rpad(s text, n numeric) RETURNS text
LANGUAGE sql IMMUTABLE AS $f$ SELECT "ORA$".rpad(s, n, ' ') $f$;

-- Trimmed to nothing is NULL.
CREATE OR REPLACE FUNCTION "ORA$".trim(s text) RETURNS text
LANGUAGE sql IMMUTABLE AS $f$ SELECT nullif(pg_catalog.btrim(s, ' '), '') $f$;
CREATE OR REPLACE FUNCTION "ORA$".ltrim(s text, set_ text) RETURNS text
LANGUAGE sql IMMUTABLE AS $f$ SELECT nullif(pg_catalog.ltrim(s, set_), '') $f$;
CREATE OR REPLACE FUNCTION "ORA$".ltrim(s text) RETURNS text
LANGUAGE sql IMMUTABLE AS $f$ SELECT "ORA$".ltrim(s, ' ') $f$;
CREATE OR REPLACE FUNCTION "ORA$".rtrim(s text, set_ text) RETURNS text
LANGUAGE sql IMMUTABLE AS $f$ SELECT nullif(pg_catalog.rtrim(s, set_), '') $f$;
CREATE OR REPLACE FUNCTION "ORA$".rtrim(s text) RETURNS text
LANGUAGE sql IMMUTABLE AS $f$ SELECT "ORA$".rtrim(s, ' ') $f$;

-- REPLACE without a target, or with a NULL one, removes what it finds.
CREATE OR REPLACE FUNCTION "ORA$".replace(s text, f text, t text) RETURNS text
LANGUAGE sql IMMUTABLE AS $f$
  SELECT CASE WHEN f IS NULL THEN s ELSE nullif(pg_catalog.replace(s, f, coalesce(t, '')), '') END
$f$;
CREATE OR REPLACE FUNCTION "ORA$".replace(s text, f text) RETURNS text
LANGUAGE sql IMMUTABLE AS $f$ SELECT "ORA$".replace(s, f, NULL) $f$;

-- GREATEST and LEAST are NULL when any argument is; texts compare by their characters' codes.
CREATE OR REPLACE FUNCTION "ORA$".greatest(VARIADIC v anycompatiblearray) RETURNS anycompatible
LANGUAGE sql IMMUTABLE AS $f$
  SELECT CASE WHEN array_position(v, NULL) IS NULL THEN (SELECT max(x) FROM unnest(v) x) END
$f$;
CREATE OR REPLACE FUNCTION "ORA$".least(VARIADIC v anycompatiblearray) RETURNS anycompatible
LANGUAGE sql IMMUTABLE AS $f$
  SELECT CASE WHEN array_position(v, NULL) IS NULL THEN (SELECT min(x) FROM unnest(v) x) END
$f$;
CREATE OR REPLACE FUNCTION "ORA$".greatest(VARIADIC v text[]) RETURNS text
LANGUAGE sql IMMUTABLE AS $f$
  SELECT CASE WHEN array_position(v, NULL) IS NULL THEN (SELECT max(x COLLATE "C") FROM unnest(v) x) END
$f$;
CREATE OR REPLACE FUNCTION "ORA$".least(VARIADIC v text[]) RETURNS text
LANGUAGE sql IMMUTABLE AS $f$
  SELECT CASE WHEN array_position(v, NULL) IS NULL THEN (SELECT min(x COLLATE "C") FROM unnest(v) x) END
$f$;

-- --- sequences ------------------------------------------------------------------------------
CREATE OR REPLACE FUNCTION "ORA$".nextval(seq text) RETURNS bigint
LANGUAGE plpgsql VOLATILE AS $f$
BEGIN
  IF to_regclass(seq) IS NULL THEN PERFORM "ORA$".fail(2289, 'sequence does not exist'); END IF;
  RETURN pg_catalog.nextval(seq);
END $f$;
CREATE OR REPLACE FUNCTION "ORA$".currval(seq text) RETURNS bigint
LANGUAGE plpgsql VOLATILE AS $f$
BEGIN
  IF to_regclass(seq) IS NULL THEN PERFORM "ORA$".fail(2289, 'sequence does not exist'); END IF;
  RETURN pg_catalog.currval(seq);
EXCEPTION WHEN object_not_in_prerequisite_state THEN
  PERFORM "ORA$".fail(8002, 'sequence CURRVAL is not yet defined in this session');
  RETURN NULL;
END $f$;

-- --- date arithmetic and the calendar -----------------------------------------------------------
-- date + n days, to the second.
CREATE OR REPLACE FUNCTION "ORA$".date_add(d timestamp, n numeric) RETURNS timestamp
LANGUAGE plpgsql IMMUTABLE AS $f$
BEGIN
  IF d IS NULL OR n IS NULL THEN RETURN NULL; END IF;
  IF abs(n) > 6000000 THEN
    PERFORM "ORA$".fail(1841, '(full) year must be between -4713 and +9999, and not be 0');
  END IF;
  RETURN "ORA$".checked(d + make_interval(secs => round(n * 86400)::float8));
END $f$;
-- date - date in days.
CREATE OR REPLACE FUNCTION "ORA$".date_diff(a timestamp, b timestamp) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $f$ SELECT (extract(epoch FROM a) - extract(epoch FROM b)) / 86400 $f$;

-- The year as counted here, with a year 0 before 1 AD, and a date from it.
CREATE OR REPLACE FUNCTION "ORA$".year_of(d timestamp) RETURNS int LANGUAGE sql IMMUTABLE AS $f$
  SELECT CASE WHEN extract(year FROM d) < 0 THEN extract(year FROM d)::int + 1 ELSE extract(year FROM d)::int END
$f$;
CREATE OR REPLACE FUNCTION "ORA$".day_of(y int, m int, dd int) RETURNS date LANGUAGE sql IMMUTABLE AS $f$
  SELECT make_date(CASE WHEN y <= 0 THEN y - 1 ELSE y END, m, dd)
$f$;
CREATE OR REPLACE FUNCTION "ORA$".month_days(d timestamp) RETURNS int LANGUAGE sql IMMUTABLE AS $f$
  SELECT extract(day FROM date_trunc('month', d) + interval '1 month' - interval '1 day')::int
$f$;

-- ADD_MONTHS keeps the last day of a month the last day.
CREATE OR REPLACE FUNCTION "ORA$".add_months(d timestamp, n numeric) RETURNS timestamp
LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE
  y int;
  total bigint;
  ny bigint;
  nm int;
  dd int := extract(day FROM d);
  first date;
  last int;
BEGIN
  IF d IS NULL OR n IS NULL THEN RETURN NULL; END IF;
  IF abs(n) > 240000 THEN
    PERFORM "ORA$".fail(1841, '(full) year must be between -4713 and +9999, and not be 0');
  END IF;
  y := "ORA$".year_of(d);
  total := y::bigint * 12 + extract(month FROM d)::int - 1 + pg_catalog.trunc(n)::bigint;
  ny := floor(total / 12.0);
  nm := (total - ny * 12)::int + 1;
  IF ny < -4711 OR ny > 9999 THEN
    PERFORM "ORA$".fail(1841, '(full) year must be between -4713 and +9999, and not be 0');
  END IF;
  first := "ORA$".day_of(ny::int, nm, 1);
  last := "ORA$".month_days(first);
  IF dd = "ORA$".month_days(d) OR dd > last THEN dd := last; END IF;
  RETURN "ORA$".checked(first + (dd - 1) + (d - date_trunc('day', d)));
END $f$;

CREATE OR REPLACE FUNCTION "ORA$".last_day(d timestamp) RETURNS timestamp
LANGUAGE sql IMMUTABLE AS $f$
  SELECT date_trunc('month', d) + interval '1 month' - interval '1 day' + (d - date_trunc('day', d))
$f$;

-- Whole months when the days of the month agree or both are last days; else the rest in 31sts.
CREATE OR REPLACE FUNCTION "ORA$".months_between(a timestamp, b timestamp) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $f$
  SELECT ("ORA$".year_of(a) - "ORA$".year_of(b)) * 12 + extract(month FROM a) - extract(month FROM b)
    + CASE WHEN extract(day FROM a) = extract(day FROM b)
                OR (extract(day FROM a) = "ORA$".month_days(a) AND extract(day FROM b) = "ORA$".month_days(b))
           THEN 0
           ELSE (extract(day FROM a) - extract(day FROM b)
                 + (extract(epoch FROM a - date_trunc('day', a)) - extract(epoch FROM b - date_trunc('day', b))) / 86400) / 31
      END
$f$;

-- The unit of a TRUNC or ROUND format; ORA-01821 for one the server does not take.
CREATE OR REPLACE FUNCTION "ORA$".date_unit(fmt text) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE u text := upper(btrim(fmt));
BEGIN
  IF u IN ('DD', 'DDD', 'J') THEN RETURN 'day'; END IF;
  IF u IN ('MM', 'MON', 'MONTH', 'RM') THEN RETURN 'month'; END IF;
  IF u IN ('YYYY', 'SYYYY', 'YEAR', 'SYEAR', 'YYY', 'YY', 'Y', 'Y,YYY', 'RR', 'RRRR') THEN RETURN 'year'; END IF;
  IF u = 'Q' THEN RETURN 'quarter'; END IF;
  IF u IN ('HH', 'HH12', 'HH24') THEN RETURN 'hour'; END IF;
  IF u = 'MI' THEN RETURN 'minute'; END IF;
  IF u = 'IW' THEN RETURN 'week'; END IF;
  IF u IN ('DAY', 'DY', 'D') THEN RETURN 'weekday'; END IF;
  PERFORM "ORA$".fail(1821, 'date format not recognized');
  RETURN NULL;
END $f$;

CREATE OR REPLACE FUNCTION "ORA$".trunc_date(d timestamp, fmt text) RETURNS timestamp
LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE u text := "ORA$".date_unit(fmt);
BEGIN
  IF d IS NULL THEN RETURN NULL; END IF;
  IF u = 'weekday' THEN
    RETURN "ORA$".checked(date_trunc('day', d) - extract(dow FROM d)::int * interval '1 day');
  END IF;
  RETURN "ORA$".checked(date_trunc(u, d));
END $f$;
CREATE OR REPLACE FUNCTION "ORA$".trunc_date(d timestamp) RETURNS timestamp
LANGUAGE sql IMMUTABLE AS $f$ SELECT date_trunc('day', d) $f$;

CREATE OR REPLACE FUNCTION "ORA$".round_date(d timestamp, fmt text) RETURNS timestamp
LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE
  u text := "ORA$".date_unit(fmt);
  start timestamp;
  m int := extract(month FROM d);
BEGIN
  IF d IS NULL THEN RETURN NULL; END IF;
  start := CASE WHEN u = 'weekday' THEN date_trunc('day', d) - extract(dow FROM d)::int * interval '1 day'
                ELSE date_trunc(u, d) END;
  RETURN "ORA$".checked(CASE u
    WHEN 'day' THEN start + CASE WHEN d - start >= interval '12 hours' THEN interval '1 day' ELSE interval '0' END
    WHEN 'month' THEN start + CASE WHEN extract(day FROM d) >= 16 THEN interval '1 month' ELSE interval '0' END
    WHEN 'year' THEN start + CASE WHEN m >= 7 THEN interval '1 year' ELSE interval '0' END
    WHEN 'quarter' THEN start + CASE WHEN m > extract(month FROM start) + 1
                                       OR (m = extract(month FROM start) + 1 AND extract(day FROM d) >= 16)
                                     THEN interval '3 months' ELSE interval '0' END
    WHEN 'hour' THEN start + CASE WHEN d - start >= interval '30 minutes' THEN interval '1 hour' ELSE interval '0' END
    WHEN 'minute' THEN start + CASE WHEN d - start >= interval '30 seconds' THEN interval '1 minute' ELSE interval '0' END
    ELSE start + CASE WHEN d - start >= interval '84 hours' THEN interval '7 days' ELSE interval '0' END
  END);
END $f$;
CREATE OR REPLACE FUNCTION "ORA$".round_date(d timestamp) RETURNS timestamp
LANGUAGE sql IMMUTABLE AS $f$ SELECT "ORA$".round_date(d, 'DD') $f$;

CREATE OR REPLACE FUNCTION "ORA$".trunc(d timestamp) RETURNS timestamp
LANGUAGE sql IMMUTABLE AS $f$ SELECT "ORA$".trunc_date(d) $f$;
CREATE OR REPLACE FUNCTION "ORA$".trunc(d timestamp, fmt text) RETURNS timestamp
LANGUAGE sql IMMUTABLE AS $f$ SELECT "ORA$".trunc_date(d, fmt) $f$;
CREATE OR REPLACE FUNCTION "ORA$".round(d timestamp) RETURNS timestamp
LANGUAGE sql IMMUTABLE AS $f$ SELECT "ORA$".round_date(d) $f$;
CREATE OR REPLACE FUNCTION "ORA$".round(d timestamp, fmt text) RETURNS timestamp
LANGUAGE sql IMMUTABLE AS $f$ SELECT "ORA$".round_date(d, fmt) $f$;
)sql";

}  // namespace

// Builds the schema "ORA$" in the database that `admin` is connected to, then the routine support.
// The script grants USAGE on the schema to PUBLIC, and the server by default lets PUBLIC execute
// new functions, so other roles of the database can call these functions.
void installServerFunctions(PgConnection& admin) {
  // A single call takes the whole script, whose statements depend on running in the order they are
  // written.
  admin.exec(kSchema);
  // Runs only after the script, so the schema and its functions already exist when the routine
  // support is installed.
  installRoutineSupport(admin);
}

}  // namespace ora::pg
