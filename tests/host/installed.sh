#!/bin/sh
# The system as `cmake --install` lays it out, away from its build tree: installed into a
# temporary prefix, then copied to another folder (every binary finds its libraries relative to
# itself), with no installed file naming the build or source tree. The copied erp-host runs
# headless with nothing but its settings file in a fresh XDG_CONFIG_HOME, its data in a fresh
# XDG_DATA_HOME and an empty LD_LIBRARY_PATH: the company list (with the installed fiscal
# fixtures and the registration checker), Tovrine's screen, and the bad inputs, each with one
# message and nothing made.
#   installed.sh BUILD_DIR SOURCE_DIR
set -eu
build=$(cd "$1" && pwd -P)
src=$(cd "$2" && pwd -P)
scripts=$src/tests/host/scripts
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vorna-installed-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "$*"
  exit 1
}

cmake --install "$build" --prefix "$scratch/staged" >/dev/null
cp -a "$scratch/staged" "$scratch/prefix"
rm -rf "$scratch/staged"
p=$scratch/prefix

# The layout, and nothing of the tests or the benchmarks.
for f in bin/erp-host bin/erp-sql bin/fiscal-ws share/vorna/fiscal_ws/demo/GO.json \
  share/applications/vorna-empresas.desktop share/applications/vorna-tracebeef.desktop; do
  [ -f "$p/$f" ] || fail "not installed: $f"
done
galdera=$(find "$p/lib" -name libGaldera.so)
libdir=$(dirname "$galdera")
case $libdir in
  "$p"/lib/*/vorna | "$p"/lib/vorna) ;;
  *) fail "the plug-ins went to '$libdir'" ;;
esac
for l in libvornadb.so libPastrel.so libDllInscE32.so libGaldera.so libTovrine.so; do
  [ -f "$libdir/$l" ] || fail "not installed: $libdir/$l"
done
extra=$(find "$p" -type f \( -name '*_tests' -o -name 'bench_*' -o -name '*.a' -o -name 'libie_*' \))
[ -z "$extra" ] || fail "installed, though no part of the system: $extra"
# The desktop entry names erp-host where it was installed (before the copy).
grep -q "^Exec=$scratch/staged/bin/erp-host --plugin galdera$" "$p/share/applications/vorna-empresas.desktop" ||
  fail "the desktop entry does not start the installed erp-host"

# No file names the trees it was built from; the binaries find their libraries from $ORIGIN.
find "$p" -type f | while read -r f; do
  if readelf -h "$f" >/dev/null 2>&1; then
    dyn=$(readelf -d "$f")
    case $dyn in
      *"$build"* | *"$src"*) fail "$f names the build tree: $(printf '%s\n' "$dyn" | grep -F "$src")" ;;
    esac
    case $f in
      */bin/erp-host | */bin/erp-sql | "$libdir"/libGaldera.so | "$libdir"/libTovrine.so)
        printf '%s\n' "$dyn" | grep -q 'RUNPATH.*\$ORIGIN' || fail "$f has no RUNPATH from \$ORIGIN" ;;
    esac
  elif grep -qF "$src" "$f"; then
    fail "$f names the source or build tree"
  fi
done

home=$scratch/home
ini=$home/config/vorna/vorna.ini
mkdir -p "$home/config/vorna"
(
  umask 077
  printf '[settings]\nDB_USER=VORNA_APP\nDB_PASSWORD=inst_login_1\nROLE_PASSWORD=inst_role_2\n' >"$ini"
  printf 'cipher_key=inst_key_3\nFISCAL_WS_PASSWORD=inst_ws_4\n' >>"$ini"
)
# Nothing of the caller's environment but what a desktop session gives (and the sanitizer's
# options in that build).
run() {
  config=$1 data=$2
  shift 2
  env -i PATH=/usr/bin:/bin HOME="$home" XDG_CONFIG_HOME="$config" XDG_DATA_HOME="$data" \
    LD_LIBRARY_PATH= QT_QPA_PLATFORM=offscreen TMPDIR="$scratch" \
    ${ASAN_OPTIONS:+ASAN_OPTIONS="$ASAN_OPTIONS"} ${LSAN_OPTIONS:+LSAN_OPTIONS="$LSAN_OPTIONS"} \
    ${UBSAN_OPTIONS:+UBSAN_OPTIONS="$UBSAN_OPTIONS"} "$p/bin/erp-host" "$@" 2>&1
}
# ok DATA [ARGS]: erp-host with the settings file and the data folder DATA succeeds.
ok() {
  data=$1
  shift
  out=$(run "$home/config" "$data" "$@") || fail "erp-host $*: $out"
}
# refused TEXT CONFIG DATA [ARGS]: erp-host ends with 2 and says TEXT; a data folder it did not
# have it does not make.
refused() {
  text=$1 config=$2 data=$3
  shift 3
  had=no
  [ ! -e "$data" ] || had=yes
  rc=0
  out=$(run "$config" "$data" "$@") || rc=$?
  [ "$rc" = 2 ] || fail "erp-host $* ended with $rc, not 2: $out"
  case $out in
    *"$text"*) ;;
    *) fail "erp-host $* did not say '$text': $out" ;;
  esac
  [ $had = yes ] || [ ! -e "$data" ] || fail "erp-host $* made $data"
}

ok "$home/data" --script "$scripts/beneficio_demo.script" --fiscal-ws "$p/share/vorna/fiscal_ws/demo"
case $out in
  *"creating the demo database in $home/data/vorna"*) ;;
  *) fail "the demo database was not made in XDG_DATA_HOME: $out" ;;
esac
[ "$(stat -c %a "$home/data/vorna")" = 700 ] || fail "the data folder has mode $(stat -c %a "$home/data/vorna")"
ok "$home/data" --script "$scripts/empresa_cnpj_ie.script"
ok "$home/data" --plugin tovrine --language 2 --script "$scripts/tovrine.script"
ok "$home/data"
case $out in
  *"screen: "*png*"TDBGrid DBGrid1"*) ;;
  *) fail "the plain run did not show the company list: $out" ;;
esac

# Bad settings.
fresh=$scratch/untouched
mkdir -p "$scratch/none"
refused "DB_USER in [settings] of $scratch/none/vorna/vorna.ini or /etc/vorna/vorna.ini" \
  "$scratch/none" "$fresh"
chmod 644 "$ini"
refused "The settings file $ini holds a password and other users may read it (mode 0644)" \
  "$home/config" "$fresh"
chmod 600 "$ini"
mkdir -p "$scratch/bad/vorna"
(
  umask 077
  sed 's/^DB_USER=.*/DB_USER=1 VORNA/' "$ini" >"$scratch/bad/vorna/vorna.ini"
)
refused "The setting DB_USER (DB_USER in [settings] of $scratch/bad/vorna/vorna.ini) must be a plain name" \
  "$scratch/bad" "$fresh"
mkdir -p "$scratch/folder/vorna/vorna.ini"
refused "Cannot read the file \"$scratch/folder/vorna/vorna.ini\"" "$scratch/folder" "$fresh"

# Parts of the installed layout missing: the checker is the plug-in's to report, when it checks.
rm "$libdir/libDllInscE32.so"
ok "$scratch/data2" --script "$scripts/empresa_ie_sem_verificador.script"
rm "$libdir/libTovrine.so"
refused "the plug-in $libdir/libTovrine.so is missing" "$home/config" "$fresh" --plugin tovrine
rm "$libdir/libPastrel.so"
refused "libPastrel.so: cannot open shared object file: No such file or directory (its libraries are looked for in $libdir)" \
  "$home/config" "$home/data"
echo "installed in $p and run from there"
