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
# The tests' databases commit as the ERP's do, each commit waiting for the disk; in a folder in
# memory (/dev/shm where it is one) they wait for nothing. The folder is the run's own and goes
# with it; the cluster's server user passes through it to its own folder, as through /tmp.
if [ "$(stat -f -c %T /dev/shm 2>/dev/null)" = tmpfs ] && [ -w /dev/shm ]; then
  run_tmp=$(mktemp -d /dev/shm/vorna-tests.XXXXXX)
  trap 'rm -rf -- "$run_tmp"' EXIT
  chmod 1777 "$run_tmp"
  export TMPDIR=$run_tmp
fi
ctest --preset "$preset" -j "$jobs"
