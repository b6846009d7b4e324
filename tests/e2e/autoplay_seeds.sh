#!/usr/bin/env bash
# The automatic player on given levels with given seeds, each on a fresh store: fails naming every run
# it did not win (lost, or out of time: ten times the level's target time).
# Usage: autoplay_seeds.sh DUNEBOLT [--players N] "P L S" ["P L S" ...]
set -uo pipefail
game=$1
shift
players=1
if [[ ${1:-} == --players ]]; then
    players=$2
    shift 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=()
for run in "$@"; do
    read -r pack level seed <<<"$run"
    dir=$(mktemp -d -p "$work")
    line=$("$game" --headless --autoplay "$pack" "$level" --players "$players" --seed "$seed" --data-dir "$dir" 2>/dev/null | tail -n 1)
    status=${PIPESTATUS[0]}
    echo "$line"
    [[ $status -eq 0 ]] || failed+=("pack $pack level $level seed $seed (status $status)")
done
if [[ ${#failed[@]} -gt 0 ]]; then
    printf 'FAIL: not won: %s\n' "${failed[@]}"
    exit 1
fi
echo "Every run won"
