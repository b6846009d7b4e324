#!/usr/bin/env bash
# Long monkey soak: seeded random input on every level of both packs (and through the door sequence
# of pack 1 level 1), and the automatic player on every level with random input alongside (to every
# level's fights, door sequence and end popups), under AddressSanitizer and UndefinedBehaviorSanitizer.
#
#   tools/soak.sh                        4 seeds a level, 3000 frames each (about 420 000 frames), and
#                                        4 automatic runs a level of at most 12 000 frames (about
#                                        300 000 frames)
#   tools/soak.sh --runs 20 --frames 9000 --seed 99
#
# Builds the asan preset first. Every failing run (a sanitizer report, a crash, a hang, a run that
# stops short) keeps its script and prepared store in build/asan/soak-failures/<run>/, with a README
# saying how to replay it. The packs run side by side.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=4
frames=3000
seed=$(date +%s)
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --frames) frames="$2"; shift 2 ;;
    --seed) seed="$2"; shift 2 ;;
    -h|--help) sed -n '2,14p' "$0"; exit 0 ;;
    *) echo "Unknown option $1 (see --help)" >&2; exit 2 ;;
  esac
done

cmake --preset asan >/dev/null
cmake --build --preset asan -j "$(nproc)" >/dev/null

build=build/asan
soak=(env ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 TMPDIR="${TMPDIR:-/dev/shm}"
      "$build/tools/monkey_soak" --game "$build/dunebolt" --runs "$runs" --frames "$frames" --seed "$seed"
      --timeout 600 --keep "$build/soak-failures")
echo "Seed $seed; failures go to $build/soak-failures/"
pids=()
for levels in 1:1-6 1:7-12 1:13-18 1:19-24 2:1-5 2:6-10; do
  "${soak[@]}" --levels "$levels" > "$build/soak-$levels.log" 2>&1 &
  pids+=($!)
done
"${soak[@]}" --door-script tests/e2e/level1_playthrough.txt > "$build/soak-door.log" 2>&1 &
pids+=($!)
# The automatic player's runs end with their level; the last --frames bounds a run whose level the
# monkey left or kept paused.
for levels in 1:1-8 1:9-16 1:17-24 2:1-5 2:6-10; do
  "${soak[@]}" --levels "$levels" --autoplay --frames 12000 > "$build/soak-autoplay-$levels.log" 2>&1 &
  pids+=($!)
done

failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
cat "$build"/soak-*.log
exit "$failed"
