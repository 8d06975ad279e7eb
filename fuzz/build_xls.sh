#!/usr/bin/env bash
# Builds the libFuzzer program for the .xls reader with clang, the wrapper and
# the number formatting instrumented (FreeXL itself is the system library, so
# its branches are not guided, and its own faults are told apart from ours
# and skipped, see fuzz_xls.cpp), and optionally
# runs it:
#   fuzz/build_xls.sh            build into build-fuzz/
#   fuzz/build_xls.sh run [SEC]  build, then fuzz for SEC seconds (default 60)
# Crash inputs land in build-fuzz/; copy them into fuzz/corpus-xls/ once
# handled, so the normal tests replay them.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$here/.."
out="${FUZZ_OUT:-$root/build-fuzz}"
mkdir -p "$out/obj" "$out/work-xls"

sanitize="-fsanitize=address,undefined -fno-sanitize-recover=undefined"
cxxflags="-std=c++20 -O1 -g -fPIC $sanitize $(pkg-config --cflags Qt6Core freexl) -I$root/src"
objs=()
for src in "$root/src/platform/xlsreader.cpp" "$root/src/platform/numfmt.cpp"; do
  obj="$out/obj/$(basename "${src%.cpp}").o"
  clang++ $cxxflags -fsanitize=fuzzer-no-link -c "$src" -o "$obj"
  objs+=("$obj")
done
clang++ $cxxflags -fsanitize=fuzzer "$here/fuzz_xls.cpp" "${objs[@]}" \
  $(pkg-config --libs Qt6Core freexl) -o "$out/fuzz_xls"
echo "built $out/fuzz_xls"

if [[ "${1:-}" == "run" ]]; then
  seconds="${2:-60}"
  cp -n "$here"/corpus-xls/* "$out/work-xls/" 2>/dev/null || true
  cd "$out"
  ASAN_OPTIONS="suppressions=$here/asan.supp" \
    ./fuzz_xls -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 work-xls
fi
