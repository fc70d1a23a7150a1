#!/usr/bin/env bash
# Machine instructions per case of a whole Release run of each program,
# counted by callgrind on a control file of 20 identical cases
# (R1 = 1.0, R2 = 2.0, STS = 0.5, STC = 0.1, TET0 = 10.0), and those of the
# converged curve of the same case from kovint (the 129 angles 10..138 that
# one kovren case covers), with its ratio to one kovren case. Needs valgrind.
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

# kovint's threads run one after another under valgrind; the count is theirs
# together, the same as on one thread.
if ! valgrind --tool=callgrind --callgrind-out-file="$work/kovint.out" \
  "$build/apps/kovint" 1 2 0.5 0.1 10:138:1 >/dev/null 2>"$work/kovint.log"; then
  cat "$work/kovint.log" >&2
  exit 1
fi
kovint_total="$(sed -n 's/^totals: *\([0-9]*\).*/\1/p' "$work/kovint.out")"
kovren_total="$(sed -n 's/^totals: *\([0-9]*\).*/\1/p' "$work/kovren.out")"
echo "kovint: $kovint_total instructions for the converged curve (129 angles, rtol 1e-9)"
awk -v a="$kovint_total" -v b="$kovren_total" -v n="$cases" \
  'BEGIN { printf "kovint curve / one kovren case: %.2f\n", a / (b / n) }'
