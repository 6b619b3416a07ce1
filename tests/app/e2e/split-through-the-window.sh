#!/usr/bin/env bash
# The real program, driven through its real window as a user drives it: in a
# program folder of its own, under a virtual display, it splits two articles
# chosen in its file dialog, and ends with status 0 when its close box is used.
# Then a second start is read over the accessibility bus.
# Usage: split-through-the-window.sh LUMASET CLOSE-BOX
# Exits 77 (skipped) without xvfb-run or xdotool, or without the tools that
# read over the accessibility bus.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 LUMASET CLOSE-BOX" >&2
  exit 2
fi
program=$(realpath "$1")
close_box=$(realpath "$2")

for tool in xvfb-run xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed"
    exit 77
  fi
done

# Without a display of its own, start again inside a virtual one. The
# display must not reset when the program ends and its last client is gone:
# a start of the program during the reset finds no display.
if [ -z "${LUMASET_E2E_DISPLAY:-}" ]; then
  export LUMASET_E2E_DISPLAY=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$0" "$program" "$close_box"
fi

export QT_QPA_PLATFORM=xcb
work=$(mktemp -d)
pid=""
finish() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill -9 "$pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap finish EXIT

fail() {
  echo "FAILED: $*" >&2
  if [ -f "$work/program.log" ]; then
    echo "--- the program's output:" >&2
    cat "$work/program.log" >&2
  fi
  exit 1
}

# Polls until a visible window whose title matches appears; generous, as a
# sanitizer build starts slowly. Prints the window id.
wait_for_window() {
  local title=$1 id
  for _ in $(seq 600); do
    id=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n 1 || true)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || fail "the program ended while waiting for \"$title\""
    sleep 0.1
  done
  fail "no window \"$title\" appeared"
}

wait_until_gone() {
  local id=$1
  for _ in $(seq 600); do
    xdotool getwindowname "$id" >/dev/null 2>&1 || return 0
    xdotool search --onlyvisible --name '.' 2>/dev/null | grep -qx "$id" || return 0
    sleep 0.1
  done
  fail "window $id stayed"
}

# Starts the program in its folder, and types a part count into the split
# options, at its place in the window's fixed layout.
start_and_type_part_count() {
  "$work/program/lumaset" >"$work/program.log" 2>&1 &
  pid=$!
  main=$(wait_for_window 'Lumaset v')
  xdotool windowfocus --sync "$main"
  xdotool mousemove --window "$main" 890 216 click 1
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 20 "$1"
}

# Waits for the program to end after what was done to it; it must end with status 0.
expect_exit_zero() {
  local after=$1 status=0
  for _ in $(seq 600); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "the program still runs after $after"
  wait "$pid" || status=$?
  pid=""
  [ "$status" -eq 0 ] || fail "the program ended with status $status after $after"
}

# ---- What a screen reader reads: a part of its own -------------------------
# A second start of the program, on a session bus of its own with its
# accessibility published, read over the AT-SPI bus as a screen reader reads
# it: the names of the controls that show no caption, a combo box's current
# item before and after the wheel turns it, and what every Tab press from the
# start announces (a name and the role of the control). The reading is
# what-a-screen-reader-reads.py beside this script. Without dbus-run-session
# or python3 with the Atspi bindings it is skipped (77) after the rest passed.
bus_reader_python() {
  local python
  for python in python3 /usr/bin/python3; do
    if command -v "$python" >/dev/null \
      && "$python" -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null; then
      echo "$python"
      return 0
    fi
  done
  return 1
}

read_over_the_accessibility_bus() {
  local reader python folder=$work/screen-reader
  reader=$(dirname "$(realpath "$0")")/what-a-screen-reader-reads.py
  if ! command -v dbus-run-session >/dev/null || ! python=$(bus_reader_python); then
    echo "skipped: the split passed; reading over the accessibility bus needs dbus-run-session and python3 with" \
      "the Atspi bindings (scripts/install-deps)"
    exit 77
  fi
  mkdir -p "$folder"
  cp "$program" "$folder/lumaset"
  # A desktop's own accessibility bus must not be read in place of this one.
  if ! env -u AT_SPI_BUS_ADDRESS dbus-run-session -- "$python" "$reader" "$folder/lumaset" "$folder/program.log" \
    2>"$folder/bus.log"; then
    echo "FAILED: what a screen reader reads over the accessibility bus" >&2
    grep -v '^dbus-daemon\[' "$folder/bus.log" >&2 || true
    echo "--- the program's output:" >&2
    cat "$folder/program.log" >&2
    exit 1
  fi
}
# ---- end of what a screen reader reads -------------------------------------

# Two articles of Chinese text, one with CR LF line ends.
mkdir -p "$work/program" "$work/articles"
cp "$program" "$work/program/lumaset"
printf '第一段：春天来了，花都开了。\n第二段：小河里的水哗哗地流。\n第三段：孩子们在草地上放风筝。\n第四段：天黑了，大家回家吃饭。\n' \
  >"$work/articles/a.txt"
printf '标题：秋天\r\n树叶黄了，一片片落下来。\r\n田野里稻子熟了，农民伯伯在收割。\r\n天空很蓝，大雁往南飞。\r\n' \
  >"$work/articles/b.txt"

# Three parts a file: the part count of the split options, then "开始分割".
start_and_type_part_count 3
xdotool mousemove --window "$main" 897 150 click 1

dialog=$(wait_for_window '选择要分割')
xdotool windowfocus --sync "$dialog"
xdotool type --delay 20 "\"$work/articles/a.txt\" \"$work/articles/b.txt\""
xdotool key Return
wait_until_gone "$dialog"

# The run ends with its summary; the user declines to open the result folder.
summary=$(wait_for_window '^信息')
xdotool windowfocus --sync "$summary"
xdotool key Escape
wait_until_gone "$summary"

out="$work/articles/分割结果"
for name in a b; do
  for part in 1 2 3; do
    [ -s "$out/$name$part.txt" ] || fail "part $out/$name$part.txt is missing or empty"
  done
  [ ! -e "$out/${name}4.txt" ] || fail "more than three parts of $name.txt"
  cat "$out/${name}1.txt" "$out/${name}2.txt" "$out/${name}3.txt" | cmp -s - "$work/articles/$name.txt" \
    || fail "the parts of $name.txt do not make up its bytes"
done

# The close box, as the window manager reports it.
"$close_box" "$main" || fail "the close request could not be sent"
expect_exit_zero "its window was closed"
[ -f "$work/program/软件配置.ini" ] || fail "the settings were not saved in the program folder"

# A third start ends by the signal a logout or a closed terminal sends: the
# part count typed into the window is saved, and the status is 0.
start_and_type_part_count 7
# The keys go through the display, the signal does not: let them land first.
sleep 2
kill -TERM "$pid"
expect_exit_zero "SIGTERM"
iconv -f UTF-16 -t UTF-8 "$work/program/软件配置.ini" | tr -d '\r' | grep -qx '编辑框份数=7' \
  || fail "the part count typed before SIGTERM was not saved"

read_over_the_accessibility_bus
echo "passed: split two articles through the window; the close box ended the program with status 0," \
  "and so did SIGTERM, after saving the settings;" \
  "a screen reader reads the names and a combo box's current item"
