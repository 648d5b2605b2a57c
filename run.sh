#!/usr/bin/env bash
# Opens a plug-in's screen in erp-host: installs what is missing, builds what it runs, and on
# first use writes build/bin/vorna.ini with new random passwords (never shown; scripts/settings.sh).
# With no display erp-host renders the screen to a PNG and prints its path and outline.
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
# Only what runs here: the host, the plug-ins with their libraries, erp-sql and fiscal-ws
# (./test.sh builds the rest).
cmake --build --preset default -j "$(nproc)" --target erp-host Galdera Tovrine erp-sql fiscal-ws
bash scripts/settings.sh build/bin/vorna.ini

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  export QT_QPA_PLATFORM=offscreen
fi
exec build/bin/erp-host --plugin "$plugin" "${fiscal_ws[@]}" "${args[@]}"
