#!/bin/sh
# erp-sql and erp-host read the settings file that run.sh writes beside the binaries, the same
# way, with no setting in the environment; erp-sql's usage text ends with a line break.
#   settings_beside_binaries.sh ERP_SQL ERP_HOST LIB_DIR WORK_DIR SCRIPT
set -eu
sql=$1 host=$2 lib=$3 work=$4 script=$5
rm -rf "$work"
mkdir -p "$work/bin"
cp "$sql" "$host" "$work/bin/"
ln -s "$lib" "$work/lib"
umask 077
printf '[settings]\nDB_USER=VORNA_APP\nDB_PASSWORD=ini_login_1\nROLE_PASSWORD=ini_role_2\n' \
  >"$work/bin/vorna.ini"
unset VORNA_DB_USER VORNA_DB_PASSWORD VORNA_ROLE_PASSWORD VORNA_DATABASE_DIR || true

out=$("$work/bin/erp-sql" --db "$work/db" -c "SELECT 'read from the file' AS T FROM DUAL" 2>&1)
case $out in
  *"read from the file"*) ;;
  *) echo "erp-sql did not read $work/bin/vorna.ini: $out"; exit 1 ;;
esac
# The host, on the database erp-sql created with the same login.
if ! out=$("$work/bin/erp-host" --db "$work/db" --script "$script" 2>&1); then
  echo "erp-host did not read $work/bin/vorna.ini: $out"
  exit 1
fi

last=$("$work/bin/erp-sql" --no-such-option 2>&1 | tail -c 1 | od -An -c | tr -d ' ')
if [ "$last" != '\n' ]; then
  echo "erp-sql's usage text does not end with a line break"
  exit 1
fi
echo "both read $work/bin/vorna.ini"
