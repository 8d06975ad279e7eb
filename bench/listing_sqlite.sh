#!/usr/bin/env bash
# The listing tool end to end against the sqlite3 shell writing the same rows
# (tab-separated) from the same statement on the same file, whole processes
# in turns (tool, shell, tool, shell ...), with the wall time and the peak
# resident memory of each (/usr/bin/time). Prints per case the median and
# range of both, the ratio of the medians and the range of the per-turn ratios.
#
#   bench/listing_sqlite.sh FILE SQLFILE [ROUNDS] [LABEL-REGEX]
#
# SQLFILE comes from `bench_statistics --db=FILE --write-sql=SQLFILE`; the
# listing tool is build/bin/listing (or $LISTING). The file is only read.
set -euo pipefail
db=${1:?usage: listing_sqlite.sh FILE SQLFILE [ROUNDS] [LABEL-REGEX]}
sqlfile=${2:?usage: listing_sqlite.sh FILE SQLFILE [ROUNDS] [LABEL-REGEX]}
rounds=${3:-3}
only=${4:-.}
tool=${LISTING:-$(dirname "$0")/../build/bin/listing}
tmp=$(mktemp)
trap 'rm -f "$tmp"' EXIT

now() { date +%s%N; }
measure() {  # command...: "seconds peak_kb" of the whole process
    local t0 t1
    t0=$(now)
    /usr/bin/time -f "%M" -o "$tmp" "$@" >/dev/null
    t1=$(now)
    local us=$(( (t1 - t0) / 1000 ))
    printf "%d.%06d %s\n" $(( us / 1000000 )) $(( us % 1000000 )) "$(cat "$tmp")"
}

printf "%-24s %-26s %-26s %-17s %-14s %s\n" case "tool s (median, range)" "sqlite3 s (median, range)" "ratio (range)" "tool peak MB" "sqlite3 MB"
while IFS=$'\t' read -r label report from to sql; do
    [[ $label =~ $only ]] || continue
    ours=() theirs=() oursMem=() theirsMem=()
    for ((i = 0; i < rounds; i++)); do
        read -r t m < <(measure "$tool" "$db" "$report" --from "$from" --to "$to")
        ours+=("$t"); oursMem+=("$m")
        read -r t m < <(measure sqlite3 -batch -separator $'\t' "$db" "$sql")
        theirs+=("$t"); theirsMem+=("$m")
    done
    awk -v l="$label" -v a="${ours[*]}" -v b="${theirs[*]}" -v am="${oursMem[*]}" -v bm="${theirsMem[*]}" '
        function med(s,   v, n, i, j, t) { n = split(s, v, " ");
            for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
            return (n % 2) ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2 }
        function lo(s,   v, n, i, m) { n = split(s, v, " "); m = v[1]; for (i = 2; i <= n; i++) if (v[i] < m) m = v[i]; return m }
        function hi(s,   v, n, i, m) { n = split(s, v, " "); m = v[1]; for (i = 2; i <= n; i++) if (v[i] > m) m = v[i]; return m }
        BEGIN {
            n = split(a, x, " "); split(b, y, " "); rl = 1e9; rh = 0
            for (i = 1; i <= n; i++) { r = (y[i] > 0) ? x[i] / y[i] : 0; if (r < rl) rl = r; if (r > rh) rh = r }
            ma = med(a); mb = med(b)
            printf "%-24s %6.3f (%6.3f-%6.3f) %6.3f (%6.3f-%6.3f)    %4.2f (%4.2f-%4.2f) %6.1f         %6.1f\n",
                l, ma, lo(a), hi(a), mb, lo(b), hi(b), (mb > 0 ? ma / mb : 0), rl, rh, hi(am) / 1024, hi(bm) / 1024
        }'
done <"$sqlfile"
