#!/usr/bin/env bash
# Runs the libFuzzer targets of fuzz/ side by side and prints the executions of each.
#
#   tools/fuzz.sh                      every target for 20 seconds (what CI runs)
#   tools/fuzz.sh --seconds 600        every target for ten minutes
#   tools/fuzz.sh --runs 1000000 fuzz_store_open
#   tools/fuzz.sh --workers 8 --runs 125000     eight copies of each target, 125000 runs apiece
#
# Builds the `fuzz` preset first. Each target starts from its committed seeds (fuzz/corpus/<name>)
# plus what earlier runs found (build/fuzz/corpus/<name>, kept between runs, never committed), with
# its dictionary. A crash, leak or hang is saved under build/fuzz/artifacts/<name>/ as its reproducer
# (rerun it with build/fuzz/fuzz/<target> <file>) and makes this script fail.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=20
runs=""
workers=1
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    --workers) workers="$2"; shift 2 ;;
    -h|--help) sed -n '2,14p' "$0"; exit 0 ;;
    *) targets+=("$1"); shift ;;
  esac
done
if [ ${#targets[@]} -eq 0 ]; then
  targets=(fuzz_level_file fuzz_input_script fuzz_settings fuzz_command_line fuzz_store_open)
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" >/dev/null

out=build/fuzz
limit=(-max_total_time="$seconds")
if [ -n "$runs" ]; then limit=(-runs="$runs"); fi
# The store's scratch folder lives in memory: its syncs then cost nothing.
scratch=$(mktemp -d "${DUNEBOLT_FUZZ_TMP:-/dev/shm}/dunebolt-fuzz.XXXXXX" 2>/dev/null || mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Every copy of every target at once; the copies of one target share its corpus folder.
pids=()
for target in "${targets[@]}"; do
  name=${target#fuzz_}
  mkdir -p "$out/corpus/$name" "$out/artifacts/$name"
  for worker in $(seq 1 "$workers"); do
    (
      TMPDIR="$scratch" ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        "$out/fuzz/$target" "$out/corpus/$name" "fuzz/corpus/$name" \
        -dict="fuzz/$name.dict" "${limit[@]}" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$out/artifacts/$name/" >"$out/$name.$worker.log" 2>&1
    ) &
    pids+=("$target:$!")
  done
done

declare -A broken
for entry in "${pids[@]}"; do
  wait "${entry#*:}" || broken[${entry%%:*}]=1
done

failed=0
for target in "${targets[@]}"; do
  name=${target#fuzz_}
  executions=0
  longest=0
  for worker in $(seq 1 "$workers"); do
    log="$out/$name.$worker.log"
    n=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
    s=$(grep -o 'Done [0-9]* runs in [0-9]* second' "$log" | grep -o 'in [0-9]*' | grep -o '[0-9]*' || echo 0)
    executions=$((executions + n))
    if [ "$s" -gt "$longest" ]; then longest=$s; fi
  done
  status=ok
  if [ -n "${broken[$target]:-}" ]; then status=FAILED; failed=1; fi
  printf '%-20s %s: %s executions (%s worker(s)) in %s s\n' "$target" "$status" "$executions" "$workers" "$longest"
  if [ "$status" = FAILED ]; then
    cat "$out/$name".*.log | grep -E 'ERROR|SUMMARY|Test unit written' | head -20 || true
  fi
done
exit "$failed"
