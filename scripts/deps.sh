#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any is missing; `deps.sh tests` also what
# only the tests run (the PostgreSQL server of the server back end's private test cluster).
set -euo pipefail
pkgs=(cmake ninja-build g++ pkg-config qt6-base-dev libsqlite3-dev libcurl4-openssl-dev libssl-dev
      libcpp-httplib-dev libgtest-dev libgmock-dev googletest libbenchmark-dev libsodium-dev
      clang-format fonts-dejavu-core fonts-liberation2 poppler-utils dpkg-dev libpcre2-dev
      adwaita-icon-theme libpq-dev)
if [ "${1:-}" = tests ]; then
  pkgs+=(postgresql)
fi
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
