#!/bin/sh
# erp-host under a permissive umask: its temporary script and screen image get names nobody can
# foresee and are its owner's alone, as are the database folder and files it creates.
#   private_files.sh ERP_HOST WORK_DIR
set -eu
host=$1
work=$2
rm -rf "$work"
mkdir -p "$work/tmp"
umask 000
out=$(TMPDIR="$work/tmp" "$host" --db "$work/db")
fail() {
  echo "$1"
  exit 1
}
png=$(printf '%s\n' "$out" | sed -n 's/^screen: //p')
case "$png" in
  "$work/tmp/erp-host-"*.png) ;;
  *) fail "the screen image went to '$png'" ;;
esac
[ -f "$png" ] || fail "no screen image at $png"
[ "$(stat -c %a "$png")" = 600 ] || fail "the screen image has mode $(stat -c %a "$png")"
[ -z "$(find "$work/tmp" -name '*.script')" ] || fail "the temporary script was left behind"
[ "$(stat -c %a "$work/db")" = 700 ] || fail "the database folder has mode $(stat -c %a "$work/db")"
for f in "$work/db"/*; do
  [ "$(stat -c %a "$f")" = 600 ] || fail "$f has mode $(stat -c %a "$f")"
done
echo "private files"
