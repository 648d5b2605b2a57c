// Oracle's functions and datetime format model, one row per case: the session's NLS, the
// statement, and Oracle's answer (rows as "a|b;c|d", NULL for a null value) or the ORA code it
// refuses the statement with. Nothing in the table is particular to a back end: it runs through
// ora::Connection against a fixture of plain Oracle DDL and DML.
#include "OraTestDb.h"
#include "ValueText.h"

namespace oratest {
namespace {

using ora::Value;

enum class Nls {
  American,   // Oracle's default language, with the date format DD/MM/YYYY
  Brazilian,  // as VORNA.SET_NLS_PARAMETERS leaves a session
};

struct Case {
  const char* name;
  Nls nls;
  const char* sql;
  const char* expected;  // nullptr when `code` is set
  int code = 0;
  std::vector<Value> params = {};
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

constexpr Nls A = Nls::American, B = Nls::Brazilian;

// Row 1 of T1.AGENDA is Wednesday 16/12/2026 14:35:50.
#define ROW1 " FROM T1.AGENDA WHERE ID = 1"

const Case kCases[] = {
    // TRUNC(date, fmt)
    {"trunc_quarter", A, "SELECT TO_CHAR(TRUNC(QUANDO, 'Q'), 'DD/MM/YYYY')" ROW1, "01/10/2026"},
    {"trunc_week_day", A,
     "SELECT TO_CHAR(TRUNC(QUANDO, 'DAY'), 'DD/MM'), TO_CHAR(TRUNC(QUANDO, 'DY'), 'DD/MM'), "
     "TO_CHAR(TRUNC(QUANDO, 'D'), 'DD/MM')" ROW1,
     "13/12|13/12|13/12"},
    {"trunc_iso_week", A, "SELECT TO_CHAR(TRUNC(QUANDO, 'IW'), 'DD/MM/YYYY')" ROW1, "14/12/2026"},
    {"trunc_iso_week_across_year", A,
     "SELECT TO_CHAR(TRUNC(QUANDO, 'IW'), 'DD/MM/YYYY') FROM T1.AGENDA WHERE ID = 3", "28/12/2020"},
    {"trunc_year_week", A, "SELECT TO_CHAR(TRUNC(QUANDO, 'WW'), 'DD/MM/YYYY')" ROW1, "10/12/2026"},
    {"trunc_month_week", A, "SELECT TO_CHAR(TRUNC(QUANDO, 'W'), 'DD/MM/YYYY')" ROW1, "15/12/2026"},
    {"trunc_century", A,
     "SELECT TO_CHAR(TRUNC(QUANDO, 'CC'), 'DD/MM/YYYY') FROM T1.AGENDA WHERE ID IN (1, 4) ORDER BY "
     "ID",
     "01/01/2001;01/01/1901"},
    {"trunc_month", A,
     "SELECT TO_CHAR(TRUNC(QUANDO, 'MONTH'), 'DD/MM/YYYY'), TO_CHAR(TRUNC(QUANDO, 'mon'), 'DD'), "
     "TO_CHAR(TRUNC(QUANDO, 'MM'), 'DD')" ROW1,
     "01/12/2026|01|01"},
    {"trunc_year", A,
     "SELECT TO_CHAR(TRUNC(QUANDO, 'YEAR'), 'DD/MM/YYYY'), TO_CHAR(TRUNC(QUANDO, 'YYYY'), "
     "'DD/MM'), "
     "TO_CHAR(TRUNC(QUANDO, 'YY'), 'DD/MM')" ROW1,
     "01/01/2026|01/01|01/01"},
    {"trunc_hour_minute_day", A,
     "SELECT TO_CHAR(TRUNC(QUANDO, 'HH'), 'HH24:MI:SS'), TO_CHAR(TRUNC(QUANDO, 'MI'), "
     "'HH24:MI:SS'), TO_CHAR(TRUNC(QUANDO), 'DD/MM/YYYY HH24:MI:SS')" ROW1,
     "14:00:00|14:35:00|16/12/2026 00:00:00"},
    {"trunc_leap_day_quarter", A,
     "SELECT TO_CHAR(TRUNC(QUANDO, 'Q'), 'DD/MM/YYYY') FROM T1.AGENDA WHERE ID = 2", "01/01/2024"},
    // A date bound as the data layer binds one (days since 30/12/1899): 31/08/2024.
    {"trunc_bound_date_and_format",
     A,
     "SELECT TO_CHAR(TRUNC(:1, :2), 'DD/MM/YYYY') FROM DUAL",
     "01/07/2024",
     0,
     {Value::real(45535), Value::text("Q")}},
    {"trunc_null", A,
     "SELECT TRUNC(QUANDO, 'MM'), TRUNC(SYSDATE, NULL) FROM T1.AGENDA WHERE ID = 5", "NULL|NULL"},
    {"trunc_unknown_format", A, "SELECT TRUNC(QUANDO, 'XYZ')" ROW1, nullptr, 1821},
    {"trunc_two_formats", A, "SELECT TRUNC(QUANDO, 'DDMM')" ROW1, nullptr, 1898},
    {"trunc_second_is_no_unit", A, "SELECT TRUNC(QUANDO, 'SS')" ROW1, nullptr, 1899},
    // ROUND(date, fmt)
    {"round_date_units", A,
     "SELECT TO_CHAR(ROUND(QUANDO), 'DD/MM'), TO_CHAR(ROUND(QUANDO, 'YYYY'), 'DD/MM/YYYY'), "
     "TO_CHAR(ROUND(QUANDO, 'MM'), 'DD/MM/YYYY'), TO_CHAR(ROUND(QUANDO, 'Q'), 'DD/MM/YYYY'), "
     "TO_CHAR(ROUND(QUANDO, 'HH'), 'HH24:MI'), TO_CHAR(ROUND(QUANDO, 'DAY'), 'DD/MM'), "
     "TO_CHAR(ROUND(QUANDO, 'CC'), 'YYYY')" ROW1,
     "17/12|01/01/2027|01/01/2027|01/01/2027|15:00|20/12|2001"},
    {"round_date_half_down", A,
     "SELECT TO_CHAR(ROUND(TO_DATE('30/06/2026', 'DD/MM/YYYY'), 'YEAR'), 'DD/MM/YYYY'), "
     "TO_CHAR(ROUND(TO_DATE('15/02/2024 11:59:59', 'DD/MM/YYYY HH24:MI:SS'), 'MM'), 'DD/MM'), "
     "TO_CHAR(ROUND(TO_DATE('15/02/2024 11:59:59', 'DD/MM/YYYY HH24:MI:SS')), 'DD/MM') FROM DUAL",
     "01/01/2026|01/02|15/02"},
    {"round_date_unknown_format", A, "SELECT ROUND(QUANDO, 'ABC')" ROW1, nullptr, 1821},
    // Rounding or truncating never leaves Oracle's years, and TO_DATE's first year is 4712 BC.
    {"round_date_past_9999", A,
     "SELECT ROUND(TO_DATE('31/12/9999', 'DD/MM/YYYY'), 'YYYY') FROM DUAL", nullptr, 1841},
    {"round_day_past_9999", A,
     "SELECT ROUND(TO_DATE('31/12/9999 23:00', 'DD/MM/YYYY HH24:MI')) FROM DUAL", nullptr, 1841},
    {"to_date_4713_bc", A, "SELECT TO_DATE('01/01/4713 BC', 'DD/MM/YYYY BC') FROM DUAL", nullptr,
     1841},
    {"to_date_4712_bc", A,
     "SELECT TO_CHAR(TO_DATE('01/01/4712 BC', 'DD/MM/YYYY BC'), 'DD/MM/YYYY BC') FROM DUAL",
     "01/01/4712 BC"},
    // TO_CHAR(date, mask): each element, fm, TH, SP, quoted text and the letter case of names
    {"to_char_month_case", A,
     "SELECT TO_CHAR(QUANDO, 'MONTH') || '|', TO_CHAR(QUANDO, 'Month'), TO_CHAR(QUANDO, 'month'), "
     "TO_CHAR(QUANDO, 'fmMONTH') || '|'" ROW1,
     "DECEMBER ||December |december |DECEMBER|"},
    {"to_char_short_names", A,
     "SELECT TO_CHAR(QUANDO, 'MON'), TO_CHAR(QUANDO, 'Mon'), TO_CHAR(QUANDO, 'mon'), "
     "TO_CHAR(QUANDO, 'DY'), TO_CHAR(QUANDO, 'Dy'), TO_CHAR(QUANDO, 'dy')" ROW1,
     "DEC|Dec|dec|WED|Wed|wed"},
    {"to_char_day_names", A,
     "SELECT TO_CHAR(QUANDO, 'DAY') || '|', TO_CHAR(QUANDO, 'Day'), TO_CHAR(QUANDO, 'fmDay') || "
     "'|' FROM T1.AGENDA WHERE ID = 3",
     "FRIDAY   ||Friday   |Friday|"},
    {"to_char_numbers_of_the_calendar", A,
     "SELECT TO_CHAR(QUANDO, 'D'), TO_CHAR(QUANDO, 'Q'), TO_CHAR(QUANDO, 'IW'), TO_CHAR(QUANDO, "
     "'WW'), TO_CHAR(QUANDO, 'W'), TO_CHAR(QUANDO, 'J'), TO_CHAR(QUANDO, 'DDD'), TO_CHAR(QUANDO, "
     "'CC')" ROW1,
     "4|4|51|50|3|2461391|350|21"},
    {"to_char_last_day_of_leap_year", A,
     "SELECT TO_CHAR(TO_DATE('31/12/2024', 'DD/MM/YYYY'), 'DDD IW IYYY WW'), "
     "TO_CHAR(TO_DATE('01/01/2024', 'DD/MM/YYYY'), 'DDD IW') FROM DUAL",
     "366 01 2025 53|001 01"},
    {"to_char_first_day_of_year_in_last_iso_week", A,
     "SELECT TO_CHAR(QUANDO, 'IW IYYY YYYY D') FROM T1.AGENDA WHERE ID = 3", "53 2020 2021 6"},
    {"to_char_fill_mode", A,
     "SELECT TO_CHAR(TO_DATE('05/01/2026', 'DD/MM/YYYY'), 'fmDD/MM/YYYY'), "
     "TO_CHAR(TO_DATE('05/01/2026 09:05', 'DD/MM/YYYY HH24:MI'), 'fmHH24:fmMI') FROM DUAL",
     "5/1/2026|9:05"},
    {"to_char_ordinals", A,
     "SELECT TO_CHAR(QUANDO, 'DDTH'), TO_CHAR(QUANDO, 'DDth'), TO_CHAR(TO_DATE('01/02/2026', "
     "'DD/MM/YYYY'), 'fmDDTH MMth'), TO_CHAR(TO_DATE('22/03/2026', 'DD/MM/YYYY'), 'fmDDTH MMTH'), "
     "TO_CHAR(TO_DATE('11/12/2026', 'DD/MM/YYYY'), 'DDTH')" ROW1,
     "16TH|16th|1ST 2nd|22ND 3RD|11TH"},
    {"to_char_spelled", A,
     "SELECT TO_CHAR(QUANDO, 'DDSP'), TO_CHAR(QUANDO, 'Ddsp'), TO_CHAR(QUANDO, 'ddspth'), "
     "TO_CHAR(QUANDO, 'fmDdSpTh'), TO_CHAR(QUANDO, 'YEAR'), TO_CHAR(QUANDO, 'Year')" ROW1,
     "SIXTEEN|Sixteen|sixteenth|Sixteenth|TWENTY TWENTY-SIX|Twenty Twenty-Six"},
    {"to_char_quoted_text_and_punctuation", A,
     "SELECT TO_CHAR(QUANDO, '\"Dia\" DD \"de\" fmMonth, YYYY.') || '|', TO_CHAR(QUANDO, "
     "'YYYY-MM-DD;HH24:MI:SS')" ROW1,
     "Dia 16 de December, 2026.||2026-12-16;14:35:50"},
    {"to_char_time_elements", A,
     "SELECT TO_CHAR(QUANDO, 'HH:MI:SS AM'), TO_CHAR(QUANDO, 'hh12 p.m.'), TO_CHAR(QUANDO, "
     "'HH24'), TO_CHAR(QUANDO, 'SSSSS')" ROW1,
     "02:35:50 PM|02 p.m.|14|52550"},
    {"to_char_year_forms", A,
     "SELECT TO_CHAR(QUANDO, 'Y,YYY'), TO_CHAR(QUANDO, 'YYY'), TO_CHAR(QUANDO, 'YY'), "
     "TO_CHAR(QUANDO, 'Y'), TO_CHAR(QUANDO, 'RRRR'), TO_CHAR(QUANDO, 'AD'), TO_CHAR(QUANDO, "
     "'b.c.'), TO_CHAR(QUANDO, 'RM') || '|', TO_CHAR(QUANDO, 'fmrm')" ROW1,
     "2,026|026|26|6|2026|AD|a.d.|XII ||xii"},
    {"to_char_midnight_and_noon", A,
     "SELECT TO_CHAR(TO_DATE('01/01/2024 00:00', 'DD/MM/YYYY HH24:MI'), 'HH12 AM'), "
     "TO_CHAR(TO_DATE('01/01/2024 12:00', 'DD/MM/YYYY HH24:MI'), 'HH12 AM') FROM DUAL",
     "12 AM|12 PM"},
    {"to_char_unknown_element", A, "SELECT TO_CHAR(QUANDO, 'DD ABC')" ROW1, nullptr, 1821},
    {"to_char_timestamp_element_on_a_date", A, "SELECT TO_CHAR(QUANDO, 'HH24:MI:SS.FF')" ROW1,
     nullptr, 1821},
    {"to_char_null_date_and_mask", A,
     "SELECT TO_CHAR(QUANDO, 'DD'), TO_CHAR(SYSDATE, NULL) FROM T1.AGENDA WHERE ID = 5",
     "NULL|NULL"},
    {"to_char_default_format", B, "SELECT TO_CHAR(QUANDO)" ROW1, "16/12/2026"},
    // Month and day names by NLS_LANGUAGE
    {"names_brazilian", B,
     "SELECT TO_CHAR(TO_DATE('17/02/2026', 'DD/MM/YYYY'), 'fmMonth'), "
     "TO_CHAR(TO_DATE('17/02/2026', "
     "'DD/MM/YYYY'), 'Mon'), TO_CHAR(TO_DATE('17/02/2026', 'DD/MM/YYYY'), 'fmDay'), "
     "TO_CHAR(TO_DATE('17/02/2026', 'DD/MM/YYYY'), 'MONTH'), TO_CHAR(TO_DATE('17/02/2026', "
     "'DD/MM/YYYY'), 'DAY') || '|' FROM DUAL",
     "Fevereiro|Fev|Terça-feira|FEVEREIRO|TERÇA-FEIRA  |"},
    {"names_brazilian_padded_and_short", B,
     "SELECT TO_CHAR(TO_DATE('07/03/2026', 'DD/MM/YYYY'), 'Month') || '|', "
     "TO_CHAR(TO_DATE('07/03/2026', 'DD/MM/YYYY'), 'DY'), TO_CHAR(TO_DATE('07/03/2026', "
     "'DD/MM/YYYY'), 'dy'), TO_CHAR(TO_DATE('07/03/2026', 'DD/MM/YYYY'), '\"Dia\" fmDD \"de\" "
     "Month') FROM DUAL",
     "Março    ||SÁB|sáb|Dia 7 de Março"},
    {"to_date_american_names", A,
     "SELECT TO_CHAR(TO_DATE('16-DEC-2026', 'DD-MON-YYYY'), 'DD/MM/YYYY'), "
     "TO_CHAR(TO_DATE('16 december 2026', 'DD MONTH YYYY'), 'DD/MM/YYYY'), "
     "TO_CHAR(TO_DATE('Wed 16 Dec 2026', 'DY DD MONTH YYYY'), 'DD/MM/YYYY') FROM DUAL",
     "16/12/2026|16/12/2026|16/12/2026"},
    {"to_date_brazilian_names", B,
     "SELECT TO_CHAR(TO_DATE('16 Fevereiro 2024', 'DD MONTH YYYY'), 'DD/MM/YYYY'), "
     "TO_CHAR(TO_DATE('16-FEV-2024', 'DD-MON-YYYY'), 'DD/MM/YYYY'), "
     "TO_CHAR(TO_DATE('Terça-feira, 17/02/2026', 'Day, DD/MM/YYYY'), 'DD/MM/YYYY') FROM DUAL",
     "16/02/2024|16/02/2024|17/02/2026"},
    {"to_date_american_name_in_brazilian_session", B,
     "SELECT TO_DATE('16-FEB-2024', 'DD-MON-YYYY') FROM DUAL", nullptr, 1843},
    {"to_date_brazilian_name_in_american_session", A,
     "SELECT TO_DATE('16-FEV-2024', 'DD-MON-YYYY') FROM DUAL", nullptr, 1843},
    {"to_date_day_name_of_another_language", B,
     "SELECT TO_DATE('Tuesday 17/02/2026', 'Day DD/MM/YYYY') FROM DUAL", nullptr, 1846},
    // TO_DATE with the same model
    {"to_date_leap_day", A,
     "SELECT TO_CHAR(TO_DATE('29/02/2024', 'DD/MM/YYYY'), 'DD/MM/YYYY') FROM DUAL", "29/02/2024"},
    {"to_date_not_a_leap_year", A, "SELECT TO_DATE('29/02/2023', 'DD/MM/YYYY') FROM DUAL", nullptr,
     1847},
    {"to_date_day_of_year_and_julian", A,
     "SELECT TO_CHAR(TO_DATE('2024-350', 'YYYY-DDD'), 'DD/MM/YYYY'), TO_CHAR(TO_DATE('2461391', "
     "'J'), 'DD/MM/YYYY') FROM DUAL",
     "15/12/2024|16/12/2026"},
    {"to_date_twelve_hours", A,
     "SELECT TO_CHAR(TO_DATE('01/01/2024 01:30 PM', 'DD/MM/YYYY HH:MI AM'), 'HH24:MI'), "
     "TO_CHAR(TO_DATE('01/01/2024 12:10 a.m.', 'DD/MM/YYYY HH:MI A.M.'), 'HH24:MI') FROM DUAL",
     "13:30|00:10"},
    {"to_date_quoted_text_and_fill_mode", A,
     "SELECT TO_CHAR(TO_DATE('dia 5 de 1 de 2026', '\"dia\" fmDD \"de\" MM \"de\" YYYY'), "
     "'DD/MM/YYYY'), TO_CHAR(TO_DATE('2026', 'YYYY'), 'DD') FROM DUAL",
     "05/01/2026|01"},
    {"to_date_text_left_over", A, "SELECT TO_DATE('15/01/2024 10:00', 'DD/MM/YYYY') FROM DUAL",
     nullptr, 1830},
    {"to_date_text_too_short", A, "SELECT TO_DATE('15/01', 'DD/MM/YYYY') FROM DUAL", nullptr, 1840},
    {"to_date_hour_of_twelve", A, "SELECT TO_DATE('13:00', 'HH:MI') FROM DUAL", nullptr, 1849},
    {"to_date_element_of_output_only", A, "SELECT TO_DATE('4', 'Q') FROM DUAL", nullptr, 1820},
    {"to_date_empty_is_null", A, "SELECT TO_DATE('', 'DD/MM/YYYY') FROM DUAL", "NULL"},
    // A date meets a text: DECODE and comparisons convert the text by the session's format
    {"decode_date_against_text", B,
     "SELECT DECODE(TRUNC(QUANDO), NULL, 'sem', '16/12/2026', 'sim', 'não') FROM T1.AGENDA WHERE "
     "ID IN (1, 2, 5) ORDER BY ID",
     "sim;não;sem"},
    {"decode_text_against_date", B,
     "SELECT DECODE(TEXTO, TRUNC(QUANDO), 'igual', 'outro') FROM T1.AGENDA WHERE ID IN (1, 2) "
     "ORDER BY ID",
     "igual;outro"},
    {"date_column_against_text_column", B,
     "SELECT ID FROM T1.AGENDA WHERE TRUNC(QUANDO) = TEXTO ORDER BY ID", "1;4"},
    {"date_between_text_expressions", B,
     "SELECT ID FROM T1.AGENDA WHERE QUANDO BETWEEN '01/01/20' || '21' AND TEXTO ORDER BY ID", "2"},
    {"cast_text_as_date", B,
     "SELECT TO_CHAR(CAST('15/01/2024' AS DATE), 'YYYY-MM-DD'), CAST(NULL AS DATE) FROM DUAL",
     "2024-01-15|NULL"},
    {"cast_number_as_date", B, "SELECT CAST(5 AS DATE) FROM DUAL", nullptr, 932},
    {"cast_as_char_pads", B,
     "SELECT CAST('ab' AS CHAR(4)) || '|', CAST(QUANDO AS VARCHAR2(10)), CAST('abcdef' AS "
     "VARCHAR2(3)), CAST(1.5 AS CHAR(4)) || '|'" ROW1,
     "ab  ||16/12/2026|abc|1,5 |"},
    {"cast_number_too_long", B, "SELECT CAST(12345 AS VARCHAR2(3)) FROM DUAL", nullptr, 25137},
    {"cast_text_as_number", B,
     "SELECT CAST('12,5' AS NUMBER) * 2, CAST('2,6' AS NUMBER(3)) FROM DUAL", "25|3"},
    // CAST to NUMBER(p,s) rounds to s places (s < 0: to tens, ...) and keeps p - s digits.
    {"cast_number_negative_scale", B,
     "SELECT CAST(123.456 AS NUMBER(5,-1)), CAST(-155 AS NUMBER(4,-1)), CAST(149 AS NUMBER(3,-2)) "
     "FROM DUAL",
     "120|-160|100"},
    {"cast_number_star_and_integer", B,
     "SELECT TO_CHAR(CAST(1.25 AS NUMBER(*,1))), CAST(-0.5 AS INTEGER), CAST('7,5' AS INT) "
     "FROM DUAL",
     "1,3|-1|8"},
    {"cast_number_too_many_digits", B, "SELECT CAST(12345 AS NUMBER(3)) FROM DUAL", nullptr, 1438},
    {"cast_number_rounds_past_precision", B, "SELECT CAST(99.95 AS NUMBER(3,1)) FROM DUAL", nullptr,
     1438},
    {"cast_number_bad_precision", B, "SELECT CAST(1 AS NUMBER(39)) FROM DUAL", nullptr, 1727},
    {"to_char_beyond_64_bits", A,
     "SELECT TO_CHAR(100000000000000000000), TO_CHAR(-25000000000000000000), TO_CHAR(0.00001), "
     "TO_CHAR(-0.5) FROM DUAL",
     "100000000000000000000|-25000000000000000000|.00001|-.5"},
    // Date functions
    {"months_between", A,
     "SELECT ROUND(MONTHS_BETWEEN(TO_DATE('02/02/1995', 'DD/MM/YYYY'), TO_DATE('01/01/1995', "
     "'DD/MM/YYYY')), 8), MONTHS_BETWEEN(TO_DATE('31/03/2024', 'DD/MM/YYYY'), "
     "TO_DATE('29/02/2024', "
     "'DD/MM/YYYY')), MONTHS_BETWEEN(TO_DATE('01/01/2024', 'DD/MM/YYYY'), TO_DATE('01/03/2024', "
     "'DD/MM/YYYY')), MONTHS_BETWEEN(NULL, SYSDATE) FROM DUAL",
     "1.03225806|1|-2|NULL"},
    {"next_day", A,
     "SELECT TO_CHAR(NEXT_DAY(QUANDO, 'FRIDAY'), 'DD/MM/YYYY HH24:MI'), TO_CHAR(NEXT_DAY(QUANDO, "
     "'wed'), 'DD/MM')" ROW1,
     "18/12/2026 14:35|23/12"},
    {"next_day_brazilian", B,
     "SELECT TO_CHAR(NEXT_DAY(QUANDO, 'Sexta-feira'), 'DD/MM'), TO_CHAR(NEXT_DAY(QUANDO, 'DOM'), "
     "'DD/MM/YYYY')" ROW1,
     "18/12|20/12/2026"},
    {"next_day_of_another_language", B, "SELECT NEXT_DAY(QUANDO, 'FRIDAY')" ROW1, nullptr, 1846},
    {"extract", A,
     "SELECT EXTRACT(YEAR FROM QUANDO), EXTRACT(MONTH FROM QUANDO), EXTRACT(DAY FROM QUANDO), "
     "EXTRACT(DAY FROM TO_DATE('29/02/2024', 'DD/MM/YYYY'))" ROW1,
     "2026|12|16|29"},
    {"extract_null", A, "SELECT EXTRACT(YEAR FROM QUANDO) FROM T1.AGENDA WHERE ID = 5", "NULL"},
    {"extract_hour_of_a_date", A, "SELECT EXTRACT(HOUR FROM QUANDO)" ROW1, nullptr, 30076},
    // Number functions
    {"remainder", A,
     "SELECT REMAINDER(11, 4), REMAINDER(10, 4), REMAINDER(-11, 4), REMAINDER(6, 4), "
     "REMAINDER(5.5, 2), REMAINDER(NULL, 2) FROM DUAL",
     "-1|2|1|-2|-0.5|NULL"},
    {"remainder_by_zero", A, "SELECT REMAINDER(1, 0) FROM DUAL", nullptr, 1476},
    {"bitand", A, "SELECT BITAND(12, 10), BITAND(-1, 255), BITAND(NULL, 1) FROM DUAL",
     "8|255|NULL"},
    {"nanvl", A, "SELECT NANVL(5, 0), NANVL(NULL, 0) FROM DUAL", "5|NULL"},
    {"lnnvl", A, "SELECT ID FROM T1.AGENDA WHERE LNNVL(VALOR > 2) ORDER BY ID", "2;3;5"},
    // Text functions
    {"concat", A,
     "SELECT CONCAT('a', NULL), CONCAT(NULL, NULL), CONCAT(1.5, 'x'), CONCAT(CONCAT('a', 'b'), "
     "'c') FROM DUAL",
     "a|NULL|1.5x|abc"},
    {"concat_brazilian_number", B, "SELECT CONCAT(VALOR, '') FROM T1.AGENDA WHERE ID = 3", "-2,5"},
    {"concat_three_arguments", A, "SELECT CONCAT('a', 'b', 'c') FROM DUAL", nullptr, 909},
    {"initcap", A,
     "SELECT INITCAP('the SOAP opera-ação'), INITCAP('2nd x_y'), INITCAP(NULL) FROM DUAL",
     "The Soap Opera-Ação|2nd X_Y|NULL"},
    {"translate", A,
     "SELECT TRANSLATE('SQL*Plus User''s Guide', ' */''', '___'), TRANSLATE('ação', 'çã', 'ca'), "
     "TRANSLATE('abc', 'b', NULL) FROM DUAL",
     "SQL_Plus_Users_Guide|acao|NULL"},
    {"trim_from", A,
     "SELECT TRIM(LEADING '0' FROM '00120'), TRIM(TRAILING '0' FROM '01200'), TRIM(BOTH 'x' FROM "
     "'xxaxx'), TRIM('x' FROM 'xax'), TRIM('  a  ') || '|', TRIM(LEADING FROM '  a') FROM DUAL",
     "120|012|a|a|a||a"},
    {"trim_to_nothing_is_null", A,
     "SELECT NVL(TRIM('   '), 'nulo'), NVL(TRIM('x' FROM 'xx'), 'nulo'), NVL(LTRIM('xyx', 'xy'), "
     "'nulo'), TRIM('x' FROM NULL) FROM DUAL",
     "nulo|nulo|nulo|NULL"},
    {"trim_date_from", B, "SELECT TRIM(TRAILING '6' FROM QUANDO)" ROW1, "16/12/202"},
    {"trim_set_of_two", A, "SELECT TRIM('ab' FROM 'abc') FROM DUAL", nullptr, 30001},
    {"ltrim_rtrim", A,
     "SELECT LTRIM('xxyab', 'xy'), RTRIM('ab  ') || '|', LTRIM('  ab'), RTRIM('abçç', 'ç') FROM "
     "DUAL",
     "ab|ab||ab|ab"},
    {"ascii_chr", A, "SELECT ASCII('A'), ASCII('ação'), ASCII(NULL), CHR(ASCII('ç')) FROM DUAL",
     "65|97|NULL|ç"},
    {"ascii_of_a_multibyte_character", A, "SELECT ASCII('ç') FROM DUAL", "50087"},
    {"bytes", A,
     "SELECT LENGTHB('ação'), SUBSTRB('ação', 1, 3), SUBSTRB('ação', 1, 2) || '|', SUBSTRB('ação', "
     "3) || '|', INSTRB('ação', 'o'), INSTRB('ação', 'ã'), LENGTHB(NULL) FROM DUAL",
     "6|aç|a || ão||6|4|NULL"},
    {"instrb_occurrence_and_from_the_end", A,
     "SELECT INSTRB('banana', 'an', 1, 2), INSTRB('banana', 'an', -1), INSTRB('banana', 'x') "
     "FROM DUAL",
     "4|4|0"},
    // Regular expressions
    {"regexp_like_posix_classes", A,
     "SELECT COUNT(*) FROM DUAL WHERE REGEXP_LIKE('Ação123', '^[[:alpha:]]+[[:digit:]]+$') AND "
     "NOT REGEXP_LIKE('12a', '^[[:digit:]]+$')",
     "1"},
    {"regexp_like_flags", A,
     "SELECT CASE WHEN REGEXP_LIKE('ABC', 'abc', 'i') THEN 1 ELSE 0 END, CASE WHEN "
     "REGEXP_LIKE('ABC', 'abc', 'ic') THEN 1 ELSE 0 END, CASE WHEN REGEXP_LIKE('a' || CHR(10) || "
     "'b', 'a.b') THEN 1 ELSE 0 END, CASE WHEN REGEXP_LIKE('a' || CHR(10) || 'b', 'a.b', 'n') THEN "
     "1 ELSE 0 END, CASE WHEN REGEXP_LIKE('x' || CHR(10) || 'y', '^y$', 'm') THEN 1 ELSE 0 END "
     "FROM "
     "DUAL",
     "1|0|0|1|1"},
    {"regexp_like_null", A, "SELECT COUNT(*) FROM DUAL WHERE REGEXP_LIKE(NULL, 'a')", "0"},
    {"regexp_replace", A,
     "SELECT REGEXP_REPLACE('500   Oracle    Parkway', '( ){2,}', ' '), REGEXP_REPLACE('John "
     "Smith', '(\\w+) (\\w+)', '\\2, \\1'), REGEXP_REPLACE('abc', 'x*', '-'), "
     "REGEXP_REPLACE('a1b2c3', '[0-9]', NULL), REGEXP_REPLACE('a1b2c3', '[0-9]', '#', 3, 2), "
     "REGEXP_REPLACE('abc', NULL, 'x') FROM DUAL",
     "500 Oracle Parkway|Smith, John|-a-b-c-|abc|a1b2c#|abc"},
    {"regexp_substr", A,
     "SELECT REGEXP_SUBSTR('500 Oracle Parkway, Redwood Shores, CA', ',[^,]+,'), "
     "REGEXP_SUBSTR('a1b22c333', '[0-9]+', 1, 3), REGEXP_SUBSTR('a1b22c333', '[0-9]+', 1, 4), "
     "REGEXP_SUBSTR('ab-cd', '([a-z]+)-([a-z]+)', 1, 1, NULL, 2), REGEXP_SUBSTR('ação', 'Ç', 1, "
     "1, 'i') FROM DUAL",
     ", Redwood Shores,|333|NULL|cd|ç"},
    {"regexp_instr_and_count", A,
     "SELECT REGEXP_INSTR('a1b22c333', '[0-9]+', 1, 2), REGEXP_INSTR('a1b22c333', '[0-9]+', 1, 2, "
     "1), REGEXP_INSTR('ação', 'o'), REGEXP_INSTR('abc', 'x'), REGEXP_COUNT('banana', 'an'), "
     "REGEXP_COUNT('ação ação', 'ç'), REGEXP_COUNT('banana', 'a', 3), REGEXP_COUNT(NULL, 'a') FROM "
     "DUAL",
     "4|6|4|0|2|2|2|NULL"},
    {"regexp_unmatched_parenthesis", A, "SELECT REGEXP_SUBSTR('a', '(a') FROM DUAL", nullptr,
     12725},
    {"regexp_unmatched_bracket", A, "SELECT REGEXP_COUNT('a', '[a') FROM DUAL", nullptr, 12726},
    {"regexp_unknown_flag", A, "SELECT REGEXP_COUNT('a', 'a', 1, 'z') FROM DUAL", nullptr, 1760},
    {"regexp_position_before_the_first", A, "SELECT REGEXP_INSTR('abc', 'a', 0) FROM DUAL", nullptr,
     1428},
    // LISTAGG ... WITHIN GROUP
    {"listagg_ordered_by_a_date", A,
     "SELECT GRUPO, LISTAGG(ID, ',') WITHIN GROUP (ORDER BY QUANDO DESC) FROM T1.AGENDA GROUP BY "
     "GRUPO ORDER BY GRUPO",
     "A|1,2;B|3,4;NULL|5"},
    {"listagg_skips_nulls_and_sorts_them_high", A,
     "SELECT LISTAGG(TEXTO, '; ') WITHIN GROUP (ORDER BY ID), LISTAGG(ID, ',') WITHIN GROUP (ORDER "
     "BY VALOR), LISTAGG(ID, ',') WITHIN GROUP (ORDER BY VALOR DESC), LISTAGG(ID) WITHIN GROUP "
     "(ORDER BY VALOR NULLS FIRST, ID DESC) FROM T1.AGENDA WHERE ID <= 3",
     "16/12/2026; 01/03/2024|3,1,2|2,1,3|231"},
    {"listagg_numbers_and_dates_as_text", B,
     "SELECT LISTAGG(VALOR, ';') WITHIN GROUP (ORDER BY ID), LISTAGG(QUANDO, ' ') WITHIN GROUP "
     "(ORDER BY ID) FROM T1.AGENDA WHERE GRUPO = 'B'",
     "-2,5;10|01/01/2021 31/12/2000"},
    {"listagg_of_nothing", A,
     "SELECT LISTAGG(TEXTO, ',') WITHIN GROUP (ORDER BY ID) FROM T1.AGENDA "
     "WHERE ID = 5",
     "NULL"},
    // SYS_GUID
    {"sys_guid", A,
     "SELECT LENGTHB(SYS_GUID()), CASE WHEN SYS_GUID() <> SYS_GUID() THEN 1 END FROM DUAL", "16|1"},
};

#undef ROW1

class FunctionCase : public OraTest, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    OraTest::SetUp();
    db->execute(
        "CREATE TABLE T1.AGENDA (ID NUMBER(5) PRIMARY KEY, QUANDO DATE, TEXTO VARCHAR2(20), "
        "GRUPO VARCHAR2(5), VALOR NUMBER(10,2))");
    const char* rows[] = {
        "1, TO_DATE('16/12/2026 14:35:50', 'DD/MM/YYYY HH24:MI:SS'), '16/12/2026', 'A', 3",
        "2, TO_DATE('29/02/2024', 'DD/MM/YYYY'), '01/03/2024', 'A', NULL",
        "3, TO_DATE('01/01/2021', 'DD/MM/YYYY'), NULL, 'B', -2.5",
        "4, TO_DATE('31/12/2000 23:59:59', 'DD/MM/YYYY HH24:MI:SS'), '31/12/2000', 'B', 10",
        "5, NULL, NULL, NULL, NULL",
    };
    for (const char* r : rows)
      db->execute(std::string("INSERT INTO T1.AGENDA (ID, QUANDO, TEXTO, GRUPO, VALOR) VALUES (") +
                  r + ")");
    db->execute("INSERT INTO T1.EMP (ID, NOME) VALUES (1, 'Ana')");
    auto& st = db->state();
    st.set(ora::session::kNlsDateFormat, Value::text("DD/MM/YYYY"));
    if (GetParam().nls == Nls::Brazilian) {
      st.set(ora::session::kNlsNumericCharacters, Value::text(",."));
      st.set(ora::session::kNlsLanguage, Value::text("BRAZILIAN PORTUGUESE"));
    } else {
      st.set(ora::session::kNlsLanguage, Value::text("AMERICAN"));
    }
  }
};

TEST_P(FunctionCase, GivesTheOracleAnswer) {
  const Case& c = GetParam();
  expectCase(c.sql, c.params, c.expected, c.code);
}

INSTANTIATE_TEST_SUITE_P(Oracle, FunctionCase, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace oratest
