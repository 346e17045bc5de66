#!/usr/bin/env bash
# Runs a command (the test suite) with a PostgreSQL server for the tests: the one that
# QUORVEL_TEST_PG_DSN already names, else a throw-away cluster started here when the
# PostgreSQL server programs are installed, stopped afterwards, and the file of its
# variables removed, however the command ends (.ci/run runs both its passes so).
# Without either the PostgreSQL cases are skipped (under CI=true they fail).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${QUORVEL_TEST_PG_DSN:-}" ] && compgen -G "/usr/lib/postgresql/*/bin/pg_ctl" >/dev/null; then
  envfile=$(mktemp "${TMPDIR:-/tmp}/quorvel-test-env.XXXXXX")
  trap 'eval "${QUORVEL_TEST_PG_STOP:-true}" >/dev/null 2>&1 || true; rm -f "$envfile"' EXIT
  # A signal ends the script through its exit, and so through the trap.
  trap 'exit 129' HUP
  trap 'exit 130' INT
  trap 'exit 143' TERM
  scripts/test-postgres.sh "$envfile"
  # shellcheck disable=SC1090
  source "$envfile"
fi
"$@"
