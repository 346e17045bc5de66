#!/usr/bin/env bash
# Starts a throw-away PostgreSQL cluster on loopback for the tests, creates the test
# database and an ODBC data source for it, and writes the variables the tests read
# to the file named by $1 (to be sourced). Run as root; the server runs as postgres.
set -euo pipefail
envfile=${1:?usage: test-postgres.sh ENVFILE}
PGVER=$(ls /usr/lib/postgresql | sort -V | tail -1)
PGBIN=/usr/lib/postgresql/$PGVER/bin
PGPORT=${PGPORT:-55432}
PGDATA=$(mktemp -d /tmp/quorvel-pg.XXXXXX)
chown postgres:postgres "$PGDATA"
su postgres -s /bin/sh -c "$PGBIN/initdb -D $PGDATA -A trust -U postgres -E UTF8 --locale=C.UTF-8" >/dev/null
su postgres -s /bin/sh -c "$PGBIN/pg_ctl -D $PGDATA -o '-k /tmp -p $PGPORT -h 127.0.0.1 -c max_connections=300 -c fsync=off' -l $PGDATA/server.log -w start" >/dev/null
psql -h 127.0.0.1 -p "$PGPORT" -U postgres -q -c "CREATE ROLE quorvel LOGIN PASSWORD 'quorvel'"
psql -h 127.0.0.1 -p "$PGPORT" -U postgres -q -c "CREATE DATABASE quorvel_test OWNER quorvel"
cat > "$PGDATA/odbc.ini" <<INI
[quorvel_test]
Driver=PostgreSQL Unicode
Servername=127.0.0.1
Port=$PGPORT
Database=quorvel_test
Protocol=7.4-2
INI
cat > "$envfile" <<ENV
export ODBCINI=$PGDATA/odbc.ini
export QUORVEL_TEST_PG_DSN=quorvel_test
export QUORVEL_TEST_PG_USER=quorvel
export QUORVEL_TEST_PG_PASSWORD=quorvel
export QUORVEL_TEST_PG_STOP="su postgres -s /bin/sh -c '$PGBIN/pg_ctl -D $PGDATA -m fast stop'"
ENV
