#!/usr/bin/env bash
# Configure and build one build tree; builds on this machine are serialised
# through a lock so that parallel work never runs two compilers at once.
# Usage: scripts/build.sh BUILD_DIR [extra cmake -D options...] [-- targets...]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:?build dir}; shift
opts=(); targets=()
while [ $# -gt 0 ]; do
  if [ "$1" = "--" ]; then shift; targets=("$@"); break; fi
  opts+=("$1"); shift
done
exec 9>/tmp/voltaris-build.lock
flock 9
cmake -S "$here" -B "$dir" -G Ninja "${opts[@]}" >/dev/null
if [ ${#targets[@]} -gt 0 ]; then
  for t in "${targets[@]}"; do cmake --build "$dir" -j2 --target "$t"; done
else
  cmake --build "$dir" -j2
fi
