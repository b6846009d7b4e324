#!/usr/bin/env bash
# Measures how much of one CPU core the game takes while its main menu rests in a real window:
# a virtual X display (Xvfb, Debian package xvfb), SDL's software renderer, a fresh data folder.
# A measuring tool for developers; CI does not run it.
#
# Usage: tools/measure_idle_cpu.sh [GAME_EXECUTABLE] [SECONDS]
set -euo pipefail

game=${1:-build/release/dunebolt}
seconds=${2:-10}
warmup=3

command -v Xvfb >/dev/null || { echo "Xvfb is missing (apt-get install xvfb)" >&2; exit 2; }
[ -x "$game" ] || { echo "No game executable at $game" >&2; exit 2; }

display=:$((90 + RANDOM % 100))
data=$(mktemp -d)
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
game_pid=
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$data"
}
trap cleanup EXIT
sleep 1

DISPLAY=$display SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy "$game" --data-dir "$data" >/dev/null 2>&1 &
game_pid=$!
sleep "$warmup"

ticks() { awk '{print $14 + $15}' "/proc/$game_pid/stat"; }
hz=$(getconf CLK_TCK)
start=$(ticks)
start_ns=$(date +%s%N)
sleep "$seconds"
end=$(ticks)
end_ns=$(date +%s%N)
awk -v t=$((end - start)) -v hz="$hz" -v ns=$((end_ns - start_ns)) \
    'BEGIN { printf "idle main menu: %.1f %% of one core over %.1f s\n", 100 * t / hz / (ns / 1e9), ns / 1e9 }'
