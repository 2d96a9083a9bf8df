#!/usr/bin/env bash
# The task editor in a real X server, driven by key presses: the example
# opened, a weight changed, saved with Ctrl+S (only that field's bytes
# change), run with F5 through the usual prompts, and the result file
# compared with a batch run of the saved file. A slip typed into the table
# is marked (see the screenshot). Screenshots stay in the output folder.
# Usage: editor_e2e.sh PROGRAM SOURCE_DIR OUTPUT_DIR
set -u
program=$(realpath "$1")
source_dir=$2
out=$3
rm -rf "$out"
mkdir -p "$out"
out=$(realpath "$out")

# shellcheck source=tests/e2e/xvfb.sh
source "$(dirname "$0")/xvfb.sh"
start_window_manager || exit 1

dir=$out/edit
mkdir -p "$dir"
cp "$source_dir/examples/Tarvelonda.TSK" "$dir/kalkis.tsk"
start "$dir" --edit kalkis.tsk
if editor=$(wait_window ' - TARVELONDA DUZENLEYICI$'); then
  xdotool windowactivate --sync "$editor" 2>/dev/null
  sleep 0.5
  import -window "$editor" "$out/editor.png"
  # The table has the keys: load 1's weight is four cells to the right.
  xdotool key --delay 50 Right Right Right F2 ctrl+a
  xdotool type --delay 20 "47,5"
  xdotool key Return
  sleep 0.3
  xdotool key ctrl+s
  for _ in $(seq 100); do
    grep -q "47.5" "$dir/kalkis.tsk" && break
    sleep 0.05
  done
  diff <(tr -d '\r' <"$source_dir/examples/Tarvelonda.TSK") <(tr -d '\r' <"$dir/kalkis.tsk") \
    >"$out/saved.diff"
  expected_diff=$'38c38\n< 0.0,    6.0,    45.0, KIC PIK TANKI (TATLI SU)\n---\n> 0.0,    6.0,    47.5, KIC PIK TANKI (TATLI SU)'
  [[ $(cat "$out/saved.diff") == "$expected_diff" ]] || fail "saved: $(cat "$out/saved.diff")"
  cmp -s <(tr -d '\n' <"$dir/kalkis.tsk" | tr -d '\r') \
    <(tr -d '\n' <"$source_dir/examples/Tarvelonda.TSK" | tr -d '\r' | sed 's/45\.0, KIC/47.5, KIC/') ||
    fail "saved: bytes other than the weight changed"
  [[ $(grep -c $'\r$' "$dir/kalkis.tsk") == $(grep -c '' "$dir/kalkis.tsk") ]] ||
    fail "saved: the CR LF line ends were not kept"

  # F5: the usual run with its prompts, on the saved file.
  xdotool key F5
  answer_whole_run
  for _ in $(seq 100); do [[ -s $dir/kalkis.OUT ]] && break; sleep 0.05; done
  mkdir -p "$out/batch"
  cp "$dir/kalkis.tsk" "$out/batch/"
  (cd "$out/batch" && "$program" --batch kalkis.tsk >/dev/null 2>&1)
  cmp -s "$dir/kalkis.OUT" "$out/batch/kalkis.OUT" ||
    fail "F5: the result file differs from the batch run's of the saved file"

  # Shift+F5: the result file without prompts, as batch mode writes it.
  editor=$(wait_window ' - TARVELONDA DUZENLEYICI$') && xdotool windowactivate --sync "$editor" 2>/dev/null
  sleep 0.3
  rm -f "$dir/kalkis.OUT"
  xdotool key shift+F5
  for _ in $(seq 100); do [[ -s $dir/kalkis.OUT ]] && break; sleep 0.05; done
  cmp -s "$dir/kalkis.OUT" "$out/batch/kalkis.OUT" ||
    fail "Shift+F5: the result file differs from the batch run's"

  # A slip: load 2 made to end before it starts. Marked, listed, unsaved.
  xdotool key --delay 50 Down Left Left F2 ctrl+a
  xdotool type --delay 20 "1"
  xdotool key Return
  sleep 1
  import -window "$editor" "$out/editor_slip.png"
  [[ $(xdotool getwindowname "$editor") == "*kalkis.tsk - TARVELONDA DUZENLEYICI" ]] ||
    fail "a change does not show in the title: '$(xdotool getwindowname "$editor")'"
  # Closing asks about the unsaved change; Discard keeps the file.
  xdotool key ctrl+w
  if box=$(wait_window '^KAYDEDILMEMIS DEGISIKLIKLER$'); then
    import -window root "$out/close_question.png"
    xdotool windowactivate --sync "$box" 2>/dev/null
    xdotool key alt+m
  else
    fail "closing with a change asked nothing"
  fi
  finish 0 "editor"
  grep -q "^6.0,   12.0,   120.0" "$dir/kalkis.tsk" || fail "the discarded change was saved"
else
  fail "no editor window"
fi

# A file the reader refuses is not opened; the message names the whole
# path, the line and the likely cause, in a window as on standard error.
dir=$out/refused
mkdir -p "$dir"
sed '24s/.*/0,120;41\r/' "$source_dir/tests/data/golden.TSK" >"$dir/bozuk.tsk"
start "$dir" --edit bozuk.tsk
if box=$(wait_window '^GOREV ACILAMADI$'); then
  sleep 0.3
  import -window root "$out/refused.png"
  xdotool windowactivate --sync "$box" 2>/dev/null
  xdotool key Return
