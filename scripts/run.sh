#!/usr/bin/env bash
# make run: the program, on the embedded database of this user unless a data source "norv2"
# is configured. Label printers that nobody has named yet (neither ETIQUETASUPER nor
# ETIQUETAMARCADO, nor printers.conf) become PDF files beside the database, so that a fresh
# machine prints its labels somewhere it can show.
set -euo pipefail
build=${1:-build}
config="${XDG_CONFIG_HOME:-$HOME/.config}/quorvel/printers.conf"
if [ -z "${ETIQUETASUPER:-}${ETIQUETAMARCADO:-}" ] && [ ! -f "$config" ]; then
  labels="${XDG_DATA_HOME:-$HOME/.local/share}/quorvel/etiquetas"
  # Each folder made here is the owner's alone, as the program makes them: else it would
  # find the database's folder readable by others and say an older version left it so.
  (umask 077 && mkdir -p "$labels")
  export ETIQUETASUPER="$labels/gondola.pdf" ETIQUETAMARCADO="$labels/marcado.pdf"
  echo "Sin impresoras de etiquetas definidas: las etiquetas se escriben en $labels (gondola.pdf, marcado.pdf)."
fi
exec "$build/quorvel"
