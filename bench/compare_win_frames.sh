#!/usr/bin/env bash
# Plays the committed level 1 win (tests/e2e/level1_playthrough.txt, up to its "Next Level" tap)
# through two builds of the game, headless at 960 x 640, with a screenshot after every frame, and
# names the frames whose screenshots differ. A screenshot is the screen as the frame left it.
#   bench/compare_win_frames.sh OLD_DUNEBOLT NEW_DUNEBOLT [FIRST_FRAME LAST_FRAME]
set -euo pipefail
old=$1 new=$2 first=${3:-2} last=${4:-519}
here="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for side in old new; do
  mkdir -p "$work/$side/shots" "$work/$side/data"
  grep -v -e ' quit$' -e '^520 ' "$here/tests/e2e/level1_playthrough.txt" > "$work/$side/script.txt"
  for f in $(seq "$first" "$last"); do echo "$f screenshot $work/$side/shots/$f.png"; done >> "$work/$side/script.txt"
  echo "$((last + 1)) quit" >> "$work/$side/script.txt"
done
"$old" --headless --window 960x640 --script "$work/old/script.txt" --data-dir "$work/old/data" > /dev/null 2>&1
"$new" --headless --window 960x640 --script "$work/new/script.txt" --data-dir "$work/new/data" > /dev/null 2>&1
differing=0
for f in $(seq "$first" "$last"); do
  if ! cmp -s "$work/old/shots/$f.png" "$work/new/shots/$f.png"; then
    echo "frame $f differs"
    differing=$((differing + 1))
  fi
done
echo "$((last - first + 1)) frames compared, $differing differ"
[ "$differing" -eq 0 ]
