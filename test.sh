#!/usr/bin/env bash
# Builds and runs the whole test suite: first under AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan/), then the plain Release build (build/), both as
# unity builds; each build's tests run while the next build compiles.
# Every windowed test runs on a virtual X server of its own (tests/with_xvfb.sh). While the
# Release build's tests run, the CIF reader's fuzz target (clang, libFuzzer with ASan and
# UBSan, build-fuzz/) is built and run for 60 s over the seeds in data/cif, tests/unit/cif and
# tests/fuzz/regressions. An input it finds a fault with is written into
# tests/fuzz/regressions/ (keep it there: the unit tests read every file of that folder).
# Beside them as well the web build (build-web/) compiles and then runs its tests: the unit
# tests as WebAssembly under node and the page in headless Chromium.
# Exit status 0 only when every test of every build passed and the fuzzer found nothing.
#   ./test.sh            every build
#   ./test.sh --plain    no sanitizer build and no fuzzing (quicker while developing)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/scripts/install_deps.sh"
jobs="$(nproc)"
# The two desktop builds run one job more than there are cores: while one job links or a lone
# last batch compiles, the others keep every core busy. The fuzz target and the web build
# compile beside the Release tests and keep to the cores, which those need.
build_jobs=$((jobs + 1))
# Unity builds: each batch of sources is compiled as one, so the headers of the standard
# library, GoogleTest and gemmi are read once a batch instead of once a file.
build_suite() {
  local dir=$1; shift
  cmake -S "$here" -B "$here/$dir" -DCMAKE_UNITY_BUILD=ON "$@" >/dev/null
  cmake --build "$here/$dir" -j"$build_jobs" >/dev/null
}
test_suite() { (cd "$here/$1" && ctest --output-on-failure -j"$jobs"); }
status=0
plain=0
[ "${1:-}" = "--plain" ] && plain=1
# Work that runs beside another phase writes into a file of its own, shown when it is done.
side="$(mktemp -d)"
trap 'rm -rf "$side"' EXIT
# The CIF reader under libFuzzer, bounded in time, memory and time per input.
run_fuzz() {
  local dir="$here/build-fuzz"
  cmake -S "$here/tests/fuzz" -B "$dir" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$dir" -j"$jobs" >/dev/null
  mkdir -p "$dir/corpus"
  if ! "$dir/fuzz_cif_reader" -max_total_time=60 -timeout=5 -rss_limit_mb=2048 \
       -artifact_prefix="$here/tests/fuzz/regressions/" "$dir/corpus" \
       "$here/data/cif" "$here/tests/unit/cif" "$here/tests/fuzz/regressions" >"$dir/fuzz.log" 2>&1; then
    tail -n 40 "$dir/fuzz.log"
    echo "fuzzing found a fault; the input is in tests/fuzz/regressions/ (log: build-fuzz/fuzz.log)"
    return 1
  fi
  grep -E "^Done [0-9]+ runs" "$dir/fuzz.log" || true
}
# The web build (emscripten), then its tests: the unit tests as WebAssembly under node and the
# page in headless Chromium. Status 2: the tools could not be installed; 3: the build failed.
web_suite() {
  if ! "$here/web/install_deps.sh"; then
    echo "web tests not run: emscripten, node or a headless Chromium could not be installed"
    return 2
  fi
  if ! "$here/web/build.sh" >/dev/null; then
    echo "the web build failed"
    return 3
  fi
  (cd "$here/build-web" && ctest --output-on-failure -j"$jobs")
}
# The sanitizer build's tests run beside the Release build's compilation, and the Release
# build's tests beside the fuzzing and the web build with its tests: every core stays busy
# until the end.
asan_pid=""
if [ $plain -eq 0 ]; then
  echo "== sanitizer build (ASan + UBSan) =="
  if build_suite build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWEISSENBERG_SANITIZE=ON -DWEISSENBERG_BENCH=OFF; then
    test_suite build-asan >"$side/asan" 2>&1 &
    asan_pid=$!
  else
    status=1
  fi
fi
release_built=0
build_suite build -DCMAKE_BUILD_TYPE=Release && release_built=1
if [ -n "$asan_pid" ]; then
  wait "$asan_pid" || status=1
  cat "$side/asan"
fi
echo "== Release build =="
fuzz_pid=""
if [ $plain -eq 0 ]; then
  run_fuzz >"$side/fuzz" 2>&1 &
  fuzz_pid=$!
fi
web_suite >"$side/web" 2>&1 &
web_pid=$!
if [ $release_built -eq 1 ]; then
  test_suite build || status=1
else
  echo "the Release build failed"
  status=1
fi
if [ -n "$fuzz_pid" ]; then
  echo "== fuzzing the CIF reader (clang, libFuzzer, ASan + UBSan, 60 s) =="
  wait "$fuzz_pid" || status=1
  cat "$side/fuzz"
fi
echo "== web build (WebAssembly, headless Chromium) =="
wait "$web_pid" || status=1
cat "$side/web"
exit $status
