#!/usr/bin/env bash
# make demo: the program on a database of its own, made afresh from the sample shop
# (examples/shop, dates relative to today), so that the label runs have something to print.
# It never reaches the user's database: its own data and settings folders, and an ODBC
# configuration with the machine's drivers and no data source. A second argument names a
# client edition whose FOLDER row is loaded too (examples/shop/kodal: "kodal").
set -euo pipefail
build=${1:-build}
edition=${2:-}
root=$(cd "$(dirname "$0")/.." && pwd)
case $build in /*) ;; *) build="$root/$build" ;; esac
if [ -n "$edition" ] && [ ! -d "$root/examples/shop/$edition" ]; then
  echo "No hay edición \"$edition\" en examples/shop." >&2
  exit 2
fi
demo="$build/demo"
rm -rf "$demo"
# Folders and database the owner's alone, as the program makes them (see run.sh).
mask=$(umask)
umask 077
mkdir -p "$demo/data" "$demo/config" "$demo/odbc"
drivers="${ODBCSYSINI:-/etc}/${ODBCINSTINI:-odbcinst.ini}"
if [ -f "$drivers" ]; then cp "$drivers" "$demo/odbc/odbcinst.ini"; else : >"$demo/odbc/odbcinst.ini"; fi
: >"$demo/odbc/odbc.ini"
: >"$demo/odbc/user.ini"
export ODBCSYSINI="$demo/odbc" ODBCINI="$demo/odbc/user.ini" XDG_DATA_HOME="$demo/data" XDG_CONFIG_HOME="$demo/config"
unset ODBCINSTINI
mkdir -p "$demo/data/quorvel"
"$build/quorvel-dbinit" --sqlite "$demo/data/quorvel/quorvel.db" --import "$root/examples/shop" >"$demo/carga.log"
if [ -n "$edition" ]; then
  "$build/quorvel-dbinit" --sqlite "$demo/data/quorvel/quorvel.db" --import "$root/examples/shop/$edition" >>"$demo/carga.log"
fi
umask "$mask"
echo "Demo: la tienda de ejemplo cargada en $demo/data/quorvel/quorvel.db (detalle en $demo/carga.log)."
exec "$root/scripts/run.sh" "$build"
