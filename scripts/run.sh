#!/usr/bin/env bash
# Installs what the application needs, builds it and starts it.
# Arguments go to the application, e.g. --folder DIR.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh" run
"$root/scripts/build.sh" vantrelw
exec "${VW_BUILD_DIR:-$root/build}/src/app/vantrelw" "$@"
