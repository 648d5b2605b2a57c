#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test.
# ./test.sh          the default build (build/)
# ./test.sh asan     the sanitizer build (build-asan/)
# Both precompile the system headers, which takes about a third off a clean build.
set -euo pipefail
cd "$(dirname "$0")"
preset="${1:-default}"
bash scripts/deps.sh tests
jobs=$(nproc)
cmake --preset "$preset" -DVORNA_PCH=ON >/dev/null
cmake --build --preset "$preset" -j "$jobs"
export QT_QPA_PLATFORM=offscreen
ctest --preset "$preset" -j "$jobs"
