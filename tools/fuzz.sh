#!/usr/bin/env bash
# Drives the fuzzer's process (tests/fuzz) under Wine.
#
#   fuzz.sh --exe EXE [--minutes N] [--target T] [--seeds DIR] [--out DIR]
#       mutates the seeds through each target (all of them unless --target)
#       for N minutes each (default 5), batch after batch; every finding (a
#       crash, a hang over the time limit, memory over the limit) is kept in
#       OUT/<target>/ with a line saying what it was and whether it happens
#       again when the input is run alone; a table of the run ends it.
#   fuzz.sh --replay DIR --exe EXE
#       runs every file under DIR once through every target that takes its
#       kind; exits 1, naming the files, when any crashes, hangs or runs away
#       with memory.
# Needs the Wine prefix and X display that ./tavrel sets up.
set -uo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
RUN="$ROOT/tools/wine-run"

exe= minutes=5 only= seeds= out= replay=
TIME_LIMIT_MS=${TAVREL_FUZZ_TIME_LIMIT_MS:-15000}
MEMORY_LIMIT_MB=${TAVREL_FUZZ_MEMORY_LIMIT_MB:-2048}
BATCH=${TAVREL_FUZZ_BATCH:-400}
while [ $# -gt 0 ]; do
    case $1 in
    --exe) exe=$2; shift 2 ;;
    --minutes) minutes=$2; shift 2 ;;
    --target) only=$2; shift 2 ;;
    --seeds) seeds=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --replay) replay=$2; shift 2 ;;
    *) echo "fuzz.sh: unknown argument $1" >&2; exit 2 ;;
    esac
done
[ -n "$exe" ] && [ -f "$exe" ] || { echo "fuzz.sh: no fuzzer executable (--exe)" >&2; exit 2; }
# Pixmaps are budgeted as on a machine with little memory, so that a page
# asking for gigabytes meets the budget long before the memory limit.
export MUPDF_MEMORY_LIMIT=${MUPDF_MEMORY_LIMIT:-512}

win() { local p; p=$(realpath -m -- "$1"); echo "Z:${p//\//\\}"; }
limits=(--time-limit-ms "$TIME_LIMIT_MS" --memory-limit-mb "$MEMORY_LIMIT_MB")

# replay_files LISTFILE [TARGET [TIME-LIMIT-MS]]: prints "FAIL <k> <target>
# <finding line>" per failure.
replay_files() {
    local list=$1 target=${2:-} start=0 total rc log
    local limits=(--time-limit-ms "${3:-$TIME_LIMIT_MS}" --memory-limit-mb "$MEMORY_LIMIT_MB")
    total=$(grep -c . "$list")
    log=$(mktemp)
    while [ "$start" -lt "$total" ]; do
        rc=0
        timeout 1800 "$RUN" "$exe" replay --list "$(win "$list")" --start "$start" ${target:+--target "$target"} \
            "${limits[@]}" >"$log" 2>/dev/null || rc=$?
        [ "$rc" -eq 0 ] && break
        local last k t finding
        last=$(grep '^RUN ' "$log" | tail -n 1)
        k=$(echo "$last" | cut -d' ' -f2)
        t=$(echo "$last" | cut -d' ' -f3)
        [ -n "$k" ] || { echo "FAIL $start ? exit $rc before any input"; k=$start; }
        finding=$(grep -E '^(CRASH|HANG|MEMORY) ' "$log" | tail -n 1)
        [ -n "$k" ] && [ -n "$last" ] && echo "FAIL $k $t ${finding:-exit code $rc}"
        start=$((k + 1))
    done
    rm -f "$log"
}

if [ -n "$replay" ]; then
    list=$(mktemp)
    find "$replay" -type f ! -name '*.finding' ! -name 'README*' | sort | while read -r f; do win "$f"; done >"$list"
    [ -s "$list" ] || { echo "fuzz.sh: no files under $replay" >&2; exit 2; }
    mapfile -t files <"$list"
    failures=$(replay_files "$list")
    rm -f "$list"
    echo "replayed ${#files[@]} files"
    if [ -n "$failures" ]; then
        while read -r _ k target finding; do
            echo "FAILED: ${files[$k]} ($target): $finding"
        done <<<"$failures"
        exit 1
    fi
    exit 0
