#!/bin/sh
# The printed roads of erp-host, checked in the PDF files they leave (poppler-utils):
#   print_roads.sh listing|inconsistency ERP_HOST SCRIPTS_DIR WORK_DIR
# listing: the company listing with company 1 (logo, both print paths, name order descending)
# and company 3 (no logo), and after a filter (its rows only); page 1 is rendered to PNG for a person to look at.
# inconsistency: the inconsistency report printed straight to the printer, twice, for all
# companies; and for company 2, whose name it prints in upper case.
set -eu
road=$1 host=$2 scripts=$3 work=$4
here=$(dirname "$0")
rm -rf "$work"
mkdir -p "$work"
cd "$work"
fail() {
  echo "FAIL: $*"
  exit 1
}
# The x of a word's left edge in points (its first occurrence on page 1).
word_x() {
  pdftotext -f 1 -l 1 -bbox "$1" - | grep -m1 ">$2</word>" | sed 's/.*xMin="\([0-9.]*\)".*/\1/'
}
near() { awk -v a="$1" -v b="$2" 'BEGIN { d = a - b; exit !(d < 1.5 && d > -1.5) }'; }
companies() {
  pdftotext -layout "$1" - |
    grep -oE "Frigorífico Campo Verde Ltda|Campo Verde (Agropecuária|Alimentos|Comercial)" |
    tr '\n' '|'
}

case $road in
listing)
  "$host" --db "$work/db1" --company 1 --script "$scripts/empresa_listagem.script"
  "$host" --db "$work/db3" --company 3 --script "$scripts/empresa_listagem_sem_logo.script"
  "$host" --db "$work/dbf" --company 1 --script "$scripts/empresa_listagem_filtrada.script"
  pdfinfo listagem.pdf | grep -Eq "Page size: +(841.89|842) x 595(.2[0-9])? pts \(A4\)" ||
    fail "not A4 landscape: $(pdfinfo listagem.pdf | grep 'Page size')"
  text=$(pdftotext -layout listagem.pdf -)
  echo "$text" | grep -q "Listagem Empresa" || fail "no title"
  echo "$text" | grep -Eq "Código +Razão Social +Endereço +Número +Bairro +Cidade +Uf +Cep +Fone +Fax" ||
    fail "the ten titles in grid order: $text"
  [ "$(companies listagem.pdf)" = "Frigorífico Campo Verde Ltda|Campo Verde Agropecuária|Campo Verde Alimentos|Campo Verde Comercial|" ] ||
    fail "each company once in the list's order: $(companies listagem.pdf)"
  echo "$text" | grep -q "Vorna ERP" || fail "no product caption"
  echo "$text" | grep -Eq "Emissão: +[0-9]{2}/[0-9]{2}/[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}" ||
    fail "no printing date and time"
  echo "$text" | grep -Eq "Página: +1" || fail "no page number"
  # The footer's date and page items stand 328 px (246 pt) right of their portrait places.
  near "$(word_x listagem.pdf Emissão:)" 503.25 || fail "Emissão: at $(word_x listagem.pdf Emissão:)"
  near "$(word_x listagem.pdf Página:)" 720.75 || fail "Página: at $(word_x listagem.pdf Página:)"
  # Vector text in embedded faces: Arial is Liberation Sans.
  pdffonts listagem.pdf | grep -q "LiberationSans.* yes " || fail "Liberation Sans is not embedded"
  images=$(pdfimages -list -f 1 -l 1 listagem.pdf | tail -n +3 | wc -l)
  [ "$images" -eq 1 ] || fail "page 1 holds $images images, not the logo alone"
  images=$(pdfimages -list sem_logo.pdf | tail -n +3 | wc -l)
  [ "$images" -eq 0 ] || fail "a company without a logo printed $images images"
  # "Imprimir" in the preview prints the same text (the printing time aside).
  clock='s/[0-9]\{2\}:[0-9]\{2\}:[0-9]\{2\}//'
  [ "$(pdftotext -layout listagem.pdf - | sed "$clock")" = "$(pdftotext -layout impressa.pdf - | sed "$clock")" ] ||
    fail "the printed pages differ from the saved ones"
  [ "$(companies ordenada.pdf)" = "Frigorífico Campo Verde Ltda|Campo Verde Comercial|Campo Verde Alimentos|Campo Verde Agropecuária|" ] ||
    fail "not by name descending: $(companies ordenada.pdf)"
  [ "$(companies filtrada.pdf)" = "Campo Verde Alimentos|Campo Verde Comercial|" ] ||
    fail "a filtered list printed other rows: $(companies filtrada.pdf)"
  pdftoppm -png -r 96 -f 1 -l 1 -singlefile listagem.pdf listagem
  echo "page 1 rendered: $work/listagem.png"
  ;;
inconsistency)
  "$host" --db "$work/db2" --company 2 --modeless --clock-offset 86400 \
    --script "$scripts/inconsistencias_relatorio.script"
  mv inconsistencias.pdf empresa2.pdf
  "$host" --db "$work/db" --company 0 --modeless --clock-offset 86400 \
    --script "$scripts/inconsistencias_relatorio.script"
  for f in inconsistencias.pdf inconsistencias_2.pdf; do
    pdfinfo "$f" | grep -Eq "Page size: +595(.2[0-9])? x (841.89|842) pts \(A4\)" || fail "$f is not A4 portrait"
    text=$(pdftotext -layout "$f" -)
    echo "$text" | grep -q "Relação Inconsistências Contabilização" || fail "$f: no title"
    echo "$text" | grep -Eq "Empresa: +<Todas>" || fail "$f: not <Todas>"
    day=$(date -d '+1 day' +%d/%m/%Y)
    echo "$text" | grep -Eq "Período: +$day a $day" || fail "$f: the period is not the server's date twice"
    echo "$text" | grep -Eq "Empresa +Data +Chave +Espécie +Documento +Descrição" || fail "$f: titles"
    for row in "Outra empresa sem conta" "Conta contábil sem saldo"; do
      echo "$text" | grep -q "$row" || fail "$f: the row \"$row\" is missing"
    done
    # The whole description, wrapped over the pages, word after word.
    [ "$(pdftotext "$f" - | grep -oE 'palavra[0-9]{4}x*' | tr -d '\n')" = \
      "$(tr -d ' \n' <"$here/inconsistency_description.txt")" ] ||
      fail "$f: the 4,000 characters are not all printed in order"
    pages=$(pdfinfo "$f" | sed -n 's/^Pages: *//p')
    [ "$pages" -ge 2 ] || fail "$f: the long description did not cross a page"
    [ "$(pdftotext "$f" - | grep -c 'Pag\.:')" -eq "$pages" ] || fail "$f: Pag.: not on each page"
  done
  pdftotext -layout empresa2.pdf - | grep -Eq "Empresa: +CAMPO VERDE AGROPECUÁRIA LTDA" ||
    fail "company 2's name is not in upper case"
  ;;
*)
  fail "unknown road $road"
  ;;
esac
echo "ok"
