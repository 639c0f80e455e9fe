#!/bin/bash
# Runs a command against a throw-away PostgreSQL server: makes a cluster in a
# temporary directory, starts it on a free loopback port, runs the command
# with QUORVEL_TEST_SERVER holding a connection string for it, and stops and
# removes the cluster afterwards, whatever the command did. The server
# refuses to run as root, so under root the cluster belongs to the
# `postgres` user the Debian package makes. Exits 77 (a skipped test to
# ctest) when the server's programs are not installed.
#   tests/support/pgserver.sh COMMAND [ARGUMENTS…]
set -euo pipefail

bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)
if [[ -z "$bin" || ! -x "$bin/initdb" ]]; then
    echo "PostgreSQL 没有安装，跳过服务器上的测试" >&2
    exit 77
fi

as_owner=()
dir=$(mktemp -d /tmp/quorvel-pg.XXXXXX)
if [[ $(id -u) -eq 0 ]]; then
    chown postgres: "$dir"
    as_owner=(runuser -u postgres --)
fi
stop() {
    "${as_owner[@]}" "$bin/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true
    rm -rf "$dir"
}
trap stop EXIT

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
"${as_owner[@]}" "$bin/initdb" -D "$dir/data" -U quorvel --auth=trust -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 ||
    { cat "$dir/initdb.log" >&2; exit 1; }
# Only loopback, only this directory's socket; a test server need not survive a crash.
"${as_owner[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
    -o "-c listen_addresses=127.0.0.1 -p $port -c unix_socket_directories=$dir -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=60" \
    start >/dev/null || { cat "$dir/server.log" >&2; exit 1; }

export QUORVEL_TEST_SERVER="host=127.0.0.1 port=$port user=quorvel dbname=postgres"
set +e
"$@"
status=$?
set -e
exit $status
