#!/usr/bin/env bash
# Runs every fuzz target for a bounded time: fuzz/run.sh BUILD_DIR SECONDS.
# New inputs go to BUILD_DIR/corpus/<target> (the seeds in fuzz/corpus are
# only read). Prints the executions of this run and, in
# BUILD_DIR/fuzz-executions.txt, keeps the total over all runs per target.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=$(realpath "$1")
seconds=$2
totals="$build_dir/fuzz-executions.txt"
touch "$totals"

targets=$(sed -n 's/^\([a-z_][a-z_]*\) .*/\1/p' fuzz/targets.txt)
for target in $targets; do
  work="$build_dir/corpus/$target"
  log="$build_dir/fuzz_$target.log"
  mkdir -p "$work"
  if ! "$build_dir/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -max_len=4096 \
      -print_final_stats=1 -artifact_prefix="$build_dir/$target-" \
      "$work" "fuzz/corpus/$target" > "$log" 2>&1; then
    tail -n 40 "$log"
    echo "fuzz_$target FAILED: the input that broke it is $build_dir/$target-*" >&2
    exit 1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  previous=$(sed -n "s/^fuzz_$target //p" "$totals")
  total=$(( ${previous:-0} + ${runs:-0} ))
  sed -i "/^fuzz_$target /d" "$totals"
  echo "fuzz_$target $total" >> "$totals"
  echo "fuzz_$target: ${runs:-0} executions in ${seconds}s, no failure ($total in all runs)"
done
