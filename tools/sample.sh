#!/usr/bin/env bash
# The first of the README's two commands: installs what petpack and petkit
# need, builds them (not their tests) into build/, and packs the sample pet
# into build/sample/pet.ZRV.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install.sh programs
cmake --workflow --preset sample
echo "packed build/sample/pet.ZRV; the programs are build/petpack and build/petkit"
