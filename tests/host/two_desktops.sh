#!/bin/sh
# Two erp-host processes on one database, as two desktops: A opens company 9 and edits it, B
# deletes it, A saves. A must get the conflict message and write nothing; B's delete stands.
#   two_desktops.sh ERP_HOST WORK_DIR SCRIPTS_DIR
# The database is the one the settings name (DATABASE_URL for a server), else a demo folder in
# WORK_DIR.
set -eu
host=$1
work=$2
scripts=$3
rm -rf "$work"
mkdir -p "$work"
fail() {
  echo "$1"
  [ -f "$work/a.out" ] && sed 's/^/A: /' "$work/a.out"
  exit 1
}
set --
[ -n "${VORNA_DATABASE_URL:-}" ] || set -- --db "$work/db"
"$host" "$@" >/dev/null || fail "the demo database could not be opened"
"$host" "$@" --script "$scripts/duas_estacoes_altera.script" >"$work/a.out" 2>&1 &
a=$!
# B starts once A has read the company and opened it for editing.
tries=0
until grep -q "desktop A has company 9 open" "$work/a.out"; do
  kill -0 "$a" 2>/dev/null || fail "desktop A ended before opening company 9"
  tries=$((tries + 1))
  [ "$tries" -lt 600 ] || fail "desktop A did not open company 9 in 60 seconds"
  sleep 0.1
done
out=$("$host" "$@" --script "$scripts/duas_estacoes_exclui.script" 2>&1) || fail "desktop B: $out"
status=0
wait "$a" || status=$?
[ "$status" = 0 ] || fail "desktop A: exit code $status"
echo "two desktops"
