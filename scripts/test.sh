#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: the
# optimised Release build, where each benchmark also runs briefly (no time
# is judged), after which its Debian package is built, installed and
# started (scripts/package.sh); and one under AddressSanitizer and
# UndefinedBehaviorSanitizer that stops at the first report. Last, the fuzz targets, built with clang,
# run five seconds each. Fails when any test, benchmark run, sanitizer or
# fuzz target does.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh"

# A default printer for the printout test: the CUPS scheduler and a PDF
# queue. Each step may fail (no root, no CUPS); the test then checks the
# path without a printer.
start_print_queue() {
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo -n"
  if ! command -v cupsd >/dev/null || ! command -v lpadmin >/dev/null; then
    echo "warning: CUPS is not installed; the printout goes to no printer" >&2
    return 0
  fi
  if ! lpstat -r 2>/dev/null | grep -q "scheduler is running"; then
    $sudo cupsd || { echo "warning: cupsd did not start" >&2; return 0; }
    local tries=0
    until lpstat -r 2>/dev/null | grep -q "scheduler is running"; do
      tries=$((tries + 1))
      if [ $tries -gt 50 ]; then
        echo "warning: the CUPS scheduler is not running after 10 s" >&2
        return 0
      fi
      sleep 0.2
    done
  fi
  if ! lpstat -v PDF >/dev/null 2>&1; then
    $sudo lpadmin -p PDF -v cups-pdf:/ -E -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd ||
      { echo "warning: the PDF queue could not be made" >&2; return 0; }
  fi
  # Without it the PDF's fonts are Type 3 and its text cannot be read back.
  $sudo lpadmin -p PDF -o pdftops-renderer-default=pdftocairo ||
    echo "warning: the PDF queue keeps its default renderer" >&2
  lpoptions -d PDF >/dev/null || echo "warning: PDF is not the default printer" >&2
  echo "Printer: $(lpstat -d 2>/dev/null || echo none)"
}
start_print_queue

run_suite() {
  local dir=$1; shift
  "$here/scripts/build.sh" "$dir" "$@"
  (cd "$dir" && ctest --output-on-failure --no-tests=error --timeout 600 -j2)
}

echo "== Release build, with the benchmarks"
run_suite "$here/build" -DCMAKE_BUILD_TYPE=Release
echo "== The Debian package: built, installed and started"
bash "$here/scripts/package.sh" "$here/build"
echo "== Sanitizer build"
run_suite "$here/build-asan" -DCMAKE_BUILD_TYPE=Debug -DVOLTARIS_SANITIZE=ON -DVOLTARIS_BUILD_BENCH=OFF
echo "== Fuzz targets, five seconds each"
bash "$here/scripts/fuzz.sh" 5
