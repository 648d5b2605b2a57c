#!/usr/bin/env bash
# A private, throw-away PostgreSQL cluster for the tests of the server back end.
#
#   scripts/pg-cluster.sh start DIR   makes a cluster in DIR/data and starts it
#   scripts/pg-cluster.sh stop DIR    stops it, whatever state it is in, and removes DIR
#   scripts/pg-cluster.sh restart DIR stops it as an administrator would (every session is
#                                     ended) and starts it again on the same port
#
# start first stops and removes what an earlier run left in DIR. The superuser is vorna_admin,
# with a new random password in DIR/admin-password (mode 0600, never printed); every login
# needs its password (SCRAM) on the Unix socket in DIR/socket and on 127.0.0.1 at a free port
# picked here. DIR/env holds lines a shell sources (PGHOST, PGPORT, PGUSER, PGPASSFILE,
# VORNA_TEST_PG_ADMIN_URL without the password, VORNA_TEST_PG_ADMIN_PASSWORD_FILE):
#
#   scripts/pg-cluster.sh start /tmp/c && . /tmp/c/env && psql -d postgres
#
# CTest runs start and stop as the fixture pg_cluster (tests/oracle/pg/). Run as root, the
# server runs as the system user postgres that Debian's postgresql package creates; otherwise as
# the user who runs the script. When that user cannot reach DIR (a home folder closed to others)
# or the socket's path would be too long, the server's files live in a private folder under
# ${TMPDIR:-/tmp}, named in DIR/server-home, with DIR/data and DIR/socket linking to them.
# fsync is off: the cluster is rebuilt for every run and may be lost with the machine.
set -euo pipefail

server_user=postgres
# What start may leave in DIR; stop removes DIR only when it holds nothing else.
own_entries=" data socket env env.new admin-password pgpass server-home initdb.log "
# Set once the server is up: a start that fails before removes what it made.
started=0

usage() {
  echo "usage: $0 start|stop|restart DIR" >&2
  exit 2
}

is_root() { [ "$(id -u)" -eq 0 ]; }

# Runs a program of the server as the user the server runs as.
as_server() {
  if is_root; then
    (cd / && runuser -u "$server_user" -- "$@")
  else
    (cd / && "$@")
  fi
}

pg_bindir() {
  local d
  if command -v pg_config >/dev/null && d=$(pg_config --bindir 2>/dev/null) && [ -x "$d/initdb" ]; then
    echo "$d"
    return
  fi
  for d in $(printf '%s\n' /usr/lib/postgresql/*/bin | sort -t/ -k5 -n -r); do
    if [ -x "$d/initdb" ]; then
      echo "$d"
      return
    fi
  done
  echo "pg-cluster: no PostgreSQL server found (install the Debian package postgresql)" >&2
  exit 1
}

secret() { head -c 24 /dev/urandom | base64 | tr -d '/+=\n'; }

# The postmaster of DATA when it still runs: its pid from postmaster.pid, checked to be a
# postgres process started on that folder, so a reused pid is never taken for it.
live_postmaster() {
  local data=$1 pid
  [ -f "$data/postmaster.pid" ] || return 1
  pid=$(head -n 1 "$data/postmaster.pid" 2>/dev/null) || return 1
  [[ "$pid" =~ ^[0-9]+$ ]] || return 1
  [ -r "/proc/$pid/cmdline" ] || return 1
  tr '\0' ' ' <"/proc/$pid/cmdline" | grep -qF -- "$data" || return 1
  echo "$pid"
}

do_stop() {
  local dir=$1 home entry pid
  [ -e "$dir" ] || [ -L "$dir" ] || return 0
  if [ ! -d "$dir" ] || [ -L "$dir" ]; then
    echo "pg-cluster: $dir is not a cluster folder; left alone" >&2
    return 1
  fi
  for entry in "$dir"/* "$dir"/.[!.]*; do
    [ -e "$entry" ] || [ -L "$entry" ] || continue
    if [[ "$own_entries" != *" ${entry##*/} "* ]]; then
      echo "pg-cluster: $dir holds ${entry##*/}, which no test cluster leaves; left alone" >&2
      return 1
    fi
  done
  home=$dir
  if [ -f "$dir/server-home" ]; then
    home=$(cat "$dir/server-home")
    # Only a folder this script made under the temporary folder is ever removed.
    [[ "${home##*/}" == vorna-pg.* && -d "$home" && ! -L "$home" ]] || home=$dir
  fi
  if [ -d "$home/data" ]; then
    local bindir
    bindir=$(pg_bindir 2>/dev/null) || bindir=
    if [ -n "$bindir" ] && live_postmaster "$home/data" >/dev/null; then
      as_server "$bindir/pg_ctl" -D "$home/data" stop -m immediate -w -t 20 >/dev/null 2>&1 || true
    fi
    # A server that did not stop in time (or a pg_ctl that could not run) is ended by its pid.
    if pid=$(live_postmaster "$home/data"); then
      kill -KILL "$pid" 2>/dev/null || true
      for _ in $(seq 100); do
        live_postmaster "$home/data" >/dev/null || break
        sleep 0.1
      done
    fi
  fi
  [ "$home" = "$dir" ] || rm -rf -- "$home"
  rm -rf -- "$dir"
}

