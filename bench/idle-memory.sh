#!/usr/bin/env bash
# Resident memory of Velto idle under Xvfb with the launcher panel built once (shown and hidden), read
# from /proc/PID/status. Runs on a private X server with temporary HOME and XDG folders.
# Usage: bench/idle-memory.sh [build folder, default build/default]
set -euo pipefail

build="${1:-build/default}"
tool="$(realpath "$build/tool_idle_memory")"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/home" "$tmp/config" "$tmp/data" "$tmp/cache" "$tmp/runtime"
chmod 700 "$tmp/runtime"

env -u DISPLAY -u WAYLAND_DISPLAY -u XAUTHORITY \
  HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data" XDG_CACHE_HOME="$tmp/cache" \
  XDG_RUNTIME_DIR="$tmp/runtime" DBUS_SESSION_BUS_ADDRESS="unix:path=$tmp/runtime/no-bus" QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1440x900x24 -nolisten tcp" "$tool" "$tmp/pid" >"$tmp/log" 2>&1 &
runner=$!

for _ in $(seq 1 300); do
  [ -f "$tmp/pid" ] && break
  sleep 0.1
done
if [ ! -f "$tmp/pid" ]; then
  echo "idle-memory: the program did not become idle" >&2
  cat "$tmp/log" >&2
  kill "$runner" 2>/dev/null || true
  exit 1
fi
pid="$(cat "$tmp/pid")"
grep -E '^(VmRSS|VmHWM|RssAnon|RssFile)' "/proc/$pid/status"
kill -TERM "$pid"
wait "$runner" || true
