#!/usr/bin/env bash
# The statements behind bench_payment, run by the sqlite3 shell on the same
# file for comparison: each statement N times in one shell, the time per run
# printed in microseconds. The shell's start is timed apart (the median of
# several starts) and taken off the median of several runs; a run that is not
# clearly longer than a bare start is printed as below the start's spread
# instead of as a (possibly negative) difference.
#
#   bench/payment_sqlite.sh FILE [N]
set -euo pipefail
db=${1:?usage: payment_sqlite.sh FILE [N]}
n=${2:-2000}

q() { sqlite3 "$db" "$1"; }
lit() { printf "'%s'" "${1//\'/\'\'}"; }  # an SQL text literal

customer=$(lit "$(q "SELECT fcs FROM cqsalebill WHERE fcs <> '' GROUP BY fcs ORDER BY COUNT(*) DESC, fcs LIMIT 1")")
contract=$(lit "$(q "SELECT fcontractno FROM cqsalebill WHERE fcontractno <> '' GROUP BY fcontractno ORDER BY COUNT(*) DESC, fcontractno LIMIT 1")")
invoice=$(lit "$(q "SELECT fchepai FROM cqsalebill WHERE fchepai <> '' GROUP BY fchepai ORDER BY COUNT(*) DESC, fchepai LIMIT 1")")
cinvoice=$(lit "$(q "SELECT fchepai FROM cqsalebill WHERE fcs = $customer AND fchepai <> '' GROUP BY fchepai ORDER BY COUNT(*) DESC LIMIT 1")")

outstanding() {  # bill column, payment column, key
    echo "SELECT (SELECT COALESCE(SUM(famount), 0) FROM cqsalebill WHERE $1 = $3), (SELECT COALESCE(SUM(famount), 0) FROM cqsaleshoukuan WHERE $2 = $3);"
}
owing() {  # list column, bill column, payment column, condition
    echo "SELECT k, (SELECT COALESCE(SUM(b.famount), 0) FROM cqsalebill b WHERE b.$2 = k), (SELECT COALESCE(SUM(p.famount), 0) FROM cqsaleshoukuan p WHERE p.$3 = k) FROM (SELECT DISTINCT $1 AS k FROM cqsalebill WHERE $4) ORDER BY k;"
}

tmp=$(mktemp)
trap 'rm -f "$tmp"' EXIT
now() { date +%s%N; }
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : int((v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
timed() {  # ns of one shell reading the statements of $tmp
    local t0; t0=$(now); sqlite3 "$db" <"$tmp" >/dev/null; echo $(( $(now) - t0 ))
}
: >"$tmp"
starts=$(for _ in 1 2 3 4 5 6 7; do timed; done)
base=$(median <<<"$starts")
spread=$(sort -n <<<"$starts" | awk 'NR == 2 { lo = $1 } { v[NR] = $1 } END { print v[NR - 1] - lo }')

run() {  # label, statement, repetitions
    local reps=${3:-$n}
    : >"$tmp"
    for ((i = 0; i < reps; i++)); do echo "$2" >>"$tmp"; done
    local t; t=$(for _ in 1 2 3; do timed; done | median)
    awk -v ns=$(( t - base )) -v s="$spread" -v r="$reps" -v l="$1" 'BEGIN {
        if (ns <= s) printf "%-40s %10s us (below the shell start spread of %.1f us per run)\n", l, "<", s / r / 1000
        else printf "%-40s %10.1f us\n", l, ns / r / 1000 }'
}

echo "keys: customer $customer, contract $contract, invoice $invoice"
run "outstanding by customer" "$(outstanding fcs fcs "$customer")"
run "outstanding by contract" "$(outstanding fcontractno fcontractno "$contract")"
run "outstanding by invoice" "$(outstanding fchepai FInvoiceNo "$invoice")"
run "owing contracts of the customer" "$(owing fcontractno fcontractno fcontractno "fcs = $customer")" 50
run "owing invoices of the customer" "$(owing fchepai fchepai FInvoiceNo "fcs = $customer")" 50
run "owing contracts of customer+invoice" "$(owing fcontractno fcontractno fcontractno "fcs = $customer AND fchepai = $cinvoice")"
run "bill numbers of the contract" "SELECT DISTINCT fbillno FROM cqsalebill WHERE fcontractno = $contract ORDER BY fbillno;"
