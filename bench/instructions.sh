#!/usr/bin/env bash
# Machine instructions per case of a whole Release run of each program,
# counted by callgrind on a control file of 20 identical cases
# (R1 = 1.0, R2 = 2.0, STS = 0.5, STC = 0.1, TET0 = 10.0), and those of the
# converged curve of the same case from kovint (the 129 angles 10..138 that
# one kovren case covers), with its ratio to one kovren case; then those of a
# stack of three layers and of a thin wall over 1801 angles. Needs valgrind.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/bench-release"
cases=20

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKOVRE_TESTS=OFF -DKOVRE_PYTHON=OFF >/dev/null
cmake --build "$build" -j2 --target kovren kovret kovint >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for program in kovren kovret; do
  control="$work/$(echo "$program" | tr a-z A-Z).DAT"
  for n in $(seq 1 "$cases"); do
    printf 'OUT%d.TXT\r\nRING R1=1 R2=2 STS=0.5 STC=0.1 FROM 10 DEGREES\r\n' "$n"
    printf 'benchmark case\r\n1.0 2.0 0.5 0.1 10.0\r\n'
  done >"$control"
  if ! (cd "$work" && valgrind --tool=callgrind --callgrind-out-file="$work/$program.out" \
    "$build/apps/$program" >/dev/null 2>"$work/$program.log"); then
    cat "$work/$program.log" >&2
    exit 1
  fi
  total="$(sed -n 's/^totals: *\([0-9]*\).*/\1/p' "$work/$program.out")"
  echo "$program: $((total / cases)) instructions per case ($total for $cases cases)"
done

# kovint's threads run one after another under valgrind; the counts are
# theirs together, the same as on one thread.
# instructions NAME ARGS...: kovint's total count for the arguments.
instructions() {
  local name=$1
  shift
  if ! valgrind --tool=callgrind --callgrind-out-file="$work/$name.out" \
    "$build/apps/kovint" "$@" >/dev/null 2>"$work/$name.log"; then
    cat "$work/$name.log" >&2
    exit 1
  fi
  sed -n 's/^totals: *\([0-9]*\).*/\1/p' "$work/$name.out"
}
kovren_total="$(sed -n 's/^totals: *\([0-9]*\).*/\1/p' "$work/kovren.out")"
# report TOTAL WHAT: the count beside its ratio to one kovren case.
report() {
  awk -v a="$1" -v b="$kovren_total" -v n="$cases" -v what="$2" \
    'BEGIN { printf "kovint: %.0f instructions for %s = %.2f kovren cases\n", a, what, a / (b / n) }'
}
report "$(instructions curve 1 2 0.5 0.1 10:138:1)" \
  "the converged curve (129 angles 10:138:1, rtol 1e-9)"
# The stack of BM_LayerCurve: a hollow core, a sample with a coefficient for
# each way, a wall; a centred beam narrower than the outer circle.
report "$(instructions layers --beam 1.5 --layer 0.5:0 --layer 1:0.8:1.0 \
  --layer 1.1:0.3 10:138:1)" "the curve of three layers (--beam 1.5 --layer 0.5:0 --layer 1:0.8:1.0 --layer 1.1:0.3 10:138:1)"
# A thin wall over 1801 angles: a ring of a thousandth of the radius.
report "$(instructions thin 1 1.001 5 0.1 0:180:0.1)" \
  "the thin wall (1 1.001 5 0.1 0:180:0.1, 1801 angles)"
