#!/usr/bin/env bash
# Configures and builds into build/ (or $VORAN_BUILD_DIR). Extra arguments are ninja targets.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bdir=${VORAN_BUILD_DIR:-$here/build}
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
# Paths below the base folder are hashed relative, so several checkouts share the cache.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(dirname "$here")}
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
# With debug info ccache would also hash the build folder, which differs per checkout.
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-true}
cmake -S "$here" -B "$bdir" -G Ninja -DCMAKE_BUILD_TYPE=${VORAN_BUILD_TYPE:-RelWithDebInfo} ${VORAN_CMAKE_ARGS:-} >/dev/null
# A precompiled header embeds the absolute paths of its checkout, so ccache
# would never share an object between two checkouts. The headers we
# precompile include only system and Qt headers: a checksum of their text, the
# compiler and the target stands for the binary header instead.
export CCACHE_PCH_EXTERNAL_CHECKSUM=true
pchsum=$( { cat "$here/src/pch.h" "$here/src/pch_kernel.h" "$here/tests/support/qt_print.h"; c++ --version; } | md5sum | cut -c1-32)
while IFS= read -r hxx; do
  sum="$hxx.gch.sum"
  line="$pchsum ${hxx#"$bdir"/}"
  [ -f "$sum" ] && [ "$(cat "$sum")" = "$line" ] || printf '%s\n' "$line" > "$sum"
done < <(find "$bdir" -name 'cmake_pch.hxx' -path '*/CMakeFiles/*')
cmake --build "$bdir" ${VORAN_JOBS:+-j "$VORAN_JOBS"} ${1:+--target "$@"}
