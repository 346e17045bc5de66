#!/bin/sh
# Writes the statements that the program at COMMIT made for a fresh database, one file per
# backend (COMMIT.sqlite.sql, COMMIT.postgres.sql), so that the upgrade test can build a
# database of that layout without building that version.
#   tests/db/layouts/snapshot.sh 84f7479
set -eu
commit=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
git -C "$here/../../.." archive "$commit" db | tar -x -C "$work"
cat > "$work/dump.cpp" <<'CPP'
#include <cstdio>
#include <cstring>
#include "db/schema.h"
int main(int argc, char** argv) {
  auto backend = argc > 1 && std::strcmp(argv[1], "postgres") == 0 ? db::Backend::Postgres : db::Backend::Sqlite;
  for (const auto& t : db::schema().tables())
    for (const auto& sql : db::tableStatements(t, backend)) std::printf("%s\n", sql.c_str());
}
CPP
libs=-lodbc
# Versions that load reference rows: the loader's library, and no rows (the dump needs none).
if [ -f "$work/db/import.h" ]; then
  libs="$libs -lcsv"
  if grep -q referenceFiles "$work/db/import.h"; then
    printf '#include "db/import.h"\nconst std::vector<db::CsvFile>& db::referenceFiles() { static std::vector<db::CsvFile> none; return none; }\n' \
      > "$work/db/reference.cpp"
  fi
fi
sources=$(ls "$work"/db/*.cpp "$work"/db/tables/*.cpp | grep -v '/dbinit\.cpp$')
# shellcheck disable=SC2086
g++ -std=c++20 -I"$work" -o "$work/dump" "$work/dump.cpp" $sources $libs
for backend in sqlite postgres; do "$work/dump" "$backend" > "$here/$commit.$backend.sql"; done
