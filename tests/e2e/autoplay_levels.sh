#!/usr/bin/env bash
# The automatic player over shipped levels: seed 1 first, then seeds 2 and 3 for any level it did not
# win; fails naming every level lost with all three seeds.
# Usage: autoplay_levels.sh DUNEBOLT [--not-yet "P L,P L"] [--players N] all | ... P L [P L ...]
# --not-yet names levels the player is known not to win yet: they are played with seed 1 and reported,
# but neither retried nor counted as failures (a level of that list that is won is reported too).
set -uo pipefail
game=$1
shift
notYet=","
if [[ ${1:-} == --not-yet ]]; then
    notYet=",$2,"
    shift 2
fi
# --players 2: two automatic players play every run together.
players=()
if [[ ${1:-} == --players ]]; then
    players=(--players "$2")
    shift 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One run of one level in a fresh store; prints its table line, returns the game's status.
play() {
    local pack=$1 level=$2 seed=$3 dir
    dir=$(mktemp -d -p "$work")
    "$game" --headless --autoplay "$pack" "$level" "${players[@]}" --seed "$seed" --data-dir "$dir" 2>/dev/null | tail -n 1
    return "${PIPESTATUS[0]}"
}

levels=()
if [[ ${1:-} == all ]]; then
    # Every level in one run on one store, as a player would go through them.
    mkdir -p "$work/all"
    "$game" --headless --autoplay all "${players[@]}" --seed 1 --data-dir "$work/all" 2>/dev/null | tee "$work/table"
    while read -r pack level result _; do
        [[ $pack =~ ^[0-9]+$ && $result != won ]] && levels+=("$pack $level")
    done <"$work/table"
    [[ $(grep -c '^ *[0-9]' "$work/table") -eq 34 ]] || { echo "FAIL: the table does not have 34 levels"; exit 1; }
else
    while [[ $# -ge 2 ]]; do
        play "$1" "$2" 1 && echo "$1 $2 won with seed 1" || levels+=("$1 $2")
        shift 2
    done
fi

lost=()
for pl in "${levels[@]}"; do
    read -r pack level <<<"$pl"
    if [[ $notYet == *",$pack $level,"* ]]; then
        echo "NOT YET: pack $pack level $level is not won yet (known)"
        continue
    fi
    won=no
    for seed in 2 3; do
        if play "$pack" "$level" "$seed"; then
            won=yes
            break
        fi
    done
    [[ $won == yes ]] || lost+=("pack $pack level $level")
done

if [[ ${#lost[@]} -gt 0 ]]; then
    printf 'FAIL: lost with seeds 1, 2 and 3: %s\n' "${lost[@]}"
    exit 1
fi
echo "Every level won with one of seeds 1, 2, 3, but for those known not to be won yet"
