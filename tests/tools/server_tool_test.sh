#!/bin/bash
# The companion tool on a server book (run inside tests/support/pgserver.sh,
# which names the server in QUORVEL_TEST_SERVER): init --server makes a book
# in an empty database and refuses one that holds a book, and a working
# directory whose SYS_VEXA.INI names the server book works on it.
set -u
admin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

source "$(dirname "$0")/toolchecks.sh" || exit 1

psql "$QUORVEL_TEST_SERVER" -q -c "create database toolbook" || exit 1
book="$QUORVEL_TEST_SERVER dbname=toolbook"
expect 0 "已在服务器上建立帐套" with $'Adm1n-pw\n' "$admin" init --server "$book"
expect 2 "已经有数据表" with $'Adm1n-pw\n' "$admin" init --server "$book"
expect 2 "无法连接数据库服务器" with $'Adm1n-pw\n' "$admin" init --server "$QUORVEL_TEST_SERVER dbname=none"

printf '[数据库]\n连接字符串=%s\n' "$book" > "$work/SYS_VEXA.INI"
expect 0 "散户" "$admin" sql "$work" "select Mc from ABMK where Bm = '0000'"
expect 0 "1" "$admin" sql "$work" "select count(*) from Aczqx where logname = 'ADMIN'"
expect 0 "" "$admin" audit "$work"
[[ -e "$work/DATA/DbVexa.mdb" ]] && { echo "FAIL: a file book was made beside the server book"; failures=$((failures + 1)); }

[[ $failures -eq 0 ]] && echo "server tool checks passed"
exit $((failures > 0))
