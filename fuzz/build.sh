#!/usr/bin/env bash
# Builds the libFuzzer program for the report file reader with clang, the
# reader's own sources instrumented (coverage, address and undefined-behaviour
# checks), and optionally runs it:
#   fuzz/build.sh            build into build-fuzz/
#   fuzz/build.sh run [SEC]  build, then fuzz for SEC seconds (default 60)
# Crash inputs land in build-fuzz/; copy them into fuzz/corpus/ once fixed,
# so the normal tests replay them.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$here/.."
out="${FUZZ_OUT:-$root/build-fuzz}"
mkdir -p "$out/obj" "$out/work"

sanitize="-fsanitize=address,undefined -fno-sanitize-recover=undefined"
cxxflags="-std=c++20 -O1 -g -fPIC $sanitize $(pkg-config --cflags Qt6Core Qt6Gui Qt6Core5Compat) -I$root/src"
sources=(
  "$root/src/report/reportcell.cpp"
  "$root/src/report/reportline.cpp"
  "$root/src/report/reporttable.cpp"
  "$root/src/report/textmeasure.cpp"
  "$root/src/report/papersettings.cpp"
  "$root/src/report/templatefile.cpp"
  "$root/src/platform/gbk.cpp"
)
objs=()
for src in "${sources[@]}"; do
  obj="$out/obj/$(basename "${src%.cpp}").o"
  clang++ $cxxflags -fsanitize=fuzzer-no-link -c "$src" -o "$obj"
  objs+=("$obj")
done
clang++ $cxxflags -fsanitize=fuzzer "$here/fuzz_reportfile.cpp" "${objs[@]}" \
  $(pkg-config --libs Qt6Core Qt6Gui Qt6Core5Compat) -o "$out/fuzz_reportfile"
echo "built $out/fuzz_reportfile"

if [[ "${1:-}" == "run" ]]; then
  seconds="${2:-60}"
  cp -n "$here"/corpus/* "$out/work/" 2>/dev/null || true
  cd "$out"
  LSAN_OPTIONS="suppressions=$here/lsan.supp" QT_QPA_PLATFORM=offscreen \
    ./fuzz_reportfile -max_total_time="$seconds" -max_len=16384 -timeout=10 work
fi
