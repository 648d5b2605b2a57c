#!/bin/sh
# The Debian package of a built tree: `cpack -G DEB` makes one .deb, whose files are the
# installed layout under /usr and nothing of the tests, and whose dependencies dpkg-shlibdeps
# found (the Qt, SQLite and libsodium packages among them), never a path of the build tree.
#   deb_contents.sh BUILD_DIR
set -eu
build=$(cd "$1" && pwd -P)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vorna-deb-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "$*"
  exit 1
}
(cd "$scratch" && cpack -G DEB --config "$build/CPackConfig.cmake" >cpack.log 2>&1) ||
  fail "cpack failed: $(cat "$scratch/cpack.log")"
set -- "$scratch"/*.deb
[ $# = 1 ] && [ -f "$1" ] || fail "cpack made no single .deb: $*"
deb=$1
files=$(dpkg-deb -c "$deb" | awk '{print $NF}')
arch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
for f in ./usr/bin/erp-host ./usr/bin/erp-sql ./usr/bin/fiscal-ws \
  ./usr/lib/$arch/vorna/libvornadb.so ./usr/lib/$arch/vorna/libPastrel.so \
  ./usr/lib/$arch/vorna/libDllInscE32.so ./usr/lib/$arch/vorna/libGaldera.so \
  ./usr/lib/$arch/vorna/libTovrine.so ./usr/share/vorna/fiscal_ws/demo/GO.json \
  ./usr/share/applications/vorna-empresas.desktop ./usr/share/applications/vorna-tracebeef.desktop; do
  printf '%s\n' "$files" | grep -qxF "$f" || fail "the package lacks $f"
done
extra=$(printf '%s\n' "$files" | grep -E '_tests$|/bench_|\.a$|/libie_' || true)
[ -z "$extra" ] || fail "the package holds what is no part of the system: $extra"
depends=$(dpkg-deb -f "$deb" Depends)
for d in libqt6widgets6 libsqlite3-0 libsodium23 libc6 adwaita-icon-theme; do
  case $depends in
    *"$d "* | *"$d,"* | *"$d") ;;
    *) fail "the package does not depend on $d: $depends" ;;
  esac
done
dpkg-deb -I "$deb" | grep -qF "$build" && fail "the package's control names the build tree"
mkdir "$scratch/x"
dpkg-deb -x "$deb" "$scratch/x"
grep -q "^Exec=/usr/bin/erp-host --plugin tovrine$" "$scratch/x/usr/share/applications/vorna-tracebeef.desktop" ||
  fail "the desktop entry does not start /usr/bin/erp-host"
echo "$(basename "$deb"): $depends"
