#!/usr/bin/env bash
# Opens a plug-in's screen in erp-host: installs what is missing, builds, and on first use
# writes build/bin/vorna.ini with new random passwords (never shown). With no display erp-host
# renders the screen to a PNG and prints its path and outline.
#   ./run.sh [galdera|tovrine] [host options]
set -euo pipefail
cd "$(dirname "$0")"
plugin=galdera
case "${1:-}" in
  galdera | tovrine) plugin=$1; shift ;;
esac
# The fiscal web-service stand-in serves the demo's benefit codes unless --no-fiscal-ws.
fiscal_ws=(--fiscal-ws outside/fiscal_ws/demo)
args=()
for a in "$@"; do
  if [ "$a" = --no-fiscal-ws ]; then fiscal_ws=(); else args+=("$a"); fi
done
bash scripts/deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"

ini=build/bin/vorna.ini
if [ -z "${VORNA_DB_PASSWORD:-}" ] && [ ! -f "$ini" ]; then
  secret() { head -c 24 /dev/urandom | base64 | tr -d '/+=\n'; }
  umask 077
  {
    printf '[settings]\n'
    printf 'DB_USER=VORNA_APP\n'
    printf 'DB_PASSWORD=%s\n' "$(secret)"
    printf 'ROLE_PASSWORD=%s\n' "$(secret)"
    printf 'cipher_key=%s\n' "$(secret)"
  } >"$ini"
  echo "Settings written to $ini (passwords generated, not shown)."
fi
# Settings files of earlier runs get the fiscal web-service password they lack.
if [ -z "${VORNA_FISCAL_WS_PASSWORD:-}" ] && [ -f "$ini" ] && ! grep -q '^FISCAL_WS_PASSWORD=' "$ini"; then
  printf 'FISCAL_WS_PASSWORD=%s\n' "$(head -c 24 /dev/urandom | base64 | tr -d '/+=\n')" >>"$ini"
fi

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  export QT_QPA_PLATFORM=offscreen
fi
exec build/bin/erp-host --plugin "$plugin" "${fiscal_ws[@]}" "${args[@]}"
