#!/usr/bin/env bash
# Starts a throw-away PostgreSQL cluster on loopback for the tests, creates the test
# database and an ODBC data source for it, and writes the variables the tests read
# to the file named by $1 (to be sourced; QUORVEL_TEST_PG_STOP stops the cluster).
# The port is $PGPORT, else the first free one from 55432 on (up to three tries, each past
# the port the one before failed on). As root the server runs as postgres; as anyone else,
# as that user.
set -euo pipefail
envfile=${1:?usage: test-postgres.sh ENVFILE}
PGVER=$(ls /usr/lib/postgresql | sort -V | tail -1)
PGBIN=/usr/lib/postgresql/$PGVER/bin
# Whether a socket of this machine has the port as its own: a client's connection may have
# been given it from the ephemeral range, and then nothing answers there but no server binds it.
port_taken() {
  local hex
  hex=$(printf ':%04X ' "$1")
  cat /proc/net/tcp /proc/net/tcp6 2>/dev/null | awk -v h="$hex" 'NR > 1 && index($2 " ", h) { found = 1 } END { exit !found }'
}
free_port() {
  local p
  for p in $(seq "$1" 55631); do
    # Nothing answers there, no socket holds it, and no socket file of another cluster is in the way.
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null && ! port_taken "$p" && [ ! -e "/tmp/.s.PGSQL.$p" ]; then
      echo "$p"
      return
    fi
  done
  echo "test-postgres.sh: no free port from 55432 to 55631" >&2
  exit 1
}
if [ "$(id -u)" -eq 0 ]; then
  as_server() { su postgres -s /bin/sh -c "$1"; }
else
  as_server() { sh -c "$1"; }
fi
# A port found free can be taken before the server binds it, so a failed start is tried
# again on another port (unless the port was given); the server's log says why it failed.
asked_port=${PGPORT:-}
from=55432
for attempt in 1 2 3; do
  PGPORT=${asked_port:-$(free_port "$from")}
  from=$((PGPORT + 1))
  PGDATA=$(mktemp -d /tmp/quorvel-pg.XXXXXX)
  if [ "$(id -u)" -eq 0 ]; then
    chown postgres:postgres "$PGDATA"
    stop="su postgres -s /bin/sh -c '$PGBIN/pg_ctl -D $PGDATA -m fast stop'; rm -rf $PGDATA"
  else
    stop="$PGBIN/pg_ctl -D $PGDATA -m fast stop; rm -rf $PGDATA"
  fi
  as_server "$PGBIN/initdb -D $PGDATA -A trust -U postgres -E UTF8 --locale=C.UTF-8" >/dev/null
  if as_server "$PGBIN/pg_ctl -D $PGDATA -o '-k /tmp -p $PGPORT -h 127.0.0.1 -c max_connections=300 -c fsync=off' -l $PGDATA/server.log -w start" >/dev/null; then
    break
  fi
  echo "test-postgres.sh: the server did not start on port $PGPORT (attempt $attempt); its log:" >&2
  cat "$PGDATA/server.log" >&2 || true
  # One that started after all, past pg_ctl's wait, is stopped before its folder goes.
  as_server "$PGBIN/pg_ctl -D $PGDATA -m immediate stop" >/dev/null 2>&1 || true
  rm -rf "$PGDATA"
  if [ -n "$asked_port" ] || [ "$attempt" -eq 3 ]; then
    exit 1
  fi
  sleep 1
done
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
export QUORVEL_TEST_PG_STOP="$stop"
ENV
