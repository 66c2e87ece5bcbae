#!/usr/bin/env bash
# Builds the program, writes the demo data folder and starts the program on it.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$ROOT/scripts/bootstrap.sh"
echo "demo.sh: the main window and the demo database are not yet available."
