#!/usr/bin/env bash
# Builds both programs and runs each on its example control file in a scratch
# folder, so the source tree stays clean. Prints where the tables went.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build/release}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKOVRE_TESTS=OFF >/dev/null
cmake --build "$build" -j2 --target kovren kovret >/dev/null
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kovre-examples-XXXXXX")
cp "$root/examples/KOVREN.DAT" "$root/examples/KOVRET.DAT" "$scratch/"
cd "$scratch"
for program in kovren kovret; do
  echo "== $program"
  status=0
  "$build/apps/$program" || status=$?
  echo "== $program exit status $status"
done
echo "Tables written to $scratch:"
ls -l "$scratch"
