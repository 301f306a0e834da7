#!/usr/bin/env bash
# Installs the Debian packages Horalis needs, only those that are missing.
# Sourced by scripts/run and scripts/test.

HORALIS_PAQUETS=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-translations-l10n
  nlohmann-json3-dev libutf8proc-dev libgmp-dev libxlsxwriter-dev
  libgtest-dev libbenchmark-dev
  fonts-liberation2 fonts-noto-color-emoji fonts-dejavu-core
  poppler-utils unzip
  clang-format file
  xvfb xauth
  desktop-file-utils
)

# Installs the packages of HORALIS_PAQUETS that are missing, and those given as arguments (the
# fuzz targets' compiler, for example), through sudo when not root.
installer_dependances() {
  local manquants=()
  local paquet
  for paquet in "${HORALIS_PAQUETS[@]}" "$@"; do
    if ! dpkg-query -W -f='${Status}' "$paquet" 2>/dev/null | grep -q 'install ok installed'; then
      manquants+=("$paquet")
    fi
  done
  if [ ${#manquants[@]} -eq 0 ]; then
    return 0
  fi
  echo "Installation des paquets manquants : ${manquants[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
  fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${manquants[@]}"
}
