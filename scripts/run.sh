#!/usr/bin/env bash
# make run: the program, on the embedded database of this user unless a data source "norv2"
# is configured. A label form that no printer is named for (neither its environment variable
# nor a line of printers.conf) prints to a PDF file beside the database, so that a fresh
# machine prints its labels somewhere it can show.
set -euo pipefail
build=${1:-build}
home=${HOME:-$(getent passwd "$(id -u)" | cut -d: -f6)}
# The program's folders: an XDG variable counts only when it is an absolute path.
folder() { case $1 in /*) printf '%s' "$1" ;; *) printf '%s' "$home/$2" ;; esac; }
config="$(folder "${XDG_CONFIG_HOME:-}" .config)/quorvel/printers.conf"
labels="$(folder "${XDG_DATA_HOME:-}" .local/share)/quorvel/etiquetas"
# The printer printers.conf names for a form, as the program reads it: the last line
# "FORM = printer" (the form in any case), lines that begin with # or ; left out.
configured() {
  [ -f "$config" ] || return 1
  awk -v form="$1" '
    /^[#;]/ { next }
    { i = index($0, "="); if (!i) next
      key = substr($0, 1, i - 1); value = substr($0, i + 1)
      gsub(/^ +| +$/, "", key); gsub(/^ +| +$/, "", value)
      if (toupper(key) == form) found = value }
    END { exit found == "" }' "$config"
}
files=""
for form in ETIQUETASUPER:gondola.pdf ETIQUETAMARCADO:marcado.pdf; do
  name=${form%%:*} file=${form#*:}
  value=${!name:-}
  if [ -z "${value// /}" ] && ! configured "$name"; then
    # Each folder made here is the owner's alone, as the program makes them: else it would
    # find the database's folder readable by others and say an older version left it so.
    (umask 077 && mkdir -p "$labels")
    export "$name=$labels/$file"
    files="$files${files:+, }$file"
  fi
done
if [ -n "$files" ]; then
  echo "Etiquetas sin impresora definida: se escriben en $labels ($files)."
fi
exec "$build/quorvel"
