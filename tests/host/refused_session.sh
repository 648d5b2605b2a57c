#!/bin/sh
# A refused login or role password on an existing database, now that the session opens while
# the plug-in loads: the run stops with the engine's refusal and the load-failure exit code, the
# plug-in it loaded is let go cleanly, the temporary script is removed, and no password is
# printed.
#   refused_session.sh ERP_HOST WORK_DIR
set -eu
host=$1
work=$2
rm -rf "$work"
mkdir -p "$work/tmp"
fail() {
  echo "$1"
  exit 1
}
TMPDIR="$work/tmp" "$host" --db "$work/db" >/dev/null || fail "the first run did not open the list"
refused() {
  variable=$1
  wrong=$2
  code=$3
  status=0
  out=$(env "$variable=$wrong" TMPDIR="$work/tmp" "$host" --db "$work/db" 2>&1) || status=$?
  [ "$status" = 2 ] || fail "$variable wrong: exit code $status, not 2: $out"
  case "$out" in
    *"$code"*) ;;
    *) fail "$variable wrong: no $code in: $out" ;;
  esac
  case "$out" in
    *"$wrong"*) fail "$variable wrong: the password was printed: $out" ;;
    *"did not unload"* | *"could not start"*) fail "$variable wrong: the plug-in: $out" ;;
  esac
  [ -z "$(find "$work/tmp" -name '*.script')" ] || fail "$variable wrong: the script was left"
}
refused VORNA_DB_PASSWORD wrong_login_9137 ORA-01017
refused VORNA_ROLE_PASSWORD wrong_role_9137 ORA-01979
echo "refused sessions"