fi

[ -n "$seeds" ] && [ -d "$seeds" ] || { echo "fuzz.sh: no seed folder (--seeds)" >&2; exit 2; }
out=${out:-$ROOT/build/fuzz}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
targets=(source pdf xps weblink text image)
[ -n "$only" ] && targets=("$only")
summary=()
for target in "${targets[@]}"; do
    mkdir -p "$out/$target"
    deadline=$((SECONDS + minutes * 60))
    started=$SECONDS inputs=0 crashes=0 hangs=0 memory=0 slow=0 flaky=0 batches=0
    seed=$(( $(date +%s) % 1000000 * 1000 ))
    while [ $SECONDS -lt $deadline ]; do
        seed=$((seed + 1)) batches=$((batches + 1))
        rc=0
        timeout 1800 "$RUN" "$exe" mutate --target "$target" --seeds "$(win "$seeds")" --work "$(win "$work")" \
            --seed "$seed" --count "$BATCH" "${limits[@]}" >"$work/log" 2>"$work/err" || rc=$?
        if [ "$rc" -eq 0 ]; then
            inputs=$((inputs + BATCH))
            continue
        fi
        if [ "$rc" -eq 2 ]; then
            cat "$work/err" >&2
            echo "fuzz.sh: the fuzzer cannot run target $target" >&2
            exit 2
        fi
        line=$(grep -E '^(CRASH|HANG|MEMORY) ' "$work/log" | tail -n 1)
        [ -n "$line" ] || line="CRASH $target ? exit=$rc"
        n=$(echo "$line" | grep -o 'input=[0-9]*' | cut -d= -f2)
        inputs=$((inputs + ${n:-0} + 1))
        input=$(ls -t "$work"/current.* 2>/dev/null | head -n 1)
        [ -n "$input" ] || { echo "fuzz.sh: the input of a finding is gone: $line" >&2; continue; }
        sum=$(sha1sum "$input" | cut -c1-12)
        kind=$(echo "$line" | cut -d' ' -f1 | tr 'A-Z' 'a-z')
        kept="$out/$target/$kind-$sum.${input##*.}"
        mv "$input" "$kept"
        echo "$line" | sed "s#file=current[^ ]*#file=$(basename "$kept")#" >"$kept.finding"
        # Alone, with four times the time: a hang that then ends was only slow
        # (on a loaded machine, or a decoder that takes its time).
        win "$kept" >"$work/alone.list"
        alone=$(replay_files "$work/alone.list" "$target" $((TIME_LIMIT_MS * 4)) 2>/dev/null)
        if [ -n "$alone" ]; then
            echo "alone: again" >>"$kept.finding"
            case $line in HANG*) hangs=$((hangs + 1)) ;; MEMORY*) memory=$((memory + 1)) ;; *) crashes=$((crashes + 1)) ;; esac
        else
            echo "alone: not again" >>"$kept.finding"
            case $line in HANG*) slow=$((slow + 1)) ;; *) flaky=$((flaky + 1)) ;; esac
        fi
        echo "[fuzz] $target: $(head -n 1 "$kept.finding") -> $kept" >&2
    done
    summary+=("$(printf '%-8s %9d %6d s %7d %5d %6d %4d %5d %s' "$target" "$inputs" $((SECONDS - started)) \
        "$crashes" "$hangs" "$memory" "$slow" "$flaky" "$(ls "$out/$target"/*.finding 2>/dev/null | wc -l)")")
done
# slow: over the time limit in the run, within four times it alone; flaky: a
# crash or memory finding that does not happen again alone.
printf '%-8s %9s %8s %7s %5s %6s %4s %5s %s\n' target inputs time crashes hangs memory slow flaky "kept (all runs)"
printf '%s\n' "${summary[@]}"
