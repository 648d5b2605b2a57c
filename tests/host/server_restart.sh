#!/bin/sh
# The database server restarted under a running erp-host, on a private cluster of this test's
# own (a restart would end the sessions of the other tests): a save cut before its commit
# (servidor_queda_na_gravacao.script, waiting for a row another session holds) and one cut
# during its commit (servidor_queda_na_confirmacao.script, whose commit waits in a deferred
# trigger of the test's for a lock another session holds). The waits are watched in the
# server's activity view; each restart comes while the save waits. The programs end normally,
# a new start logs on again and finds what was committed (servidor_depois_da_queda.script),
# and no password and no address is printed.
#   server_restart.sh ERP_HOST ERP_SQL PG_CLUSTER_SH WORK_DIR SCRIPTS_DIR
set -eu
host=$1
erpsql=$2
pgcluster=$3
work=$4
scripts=$5
cluster=$work/cluster
rm -rf "$work"
mkdir -p "$work"
locker=
cleanup() {
  [ -z "$locker" ] || kill "$locker" 2>/dev/null || true
  bash "$pgcluster" stop "$cluster" >/dev/null 2>&1 || true
}
trap cleanup EXIT
fail() {
  echo "$1"
  for f in "$work"/*.out; do
    [ -f "$f" ] && sed "s|^|${f##*/}: |" "$f"
  done
  exit 1
}
bash "$pgcluster" start "$cluster" >"$work/cluster.out" 2>&1 || fail "the cluster did not start"
. "$cluster/env"
export PGHOST PGPORT PGUSER PGPASSFILE
db=erp_restart
psql -q -d postgres -c "CREATE DATABASE $db" || fail "the test database could not be made"
admin_password=$(cat "$VORNA_TEST_PG_ADMIN_PASSWORD_FILE")
VORNA_DATABASE_ADMIN_URL="postgresql://$PGUSER@127.0.0.1:$PGPORT/$db" \
  VORNA_DB_ADMIN_PASSWORD="$admin_password" \
  "$erpsql" --init --demo >"$work/init.out" 2>&1 || fail "erp-sql --init"
# The commit of a company named so waits for the advisory lock 7301.
psql -q -d "$db" >/dev/null <<'SQL' || fail "the test's trigger could not be made"
CREATE FUNCTION public.waits_for_7301() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  PERFORM pg_advisory_xact_lock(7301);
  RETURN NULL;
END $$;
CREATE CONSTRAINT TRIGGER waits_for_7301 AFTER UPDATE ON "VORNA_FIS"."EMPRESA"
  DEFERRABLE INITIALLY DEFERRED FOR EACH ROW
  WHEN (NEW."RAZAO_SOCIAL" = 'Gravação em Confirmação Ltda')
  EXECUTE FUNCTION public.waits_for_7301();
SQL
address="postgresql://127.0.0.1:$PGPORT/$db"
export VORNA_DATABASE_URL="$address"

# hold NAME STATEMENT: a session of the administrator's runs STATEMENT, then holds what it took
# until the next restart ends it (or two minutes pass).
hold() {
  PGAPPNAME=faults_lock psql -q -d "$db" -c "BEGIN" -c "$2" -c "SELECT pg_sleep(120)" \
    >/dev/null 2>&1 &
  locker=$!
  until_server "$1 is held" "SELECT count(*) FROM pg_stat_activity WHERE application_name = 'faults_lock' AND query LIKE 'SELECT pg_sleep%'"
}
# until_server WHAT QUERY: waits until QUERY gives 1 (30 seconds at most).
until_server() {
  tries=0
  until [ "$(psql -tA -d "$db" -c "$2" 2>/dev/null)" = 1 ]; do
    tries=$((tries + 1))
    [ "$tries" -lt 300 ] || fail "in 30 seconds, never: $1"
    sleep 0.1
  done
}
# restart_under NAME SCRIPT WAIT_EVENT: erp-host runs SCRIPT; once its save waits for the lock
# (WAIT_EVENT of the server's activity view), the server restarts; the run must succeed.
restart_under() {
  "$host" --script "$scripts/$2" >"$work/$1.out" 2>&1 &
  desktop=$!
  until_server "desktop $1 waits for the lock" "SELECT count(*) FROM pg_stat_activity WHERE application_name = 'vorna' AND wait_event_type = 'Lock' AND wait_event = '$3'"
  bash "$pgcluster" restart "$cluster" || fail "the server did not restart"
  wait "$locker" 2>/dev/null || true
  locker=
  status=0
  wait "$desktop" || status=$?
  [ "$status" = 0 ] || fail "desktop $1: exit code $status"
}
hold "company 3" 'SELECT 1 FROM "VORNA_FIS"."EMPRESA" WHERE "CODIGO_EMPRESA" = 3 FOR UPDATE'
restart_under a servidor_queda_na_gravacao.script transactionid
hold "the lock 7301" "SELECT pg_advisory_lock(7301)"
restart_under b servidor_queda_na_confirmacao.script advisory
"$host" --script "$scripts/servidor_depois_da_queda.script" >"$work/c.out" 2>&1 ||
  fail "the start after the restarts"
for f in "$work"/a.out "$work"/b.out "$work"/c.out; do
  for secret in "$VORNA_DB_PASSWORD" "$VORNA_ROLE_PASSWORD" "$admin_password" postgresql://; do
    grep -qF -- "$secret" "$f" && fail "${f##*/}: a password or the address was printed"
  done
done
echo "server restart"