else
  fail "refused file: no message window"
fi
finish 1 "refused file"
grep -q "'$dir/bozuk.tsk', SATIR 24" "$dir/stderr" || fail "refused file: '$(cat "$dir/stderr")'"
grep -q "^$dir/bozuk.tsk:24: NOT: " "$dir/stderr" || fail "refused file, no cause: '$(cat "$dir/stderr")'"

# A name that is no file yet: a new task, made there by the first save.
dir=$out/new
mkdir -p "$dir"
start "$dir" --edit yeni.tsk
if editor=$(wait_window '^\*yeni.tsk - TARVELONDA DUZENLEYICI$'); then
  xdotool windowactivate --sync "$editor" 2>/dev/null
  sleep 0.3
  xdotool key ctrl+s
  for _ in $(seq 100); do [[ -s $dir/yeni.tsk ]] && break; sleep 0.05; done
  [[ $(head -n 1 "$dir/yeni.tsk" 2>/dev/null) == $'TARVELONDA GOREV DOSYASI\r' ]] ||
    fail "new task: not saved ('$(ls "$dir")')"
  xdotool key ctrl+w
else
  fail "--edit yeni.tsk: no editor window ('$(cat "$dir/stderr")')"
fi
finish 0 "new task"

# Saving through a link writes the file linked, and the link stays.
dir=$(mktemp -d /tmp/tarvelonda_editor.XXXXXX)
chmod 0755 "$dir"
mkdir "$dir/ortak"
cp "$source_dir/examples/Tarvelonda.TSK" "$dir/ortak/gemi.tsk"
ln -s ortak/gemi.tsk "$dir/bagli.tsk"
# Changes load 1's weight to 47.5 in the editor window titled like $1,
# and presses Ctrl+S.
change_and_save() {
  local editor
  if ! editor=$(wait_window "$1"); then
    fail "no editor window '$1'"
    return 1
  fi
  xdotool windowactivate --sync "$editor" 2>/dev/null
  sleep 0.5
  xdotool key --delay 50 Right Right Right F2 ctrl+a
  xdotool type --delay 20 "47,5"
  xdotool key Return
  sleep 0.3
  xdotool key ctrl+s
}
start "$dir" --edit bagli.tsk
if change_and_save '^bagli.tsk - TARVELONDA DUZENLEYICI$'; then
  for _ in $(seq 100); do grep -q "47.5" "$dir/ortak/gemi.tsk" && break; sleep 0.05; done
  grep -q "^0.0,    6.0,    47.5, KIC PIK" "$dir/ortak/gemi.tsk" || fail "link: the file linked was not saved"
  [[ -L $dir/bagli.tsk ]] || fail "link: the link was replaced"
  xdotool key ctrl+w
fi
finish 0 "link"

# A read-only task, edited by a user who may not write it: the save is
# refused with the reason and the file stays as it was, mode and all.
if [[ $(id -u) == 0 ]] && command -v setpriv >/dev/null; then
  cp "$source_dir/examples/Tarvelonda.TSK" "$dir/salt.tsk"
  mkdir -m 0700 "$dir/runtime"
  chown -R 65534:65534 "$dir"
  chmod 0444 "$dir/salt.tsk"
  (cd "$dir" && exec setpriv --reuid=65534 --regid=65534 --clear-groups \
    env HOME="$dir" XDG_RUNTIME_DIR="$dir/runtime" "$program" --edit salt.tsk \
    >"$out/nobody.out" 2>"$out/nobody.err") &
  program_pid=$!
  if wait_window '^salt.tsk - TARVELONDA DUZENLEYICI$' >/dev/null; then
    change_and_save '^salt.tsk - TARVELONDA DUZENLEYICI$'
    if box=$(wait_window '^KAYDEDILMEDI$'); then
      sleep 0.3
      import -window root "$out/read_only.png"
      xdotool windowactivate --sync "$box" 2>/dev/null
      xdotool key Return
    else
      fail "read-only: the save was not refused"
    fi
    sleep 0.3
    cmp -s "$dir/salt.tsk" "$source_dir/examples/Tarvelonda.TSK" || fail "read-only: the file changed"
    [[ $(stat -c %a "$dir/salt.tsk") == 444 ]] || fail "read-only: mode $(stat -c %a "$dir/salt.tsk")"
    [[ -z $(find "$dir" -name '*.kaydediliyor') ]] || fail "read-only: a scratch file was left"
    xdotool key ctrl+w
    if box=$(wait_window '^KAYDEDILMEMIS DEGISIKLIKLER$'); then
      xdotool windowactivate --sync "$box" 2>/dev/null
      xdotool key alt+m
    fi
    finish 0 "read-only"
  else
    echo "note: the user nobody cannot open a window here; read-only check left out" \
      "('$(cat "$out/nobody.err")')"
    kill "$program_pid" 2>/dev/null
    wait "$program_pid"
    program_pid=
  fi
fi
rm -rf "$dir"

if ((failures > 0)); then
  echo "$failures editor check(s) failed; screenshots in $out"
  exit 1
fi
echo "editor: all checks passed; screenshots in $out"
