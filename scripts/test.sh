#!/usr/bin/env bash
# Sets up the machine if needed, builds everything and runs the whole test suite through ctest.
# HAULROAD_SANITIZE=1 builds and runs it with the address and undefined-behaviour sanitizers,
# HAULROAD_SANITIZE=thread with the thread sanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build=build
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${HAULROAD_SANITIZE:-0}" = 1 ]; then
  build=build-asan
  flags=(-DCMAKE_BUILD_TYPE=Debug -DHAULROAD_SANITIZE=ON -DHAULROAD_BENCH=OFF)
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
elif [ "${HAULROAD_SANITIZE:-0}" = thread ]; then
  build=build-tsan
  flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DHAULROAD_TSAN=ON -DHAULROAD_BENCH=OFF)
  export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:ignore_noninstrumented_modules=1:suppressions=$PWD/tests/tsan.supp"
fi
cmake -S . -B "$build" "${flags[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)"
cd "$build"
ctest --output-on-failure -j"$(nproc)" ${HAULROAD_CTEST_ARGS:-}
