#!/bin/sh
# The faults a user meets on a database server, each in erp-host as a desktop runs it: at start a
# server that does not answer, a wrong DB_PASSWORD, a wrong ROLE_PASSWORD and a login without
# the role stop the run with the load-failure exit code and the Portuguese message with its
# Oracle code; then a save that outlasts the server's statement_timeout (set in DATABASE_URL, as
# the README says) meets the time-out in the error window (servidor_tempo_limite.script). No
# password and no address is printed. The database and its logins go at the end, whatever
# happened.
#   server_faults.sh ERP_HOST ERP_SQL CLUSTER_DIR WORK_DIR SCRIPTS_DIR
set -eu
host=$1
erpsql=$2
cluster=$3
work=$4
scripts=$5
rm -rf "$work"
mkdir -p "$work"
# PGHOST, PGPORT, PGUSER, PGPASSFILE of the cluster's administrator.
. "$cluster/env"
export PGHOST PGPORT PGUSER PGPASSFILE
tag="f$$"
db="erp_faults_$tag"
export VORNA_DB_USER="VR_FAULTS_$tag"
# Quoted as the engine folds a login: upper case.
without_role="VR_FAULTS_NOROLE_F$$"
without_role_password="no_role_pw_5521"
locker=
cleanup() {
  [ -z "$locker" ] || kill "$locker" 2>/dev/null || true
  psql -q -d postgres -c "DROP DATABASE IF EXISTS $db WITH (FORCE)" >/dev/null 2>&1 || true
  for login in "$VORNA_DB_USER" "$without_role"; do
    psql -q -d postgres -c "DROP ROLE IF EXISTS \"$login\"" >/dev/null 2>&1 || true
  done
}
trap cleanup EXIT
fail() {
  echo "$1"
  exit 1
}
psql -q -d postgres -c "CREATE DATABASE $db" || fail "the test database could not be made"
admin_password=$(cat "$VORNA_TEST_PG_ADMIN_PASSWORD_FILE")
VORNA_DATABASE_ADMIN_URL="postgresql://$PGUSER@127.0.0.1:$PGPORT/$db" \
  VORNA_DB_ADMIN_PASSWORD="$admin_password" \
  "$erpsql" --init --demo >"$work/init.out" 2>&1 || fail "erp-sql --init: $(cat "$work/init.out")"
# A server login the engine never granted VORNA_USER.
psql -q -d postgres -c "CREATE ROLE \"$without_role\" LOGIN PASSWORD '$without_role_password'" ||
  fail "the login without the role could not be made"
address="postgresql://127.0.0.1:$PGPORT/$db"
export VORNA_DATABASE_URL="$address"

# What any output of the host must never hold.
secrets_of() {
  out=$1
  for secret in "$VORNA_DB_PASSWORD" "$VORNA_ROLE_PASSWORD" "$admin_password" \
    "$without_role_password" wrong_login_7730 wrong_role_7730 postgresql://; do
    case "$out" in
      *"$secret"*) fail "a password or the address was printed: $out" ;;
    esac
  done
}

# refused NAME MESSAGE VARIABLE=VALUE...: erp-host with those settings stops at start.
refused() {
  name=$1
  message=$2
  shift 2
  status=0
  out=$(env "$@" "$host" 2>&1) || status=$?
  [ "$status" = 2 ] || fail "$name: exit code $status, not 2: $out"
  case "$out" in
    *"erp-host: $message"*) ;;
    *) fail "$name: not the message \"$message\" in: $out" ;;
  esac
  secrets_of "$out"
}
# Port 1 of the loopback: nothing listens there.
refused "unreachable server" "Não foi possível conectar ao servidor de banco de dados (ORA-12541). Verifique se o servidor está no ar e o endereço em DATABASE_URL." \
  VORNA_DATABASE_URL="postgresql://127.0.0.1:1/$db"
refused "wrong DB_PASSWORD" "Usuário ou senha do banco de dados inválidos (ORA-01017)." \
  VORNA_DB_PASSWORD=wrong_login_7730
refused "wrong ROLE_PASSWORD" "Senha do papel VORNA_USER inválida (ORA-01979)." \
  VORNA_ROLE_PASSWORD=wrong_role_7730
refused "login without the role" "O usuário do banco de dados não tem o papel VORNA_USER (ORA-01924)." \
  VORNA_DB_USER="$without_role" VORNA_DB_PASSWORD="$without_role_password"

# Another session holds the row of company 2 until it is ended below (or two minutes pass).
PGAPPNAME=faults_lock psql -q -d "$db" -c "BEGIN" \
  -c 'SELECT 1 FROM "VORNA_FIS"."EMPRESA" WHERE "CODIGO_EMPRESA" = 2 FOR UPDATE' \
  -c "SELECT pg_sleep(120)" >/dev/null 2>&1 &
locker=$!
tries=0
until [ "$(psql -tA -d "$db" -c "SELECT count(*) FROM pg_stat_activity WHERE application_name = 'faults_lock' AND query LIKE 'SELECT pg_sleep%'")" = 1 ]; do
  kill -0 "$locker" 2>/dev/null || fail "the session holding company 2 ended"
  tries=$((tries + 1))
  [ "$tries" -lt 300 ] || fail "the session holding company 2 did not start in 30 seconds"
  sleep 0.1
done
out=$(VORNA_DATABASE_URL="$address?options=-c%20statement_timeout%3D1500" \
  "$host" --script "$scripts/servidor_tempo_limite.script" 2>&1) || fail "time-out: $out"
secrets_of "$out"
echo "server faults"
