#!/usr/bin/env bash
# Times Velto's ranking of lines against single-core `fzf --filter` on the same lines and queries, and prints
# both whole-process times and their ratio (Velto / fzf: at most 1.0 means Velto is not slower), with
# fzf on every core beside them for reference, and the worst ratio at the end.
#
#   bench/compare-fzf.sh [BUILD_DIR]      default build/default; needs its tool_rank_lines
#
# Installs Debian's fzf and hyperfine when they are missing (apt-get; as root or through sudo). Without
# hyperfine it falls back to /usr/bin/time, taking the median of several runs.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build/default}
tool=$build/tool_rank_lines
runs=${RUNS:-5}

if [[ ! -x $tool ]]; then
    echo "compare-fzf: $tool is missing; build it first:" >&2
    echo "  cmake --preset default && cmake --build --preset default --target tool_rank_lines" >&2
    exit 1
fi

missing=()
command -v fzf >/dev/null 2>&1 || missing+=(fzf)
command -v hyperfine >/dev/null 2>&1 || missing+=(hyperfine)
if ((${#missing[@]} > 0)); then
    sudo=()
    [[ $(id -u) -ne 0 ]] && sudo=(sudo)
    echo "compare-fzf: installing ${missing[*]}" >&2
    "${sudo[@]}" apt-get install -y "${missing[@]}" >/dev/null 2>&1 ||
        { "${sudo[@]}" apt-get update >/dev/null 2>&1 && "${sudo[@]}" apt-get install -y "${missing[@]}" >/dev/null 2>&1; } ||
        true
fi
if ! command -v fzf >/dev/null 2>&1; then
    echo "compare-fzf: fzf is not installed and could not be installed" >&2
    exit 1
fi
timer=time
command -v hyperfine >/dev/null 2>&1 && timer=hyperfine
if [[ $timer == time && ! -x /usr/bin/time ]]; then
    echo "compare-fzf: neither hyperfine nor /usr/bin/time is available" >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The same lines every time: realistic catalogue titles made from a fixed seed.
sizes=(100000 1000000)
for n in "${sizes[@]}"; do
    "$tool" --generate "$n" >"$work/lines-$n.txt"
done

# 1, 3, 5 and 10 characters; three-letter queries of common letters match the most lines.
queries=(e not ean ste ent termi reportfina)

# The median wall time of a command line, in seconds.
measure() {
    local name=$1 command=$2
    if [[ $timer == hyperfine ]]; then
        hyperfine --style none --warmup 1 --runs "$runs" --export-csv "$work/$name.csv" "$command" >/dev/null 2>&1
        awk -F, 'NR == 2 { print $4 }' "$work/$name.csv"
    else
        local times=()
        for ((i = 0; i < runs; i++)); do
            times+=("$({ /usr/bin/time -f %e sh -c "$command" >/dev/null 2>/dev/null; } 2>&1 | tail -n 1)")
        done
        printf '%s\n' "${times[@]}" | sort -g | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'
    fi
}

echo "timer: $timer, median of $runs runs; fzf $(fzf --version | awk '{ print $1 }'), single-core with GOMAXPROCS=1"
printf '%-9s %-11s %8s %8s %10s %10s %7s %12s\n' lines query matches "" velto_s fzf_s ratio fzf_cores_s
worst=0
for n in "${sizes[@]}"; do
    file=$work/lines-$n.txt
    for q in "${queries[@]}"; do
        matches=$("$tool" "$q" "$file" | wc -l)
        fzfMatches=$(GOMAXPROCS=1 fzf --filter "$q" <"$file" | wc -l)
        velto=$(measure "velto-$n-$q" "'$tool' '$q' '$file' > /dev/null")
        fzf=$(measure "fzf-$n-$q" "GOMAXPROCS=1 fzf --filter '$q' < '$file' > /dev/null")
        fzfCores=$(measure "fzfn-$n-$q" "fzf --filter '$q' < '$file' > /dev/null")
        ratio=$(awk -v a="$velto" -v b="$fzf" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }')
        worst=$(awk -v w="$worst" -v r="$ratio" 'BEGIN { print (r != "-" && r + 0 > w + 0) ? r : w }')
        printf '%-9s %-11s %8s %8s %10.3f %10.3f %7s %12.3f\n' "$n" "$q" "$matches" "($fzfMatches)" "$velto" "$fzf" "$ratio" "$fzfCores"
    done
done
echo "matches: lines Velto lists (fzf's count in parentheses; fzf also folds accents, so it may list more)"
echo "worst ratio Velto / single-core fzf: $worst ($(nproc) cores for fzf_cores_s)"