do_start() {
  local dir=$1 bindir home data sock pw locale port attempt
  bindir=$(pg_bindir)
  if is_root && ! id -u "$server_user" >/dev/null 2>&1; then
    echo "pg-cluster: run as root, the server needs the system user $server_user" \
      "(from the Debian package postgresql)" >&2
    exit 1
  fi
  [[ "$dir" != *"'"* ]] || {
    echo "pg-cluster: the folder's path must not hold a single quote" >&2
    exit 1
  }
  do_stop "$dir"
  umask 077
  mkdir -p "$dir"
  # The server user passes through DIR to its own folders; it reads nothing else of DIR.
  if is_root; then chmod 0711 "$dir"; else chmod 0700 "$dir"; fi

  home=$dir
  local sock_file=/socket/.s.PGSQL.65535
  # The socket's path, with its file name, has to fit in 107 bytes.
  if { is_root && ! runuser -u "$server_user" -- test -x "$dir"; } ||
    [ $((${#dir} + ${#sock_file})) -gt 100 ]; then
    home=$(mktemp -d "${TMPDIR:-/tmp}/vorna-pg.XXXXXX")
    printf '%s\n' "$home" >"$dir/server-home"
    if is_root && ! runuser -u "$server_user" -- test -x "${home%/*}"; then
      echo "pg-cluster: the user $server_user cannot reach ${home%/*} (TMPDIR)" >&2
      exit 1
    fi
  fi
  data=$home/data
  sock=$home/socket
  mkdir -p "$data" "$sock"
  if is_root; then
    if [ "$home" != "$dir" ]; then
      chown "$server_user" "$home"
      chmod 0711 "$home"
    fi
    chown "$server_user" "$data" "$sock"
  fi
  if [ "$home" != "$dir" ]; then
    ln -s "$data" "$dir/data"
    ln -s "$sock" "$dir/socket"
  fi
  # Removes what was made when the start fails half way.
  trap '[ "$started" = 1 ] || do_stop "$dir" >/dev/null 2>&1 || true' EXIT

  pw=$(secret)
  printf '%s\n' "$pw" >"$dir/admin-password"
  chmod 0600 "$dir/admin-password"
  printf '*:*:*:vorna_admin:%s\n' "$pw" >"$dir/pgpass"
  chmod 0600 "$dir/pgpass"

  locale=C
  if locale -a 2>/dev/null | grep -qix 'c\.utf-\?8'; then locale=C.UTF-8; fi
  # The password reaches initdb through pipes, never a command line or a file. initdb opens
  # /dev/stdin anew, which only the pipe's owner may do: cat hands it on through a pipe that the
  # server user's own shell made.
  if ! printf '%s\n' "$pw" | as_server sh -c 'cat | "$@"' sh "$bindir/initdb" -D "$data" \
    -U vorna_admin --pwfile=/dev/stdin -E UTF8 --locale="$locale" -A scram-sha-256 --no-sync \
    --no-instructions >"$dir/initdb.log" 2>&1; then
    echo "pg-cluster: initdb failed:" >&2
    tail -n 20 "$dir/initdb.log" >&2
    exit 1
  fi
  cat >"$data/pg_hba.conf" <<'EOF'
# pg-cluster.sh: a password (SCRAM) for every login, on the socket and on 127.0.0.1 only.
local all all scram-sha-256
host  all all 127.0.0.1/32 scram-sha-256
EOF
  cat >>"$data/postgresql.conf" <<EOF

# pg-cluster.sh: a private cluster for tests.
listen_addresses = '127.0.0.1'
unix_socket_directories = '$sock'
unix_socket_permissions = 0700
fsync = off
synchronous_commit = off
full_page_writes = off
shared_buffers = 32MB
max_connections = 60
# A failed statement may quote a password; the log keeps no statement.
log_min_error_statement = panic
EOF

  for attempt in $(seq 10); do
    # Below Linux's range of ports for outgoing connections, so no client takes it meanwhile.
    port=$((20000 + RANDOM % 12000))
    if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then continue; fi
    rm -f "$data/server.log"
    if as_server "$bindir/pg_ctl" -D "$data" -l "$data/server.log" -w -t 60 -o "-p $port" \
      start >/dev/null 2>&1; then
      started=1
      break
    fi
    if ! grep -q 'could not bind\|Address already in use\|could not create any TCP/IP sockets' \
      "$data/server.log" 2>/dev/null; then
      echo "pg-cluster: the server did not start:" >&2
      tail -n 20 "$data/server.log" >&2 2>/dev/null || true
      exit 1
    fi
  done
  if [ "$started" != 1 ]; then
    echo "pg-cluster: no free port found in $attempt tries" >&2
    exit 1
  fi
  # pg_ctl -w returns once the server accepts connections; the check says so for TCP too.
  if ! "$bindir/pg_isready" -q -h 127.0.0.1 -p "$port" -t 30; then
    started=0
    echo "pg-cluster: the server does not answer on 127.0.0.1:$port" >&2
    exit 1
  fi
  {
    printf "export PGHOST='%s'\n" "$sock"
    printf "export PGPORT='%s'\n" "$port"
    printf "export PGUSER='vorna_admin'\n"
    printf "export PGPASSFILE='%s'\n" "$dir/pgpass"
    printf "export VORNA_TEST_PG_ADMIN_URL='postgresql://vorna_admin@127.0.0.1:%s/postgres'\n" "$port"
    printf "export VORNA_TEST_PG_ADMIN_PASSWORD_FILE='%s'\n" "$dir/admin-password"
  } >"$dir/env.new"
  mv "$dir/env.new" "$dir/env"
  echo "PostgreSQL test cluster in $dir, on 127.0.0.1:$port and $sock"
}

do_restart() {
  local dir=$1 home=$1 bindir
  [ -f "$dir/server-home" ] && home=$(cat "$dir/server-home")
  live_postmaster "$home/data" >/dev/null || {
    echo "pg-cluster: no server runs in $dir" >&2
    exit 1
  }
  bindir=$(pg_bindir)
  # The port and the other options of the first start are the server's own (postmaster.opts).
  as_server "$bindir/pg_ctl" -D "$home/data" -l "$home/data/server.log" -m fast -w -t 60 \
    restart >/dev/null
}

[ $# -eq 2 ] || usage
dir=$(realpath -m -- "$2")
[ "$dir" != / ] || usage
case $1 in
  start) do_start "$dir" ;;
  stop) do_stop "$dir" ;;
  restart) do_restart "$dir" ;;
  *) usage ;;
esac
