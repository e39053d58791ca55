#!/usr/bin/env bash
# Builds the Debian package from a built tree, installs it and starts the
# installed program: `--version`, then once on a virtual display until its
# main window is up, when SIGTERM ends it as a logout does. Fails at the
# first step that does.
#
# As root (or with sudo), the package is installed on this machine with
# apt-get, which also checks that its dependencies can be met, and removed
# again at the end; otherwise, or with --scratch, it is unpacked into a
# scratch root.
# Usage: scripts/package.sh [--scratch] BUILD_DIR
set -euo pipefail
scratch_only=""
if [ "${1:-}" = "--scratch" ]; then scratch_only=yes; shift; fi
build=$(cd "${1:?build dir}" && pwd)

echo "-- Building the package"
rm -f "$build"/voltaris_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
debs=("$build"/voltaris_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "error: no single voltaris_*.deb in $build" >&2; exit 1; }
deb=${debs[0]}
echo "$(basename "$deb"): $(du -k "$deb" | cut -f1) KiB"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libqt6widgets6 libqt6svg6 libssl3; do
  grep -q "$lib" <<<"$depends" || { echo "error: the package does not depend on $lib" >&2; exit 1; }
done

scratch=$(mktemp -d)
installed=""
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo -n"
cleanup() {
  if [ -n "$installed" ]; then $sudo env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq -o DPkg::Lock::Timeout=300 voltaris >/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT

if [ -z "$scratch_only" ] && { [ "$(id -u)" -eq 0 ] || sudo -n true 2>/dev/null; }; then
  echo "-- Installing it with apt-get"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o DPkg::Lock::Timeout=300 "$deb" >/dev/null
  installed=yes
  root=""
else
  echo "-- Unpacking it into a scratch root"
  dpkg-deb -x "$deb" "$scratch/root"
  root="$scratch/root"
fi
program="$root/usr/bin/voltaris"
if readelf -S "$root/usr/lib/voltaris/voltaris" | grep -q '\.symtab'; then
  echo "error: the installed program is not stripped" >&2
  exit 1
fi
# libcrypto is opened when a password is first checked, never at start.
if readelf -d "$root/usr/lib/voltaris/voltaris" | grep -q 'NEEDED.*libcrypto'; then
  echo "error: the installed program links libcrypto" >&2
  exit 1
fi

echo "-- $program --version"
version=$("$program" --version)
echo "$version"
[[ "$version" == "Voltaris "* ]] || { echo "error: unexpected version line" >&2; exit 1; }

echo "-- Starting it on a virtual display"
# The user's folders of a fresh account.
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config" XDG_DATA_HOME="$scratch/home/.local/share"
export XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM QT_SCALE_FACTOR
cat >"$scratch/start-once.sh" <<'EOF'
#!/usr/bin/env bash
# Starts the program, waits for its main window (titled "Voltaris", 800 x
# 600 on this screen, where a message box would be smaller), and ends it
# with SIGTERM.
set -u
up() { xwininfo -root -tree 2>/dev/null | grep -Eq '"Voltaris": \(.*\) +800x600\+'; }
"$1" 2>"$2" &
pid=$!
for _ in $(seq 600); do
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid"
    echo "error: the program ended by itself (exit code $?) before its window came up" >&2
    exit 1
  fi
  up && break
  sleep 0.1
done
if ! up; then
  echo "error: no main window after 60 s" >&2
  kill -KILL "$pid"
  exit 1
fi
echo "The main window is up."
kill -TERM "$pid"
wait "$pid"
code=$?
[ $code -eq 0 ] || { echo "error: the program ended with exit code $code after SIGTERM" >&2; exit 1; }
EOF
if ! xvfb-run -a -s "-screen 0 1280x1024x24" bash "$scratch/start-once.sh" "$program" "$scratch/errors.txt"; then
  echo "The program's error output:" >&2
  cat "$scratch/errors.txt" >&2
  exit 1
fi
if [ -s "$scratch/errors.txt" ]; then
  echo "Its error output:"
  cat "$scratch/errors.txt"
fi
echo "-- The package installs and starts."
