#!/usr/bin/env bash
# The settings file run.sh keeps beside the binaries: written on first use with new random
# passwords (never shown), and given the fiscal web-service password when an earlier run's file
# lacks it. The file holds passwords, so it is its owner's alone before anything is added.
#   scripts/settings.sh INI
set -euo pipefail
ini=$1
secret() { head -c 24 /dev/urandom | base64 | tr -d '/+=\n'; }
umask 077
if [ -z "${VORNA_DB_PASSWORD:-}" ] && [ ! -f "$ini" ]; then
  {
    printf '[settings]\n'
    printf 'DB_USER=VORNA_APP\n'
    printf 'DB_PASSWORD=%s\n' "$(secret)"
    printf 'ROLE_PASSWORD=%s\n' "$(secret)"
    printf 'cipher_key=%s\n' "$(secret)"
  } >"$ini"
  echo "Settings written to $ini (passwords generated, not shown)."
fi
if [ -z "${VORNA_FISCAL_WS_PASSWORD:-}" ] && [ -f "$ini" ] && ! grep -q '^FISCAL_WS_PASSWORD=' "$ini"; then
  if ! chmod 600 "$ini" 2>/dev/null; then
    echo "The settings file $ini cannot be made readable by its owner alone (chmod 600):" \
      "FISCAL_WS_PASSWORD was not added. Make it private or set VORNA_FISCAL_WS_PASSWORD." >&2
    exit 1
  fi
  printf 'FISCAL_WS_PASSWORD=%s\n' "$(secret)" >>"$ini"
fi
