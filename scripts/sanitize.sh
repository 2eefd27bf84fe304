#!/bin/sh
# Builds every test with AddressSanitizer and UndefinedBehaviorSanitizer in its own folder
# and runs them all, headless. Any finding stops the test it occurs in and fails the run.
# Usage: scripts/sanitize.sh [ctest options]   (JOBS=N limits the parallel jobs)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/sanitize"
jobs=${JOBS:-$(nproc)}
"$root/scripts/deps.sh" test

flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
# The test that uses up every file descriptor leaves UBSan's vptr check no descriptor for
# its memory probe; only that target (with the core code it runs) goes without that check.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DFURWATCH_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" \
    -DCMAKE_MODULE_LINKER_FLAGS="$flags" \
    -DFURWATCH_TESTS_WITHOUT_VPTR_CHECK=core_fileio_test >/dev/null
cmake --build "$build" --parallel "$jobs"

cd "$build"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Leaks inside third-party libraries, each named in the file with its report.
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=1"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$jobs" "$@"
