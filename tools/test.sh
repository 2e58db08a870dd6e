#!/usr/bin/env bash
# The second of the README's two commands: installs what the tests need,
# the browser for the studio's page among it, builds petpack, petkit and
# their tests into build/, and runs every test, the browser tests included.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install.sh programs tests
# playwright-core, exactly as tests/browser/package-lock.json has it.
(cd tests/browser && npm ci --prefer-offline --no-audit --no-fund)
# The browser tests must run: configuring fails, naming what is missing,
# rather than leave them out.
cmake --preset default -D PETPACK_BROWSER_TESTS=ON
cmake --build --preset default
ctest --preset default
