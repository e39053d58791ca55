#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: a plain
# build, and one under AddressSanitizer and UndefinedBehaviorSanitizer that
# stops at the first report. Fails when any test or sanitizer does.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh"

run_suite() {
  local dir=$1; shift
  "$here/scripts/build.sh" "$dir" "$@"
  (cd "$dir" && ctest --output-on-failure --no-tests=error --timeout 600 -j2)
}

echo "== Plain build"
run_suite "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== Sanitizer build"
run_suite "$here/build-asan" -DCMAKE_BUILD_TYPE=Debug -DVOLTARIS_SANITIZE=ON -DVOLTARIS_BUILD_BENCH=OFF
