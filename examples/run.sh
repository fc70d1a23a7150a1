#!/usr/bin/env bash
# Builds both programs and the Python module, runs each program on its
# example control file in a scratch folder, so the source tree stays clean,
# and writes the report of each file there; then the factors and the
# correction of the synthetic example set-up in correction/ (made by
# make_synthetic.py: not measurements). Prints where the tables and the
# reports went. Installs the Debian packages it needs first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/tools/need_packages.sh"
need_packages "${KOVRE_BUILD_PACKAGES[@]}"
build=${BUILD_DIR:-$root/build/release}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKOVRE_TESTS=OFF >/dev/null
cmake --build "$build" -j2 --target kovren kovret _kovre >/dev/null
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
for program in kovren kovret; do
  control=$(echo "$program" | tr a-z A-Z).DAT
  echo "Report of $control:"
  PYTHONPATH="$build/python" /usr/bin/python3 -m kovre report "$control" \
    -o "$scratch/report-$program"
done
setup="$root/examples/correction/setup.toml"
# A correction needs no more accuracy than its data hold: 1e-6 is quick.
for command in factors correct; do
  echo "python3 -m kovre $command $setup:"
  PYTHONPATH="$build/python" /usr/bin/python3 -m kovre "$command" "$setup" \
    -o "$scratch/$command" --rtol 1e-6
done
