#!/usr/bin/env bash
# Measures the run's speed goals in rounds: each round times the goal
# benchmarks of bench_run_base_bench (medians of seven repetitions) on four
# threads and on one, and solves the same random plants with the scipy
# script, and prints each goal's ratio for that round. A shared machine's
# speed moves between rounds, so a ratio is only taken within its round.
#
#   bench/goal_rounds.sh [ROUNDS] [BENCH]
#
# ROUNDS defaults to 3, BENCH to build/bench/bench_run_base_bench. The
# script writes the random plants for scipy once (VORAN_NETWORK_EXPORT) into
# a folder of its own and needs /usr/bin/python3 with python3-scipy.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-3}
bench=${2:-$here/build/bench/bench_run_base_bench}
python=${VORAN_SCIPY_PYTHON:-/usr/bin/python3}
export QT_QPA_PLATFORM=offscreen
plants=$(mktemp -d)
trap 'rm -rf "$plants"' EXIT
VORAN_NETWORK_EXPORT=$plants "$bench" \
    --benchmark_filter='ComponentNetworkRun/streams:1000/components:(0|5)/sqp:(0|1)$' \
    --benchmark_min_time=0 >/dev/null 2>&1

sqp='ComponentNetworkRun/streams:1000/components:5/sqp:1$'
listed='ListedNetworkRun/streams:1000$'
water='WaterNetworkRun/8000/2000$'
chains='MassNetworkRun/streams:1000/components:(0|5|20)/reactor_every:0$'

# The median times (ms) of the benchmarks that FILTER selects, one per line.
medians() {
    VORAN_KERNEL_THREADS=$1 "$bench" --benchmark_filter="$2" --benchmark_repetitions=7 \
        --benchmark_report_aggregates_only=true 2>/dev/null |
        awk '/_median/ {print $2}'
}
# The best time (ms) of the scipy script on PLANT.
scipy() {
    "$python" "$here/bench/scipy_reconcile.py" "$plants/$1.net" "$2" | awk '{print $NF}'
}

for round in $(seq "$rounds"); do
    echo "round $round, $(date +%H:%M:%S), load $(cut -d' ' -f1-3 /proc/loadavg)"
    for threads in 4 1; do
        s=$(medians "$threads" "$sqp")
        l=$(medians "$threads" "$listed")
        w=$(medians "$threads" "$water")
        read -r mass five twenty < <(medians "$threads" "$chains" | paste -sd' ')
        echo "  $threads thread(s): SQP plant $s ms, listed plant $l ms, water chain $w ms;" \
            "chains $mass / $five / $twenty ms"
        eval "sqp$threads=$s listed$threads=$l"
        awk -v m="$mass" -v f="$five" -v t="$twenty" -v w="$w" 'BEGIN {
            printf "    chain x 5: %.1fx the mass chain (goal 6x), chain x 20: %.1fx (goal 25x), water chain: %s ms (goal 60)\n",
                f / m, t / m, w }'
    done
    ss=$(scipy network_1000_5_sqp 7)
    sl=$(scipy network_1000_0 9)
    awk -v ss="$ss" -v sl="$sl" -v s4="$sqp4" -v s1="$sqp1" -v l4="$listed4" -v l1="$listed1" 'BEGIN {
        printf "  scipy: SQP plant %s ms, flow network %s ms\n", ss, sl
        printf "    SQP plant: %.2fx faster on four threads, %.2fx on one (goal 4x)\n", ss / s4, ss / s1
        printf "    listed plant: %.2fx faster on four threads, %.2fx on one (goal 4x)\n", sl / l4, sl / l1 }'
done
