#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz and runs each for
# SECONDS (60 unless given) over a copy of its seed corpus in the build
# tree, so the corpus in the repository never grows. Fails when a target
# finds a crash, a sanitizer report or a broken property; the input that
# did it is kept in build-fuzz/fuzz-runs/<target>/ beside the run's log.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
# (the targets are the folders of fuzz/corpus/: results_file, ...)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
[ $# -gt 0 ] && shift
dir="$here/build-fuzz"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for corpus in "$here"/fuzz/corpus/*/; do targets+=("$(basename "$corpus")"); done
fi

CC=clang CXX=clang++ "$here/scripts/build.sh" "$dir" -DVOLTARIS_FUZZ=ON -- "${targets[@]/#/fuzz_}"

# The targets' temporary files go to memory when it can hold them: the
# results file's writers sync every write.
base=/tmp
[ -d /dev/shm ] && [ -w /dev/shm ] && base=/dev/shm
scratch=$(mktemp -d "$base/voltaris-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

passed=0
failed=()
for t in "${targets[@]}"; do
  work="$dir/fuzz-runs/$t"
  rm -rf "$work"
  mkdir -p "$work/corpus"
  cp "$here/fuzz/corpus/$t/"* "$work/corpus/"
  seeds=$(ls "$work/corpus" | wc -l)
  args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
    -artifact_prefix="$work/")
  [ -f "$here/fuzz/$t.dict" ] && args+=(-dict="$here/fuzz/$t.dict")
  if TMPDIR="$scratch" UBSAN_OPTIONS=print_stacktrace=1 \
      "$dir/bin/fuzz_$t" "${args[@]}" "$work/corpus" >"$work/log" 2>&1; then
    passed=$((passed + 1))
    # "#N DONE cov: C ft: F corp: K/Sb ..." is the run's last status line.
    done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$work/log" | tail -n 1 || true)
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -n 1)
    cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$done_line")
    ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$done_line")
    corp=$(sed -n 's/.* corp: \([0-9]*\/[0-9a-zA-Z]*\).*/\1/p' <<<"$done_line")
    echo "fuzz_$t: ${runs:-?} runs in ${seconds} s, cov: ${cov:-?} ft: ${ft:-?}," \
      "corpus ${corp:-?} (from $seeds seeds)"
  else
    failed+=("$t")
    echo "fuzz_$t FAILED; its log and input are in $work/:" >&2
    tail -n 60 "$work/log" >&2
  fi
done
echo "fuzz: $passed passed, ${#failed[@]} failed"
[ ${#failed[@]} -eq 0 ]
