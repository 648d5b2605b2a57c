#!/bin/sh
# The settings file of run.sh (scripts/settings.sh): a new one is private; an earlier run's that
# anyone may read is made private before the fiscal web-service password is added, or left as it
# was when it cannot be.
#   run_settings.sh SETTINGS_SH WORK_DIR
set -eu
settings=$1
work=$2
rm -rf "$work"
mkdir -p "$work/bin"
unset VORNA_DB_PASSWORD VORNA_FISCAL_WS_PASSWORD
umask 022
fail() {
  echo "$1"
  exit 1
}
mode() { stat -c %a "$1"; }

bash "$settings" "$work/new.ini" >/dev/null
[ "$(mode "$work/new.ini")" = 600 ] || fail "a new file has mode $(mode "$work/new.ini")"
for key in DB_USER DB_PASSWORD ROLE_PASSWORD cipher_key FISCAL_WS_PASSWORD; do
  grep -q "^$key=." "$work/new.ini" || fail "a new file lacks $key"
done

printf '[settings]\nDB_USER=VORNA_APP\nDB_PASSWORD=earlier\n' >"$work/old.ini"
chmod 644 "$work/old.ini"
bash "$settings" "$work/old.ini"
[ "$(mode "$work/old.ini")" = 600 ] || fail "an earlier file has mode $(mode "$work/old.ini")"
grep -q '^DB_PASSWORD=earlier$' "$work/old.ini" || fail "an earlier file lost its values"
grep -q '^FISCAL_WS_PASSWORD=.' "$work/old.ini" || fail "an earlier file got no FISCAL_WS_PASSWORD"

# A file whose mode cannot be changed (another user's): refused, not written.
printf '[settings]\nDB_PASSWORD=earlier\n' >"$work/theirs.ini"
chmod 644 "$work/theirs.ini"
printf '#!/bin/sh\nexit 1\n' >"$work/bin/chmod"
chmod 755 "$work/bin/chmod"
if out=$(PATH="$work/bin:$PATH" bash "$settings" "$work/theirs.ini" 2>&1); then
  fail "a file that cannot be made private was accepted"
fi
case "$out" in
  *"cannot be made readable by its owner alone"*) ;;
  *) fail "the refusal says: $out" ;;
esac
grep -q FISCAL_WS_PASSWORD "$work/theirs.ini" && fail "a password was added to a readable file"
echo "settings private"
