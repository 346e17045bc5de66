#!/usr/bin/env bash
# Installs the Debian packages that the build, the program and its tests need, if missing.
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libgl-dev qt6-translations-l10n
  unixodbc unixodbc-dev libsqliteodbc odbc-postgresql
  libxlsxwriter-dev libzint-dev libxml2-dev libssl-dev libcurl4-openssl-dev zlib1g-dev libcsv-dev
  libgtest-dev libgmock-dev libbenchmark-dev libxtst-dev libxdamage-dev
  fonts-liberation2 zbar-tools poppler-utils xmlsec1
  postgresql
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
