#!/usr/bin/env bash
# Serves the web build (scripts/build-web.sh) on this machine only, for a
# player to try: open the address it prints. Ctrl+C stops it.
#   scripts/serve-web.sh [PORT]   (default 8000)
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-8000}
if [ ! -f build-web/index.html ]; then
  echo "serve-web: no build-web/index.html; run scripts/build-web.sh first" >&2
  exit 1
fi
echo "ORQ is at http://127.0.0.1:$port/"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web
