#!/usr/bin/env bash
# Installs the Debian packages a role needs, and only those still missing.
# Usage: scripts/deps.sh build|run|test
set -euo pipefail

build_pkgs=(cmake g++ make pkg-config qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins
            qt6-l10n-tools qt6-tools-dev
            libsqlite3-dev libcups2-dev libsodium-dev fonts-thai-tlwg mdbtools-dev)
test_pkgs=(libgtest-dev libgmock-dev googletest cups cups-client printer-driver-cups-pdf
           poppler-utils)

case "${1:-build}" in
  build|run) wanted=("${build_pkgs[@]}") ;;
  test) wanted=("${build_pkgs[@]}" "${test_pkgs[@]}") ;;
  *) echo "usage: $0 build|run|test" >&2; exit 2 ;;
esac

missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then as_root=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
echo "Installing: ${missing[*]}"
if ! "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"; then
  "${as_root[@]}" apt-get update
  "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
