# Helpers for driving the program under its own Xvfb, as a person would:
# sourced by the end-to-end scripts after they set `program` and `out`.

for tool in Xvfb xdotool xprop import; do
  if ! command -v "$tool" >/dev/null; then
    echo "missing $tool (scripts/test installs it)"
    exit 1
  fi
done

# The screen's size, stated once: the display's, and the bounds that the
# checks keep the windows in.
screen_width=1280
screen_height=1024

# A display of our own, on a free number chosen by the server.
Xvfb -displayfd 3 -screen 0 "${screen_width}x${screen_height}x24" -nolisten tcp -noreset 3>"$out/display" 2>"$out/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [[ -s $out/display ]] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
if [[ ! -s $out/display ]]; then
  echo "Xvfb did not start: $(cat "$out/xvfb.log")"
  kill "$xvfb_pid" 2>/dev/null
  exit 1
fi
export DISPLAY=":$(cat "$out/display")"
export XDG_RUNTIME_DIR="$out/runtime"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
program_pid=
cleanup() {
  [[ -n $program_pid ]] && kill "$program_pid" 2>/dev/null
  kill "$xvfb_pid" 2>/dev/null
}
trap cleanup EXIT

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Starts openbox as the window manager, as on a desktop, and waits until
# it manages the display: it then names its check window on the root
# window. Sets wm_pid.
start_window_manager() {
  openbox --sm-disable >"$out/openbox.log" 2>&1 &
  wm_pid=$!
  for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    kill -0 "$wm_pid" 2>/dev/null || break
    sleep 0.05
  done
  echo "the window manager did not start: $(cat "$out/openbox.log")"
  return 1
}

# Waits for a visible window whose title matches the pattern; prints its id.
wait_window() {
  local id
  # At most 30 s: the first program on a loaded machine may wait long for
  # the font cache.
  for _ in $(seq 600); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
    if [[ -n $id ]]; then
      echo "$id"
      return 0
    fi
    kill -0 "$program_pid" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

# Answers the prompt titled like $1 with the text $2 and Enter, then waits
# until the dialog has closed. $3, if given, names a screenshot to take first.
# The prompt gets the keys by `focus_command`: windowfocus, or windowactivate
# where a window manager must make it the active window.
answer() {
  local id
  if ! id=$(wait_window "$1"); then
    fail "no window titled '$1'"
    return 1
  fi
  sleep 0.1
  [[ $# -ge 3 ]] && import -window root "$out/$3.png"
  timeout 10 xdotool "${focus_command:-windowfocus}" --sync "$id" 2>/dev/null
  [[ -n $2 ]] && xdotool type --delay 20 "$2"
  xdotool key Return
  for _ in $(seq 200); do
    xdotool getwindowname "$id" >/dev/null 2>&1 || return 0
    sleep 0.05
  done
  fail "prompt '$1' did not close"
  return 1
}

# Starts the program in the folder $1, with the further arguments given.
start() {
  local dir=$1
  shift
  (cd "$dir" && exec "$program" "$@" >"$dir/stdout" 2>"$dir/stderr") &
  program_pid=$!
}

finish() {
  local expected=$1 name=$2 rc
  for _ in $(seq 200); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.05; done
  if kill -0 "$program_pid" 2>/dev/null; then
    fail "$name: the program did not end"
    kill "$program_pid"
  fi
  wait "$program_pid"
  rc=$?
  program_pid=
  [[ $rc == "$expected" ]] || fail "$name: exit status $rc, expected $expected"
}


# Answers every prompt of a whole run with Enter: no stepping, the input
# is right, past the graph's pause and the closing prompt.
answer_whole_run() {
  answer '^AGIRLIK BILGILER$' ""
  answer '^ $' ""
  answer '^DEVAM BOLUMU$' ""
  answer '^PROGRAM SONU$' ""
}
