#!/usr/bin/env bash
# Builds everything with its tests in build/test and runs every test with
# ctest: the C++ tests, the end-to-end runs of the programs and the Python
# module's pytest suite. Installs the Debian packages it needs first.
# Arguments go to cmake (CI passes -DKOVRE_WERROR=ON).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/tools/need_packages.sh"
need_packages "${KOVRE_BUILD_PACKAGES[@]}" "${KOVRE_TEST_PACKAGES[@]}"
build=${BUILD_DIR:-$root/build/test}
cmake -S "$root" -B "$build" "$@"
cmake --build "$build" -j2
ctest --test-dir "$build" --output-on-failure -j2
