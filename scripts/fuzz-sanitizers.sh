#!/usr/bin/env bash
# Builds the task-file reader's tests with AddressSanitizer and UBSan in a
# build folder of their own (build-sanitizers, or $VORAN_SANITIZER_BUILD_DIR)
# and runs the seeded mutants of the example tasks and the damaged-value
# table under them. Not part of the test command: a sanitizer build takes a
# while. VORAN_FUZZ_MUTANTS sets the mutants per example (default 100, the
# same as the test command's); VORAN_JOBS the parallel compile jobs.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
export VORAN_BUILD_DIR=${VORAN_SANITIZER_BUILD_DIR:-$here/build-sanitizers}
export VORAN_BUILD_TYPE=Debug
# CMake takes these on the first configuration of the build folder.
export CXXFLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
export LDFLAGS="-fsanitize=address,undefined"
export VORAN_CMAKE_ARGS="-DVORAN_BUILD_TESTS=ON -DVORAN_BUILD_BENCH=OFF -DVORAN_BUILD_APP=OFF"
bash "$here/scripts/build.sh" test_taskfile
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
cd "$here/tests"
"$VORAN_BUILD_DIR/tests/test_taskfile" --gtest_filter='TaskFileFuzz.*:TaskFileDamage.*:TaskFile.Damaged*:TaskFile.WrongCounts*'
