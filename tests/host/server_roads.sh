#!/bin/sh
# The screen roads on a database server: an empty database of the private test cluster made into
# the ERP's by erp-sql --init --demo, then erp-host on it through DATABASE_URL, as a desktop of a
# firm runs it: the two desktops of two_desktops.sh, and the company roads named below. The
# database and its login go at the end, whatever happened.
#   server_roads.sh ERP_HOST ERP_SQL CLUSTER_DIR WORK_DIR SCRIPTS_DIR
set -eu
host=$1
erpsql=$2
cluster=$3
work=$4
scripts=$5
here=$(dirname "$0")
rm -rf "$work"
mkdir -p "$work"
# PGHOST, PGPORT, PGUSER, PGPASSFILE of the cluster's administrator.
. "$cluster/env"
export PGHOST PGPORT PGUSER PGPASSFILE
tag="r$$"
db="erp_roads_$tag"
export VORNA_DB_USER="VR_ROADS_$tag"
cleanup() {
  psql -q -d postgres -c "DROP DATABASE IF EXISTS $db WITH (FORCE)" >/dev/null 2>&1 || true
  psql -q -d postgres -c "DROP ROLE IF EXISTS \"$VORNA_DB_USER\"" >/dev/null 2>&1 || true
}
trap cleanup EXIT
fail() {
  echo "$1"
  exit 1
}
psql -q -d postgres -c "CREATE DATABASE $db" || fail "the test database could not be made"
VORNA_DATABASE_ADMIN_URL="postgresql://$PGUSER@127.0.0.1:$PGPORT/$db" \
  VORNA_DB_ADMIN_PASSWORD="$(cat "$VORNA_TEST_PG_ADMIN_PASSWORD_FILE")" \
  "$erpsql" --init --demo >"$work/init.out" 2>&1 || fail "erp-sql --init: $(cat "$work/init.out")"
export VORNA_DATABASE_URL="postgresql://127.0.0.1:$PGPORT/$db"
sh "$here/two_desktops.sh" "$host" "$work/two_desktops" "$scripts" || fail "two desktops"
# Company roads that leave the demo data as they found it, or that the next one does not mind.
for road in empresa_altera empresa_exclui; do
  out=$("$host" --script "$scripts/$road.script" 2>&1) || fail "$road: $out"
done
echo "server roads"
