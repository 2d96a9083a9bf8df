#!/usr/bin/env bash
# The Windows installer under Wine, in a fresh prefix: a silent install for
# the user, its files, shortcuts and registry keys, the installed program on
# the example (the same bytes as the Linux build), a silent uninstall that
# leaves the user's files and nothing else; then the same for all users.
# Usage: installer_test.sh SETUP_EXE SOURCE_DIR OUTPUT_DIR
set -u
setup=$(realpath "$1")
source_dir=$(realpath "$2")
out=$3
rm -rf "$out"
mkdir -p "$out"
out=$(realpath "$out")
export WINEPREFIX=$out/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LANG=C.UTF-8
# No display: the silent installer shows nothing.
unset DISPLAY WAYLAND_DISPLAY

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# A Windows path as the Unix one under the prefix.
unix_path() { winepath -u "$1" 2>/dev/null | tr -d '\r'; }
# The value of an environment variable of the Wine session.
wine_env() { wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r'; }
# A registry value (its default value without a name) as reg prints it.
reg_value() {
  if [[ $# -ge 2 ]]; then
    wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r'
  else
    wine reg query "$1" /ve 2>/dev/null | tr -d '\r'
  fi
}
has_key() { wine reg query "$1" >/dev/null 2>&1; }
# A key's default value as UTF-8: reg query prints in the console's code
# page, which has no room for every Turkish letter; reg export writes UTF-16.
reg_default_utf8() {
  rm -f "$out/key.reg"
  wine reg export "$1" "$out/key.reg" >/dev/null 2>&1
  iconv -f UTF-16 -t UTF-8 "$out/key.reg" 2>/dev/null | tr -d '\r' | sed -n '3,/^$/s/^@="\(.*\)"$/\1/p'
}
# The UTF-16 texts of a shortcut (target, arguments, working folder), one a line.
shortcut_texts() { strings -el "$1" 2>/dev/null; }
# The editor's shortcut beside the program's, SHORTCUT.
editor_shortcut() { echo "${1%/*}/Tarvelonda Görev Düzenleyici.lnk"; }

timeout 300 wineboot --init >/dev/null 2>&1
wineserver -w

# check_install MODE ROOT INSTDIR SHORTCUT: the install in MODE
# (CurrentUser or AllUsers) put its keys under ROOT (HKCU or HKLM).
check_install() {
  local mode=$1 root=$2 instdir=$3 shortcut=$4
  for f in tarvelonda.exe tarvelonda.com README.txt Tarvelonda.TSK uninstall.exe \
    Orta_Ambarlar_Agir.TSK GEMI.toml gemi/bonjean.csv gemi/bos_gemi.tsk gemi/sinirlar.csv; do
    [[ -f $instdir/$f ]] || fail "$mode: $f not installed in $instdir"
  done
  [[ -f $shortcut ]] || fail "$mode: no Start menu shortcut at $shortcut"
  local editor
  editor=$(editor_shortcut "$shortcut")
  if [[ -f $editor ]]; then
    # The editor's shortcut is the program's with --edit for --open: the
    # same program, icon and starting folder (the documents).
    [[ $(shortcut_texts "$editor") == "$(shortcut_texts "$shortcut" | sed 's/^--open$/--edit/')" ]] ||
      fail "$mode: the editor's shortcut holds '$(shortcut_texts "$editor" | tr '\n' ' ')'," \
        "the program's '$(shortcut_texts "$shortcut" | tr '\n' ' ')'"
  else
    fail "$mode: no Start menu shortcut for the editor at $editor"
  fi
  [[ $(reg_value "$root\\Software\\Classes\\.tsk") == *tarvelonda.TSK* ]] ||
    fail "$mode: .tsk is not bound to the program"
  [[ $(reg_value "$root\\Software\\Classes\\tarvelonda.TSK\\shell\\open\\command") == *'tarvelonda.exe" --open "%1"'* ]] ||
    fail "$mode: the open command is '$(reg_value "$root\\Software\\Classes\\tarvelonda.TSK\\shell\\open\\command")'"
  # The context menu's entry for the editor, with its Turkish letters.
  [[ $(reg_default_utf8 "$root\\Software\\Classes\\tarvelonda.TSK\\shell\\edit") == 'Görevi düzenle' ]] ||
    fail "$mode: the edit verb's label is '$(reg_default_utf8 "$root\\Software\\Classes\\tarvelonda.TSK\\shell\\edit")'"
  [[ $(reg_value "$root\\Software\\Classes\\tarvelonda.TSK\\shell\\edit\\command") == *'tarvelonda.exe" --edit "%1"'* ]] ||
    fail "$mode: the edit command is '$(reg_value "$root\\Software\\Classes\\tarvelonda.TSK\\shell\\edit\\command")'"
  [[ $(reg_value "$root\\Software\\Classes\\tarvelonda.TSK\\DefaultIcon") == *'tarvelonda.exe,0'* ]] ||
    fail "$mode: the task files have not the program's icon"
  local key="$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\tarvelonda"
  [[ $(reg_value "$key" DisplayName) == *tarvelonda* ]] || fail "$mode: not in the installed programs"
  [[ $(reg_value "$key" QuietUninstallString) == *'uninstall.exe" /'"$mode"' /S'* ]] ||
    fail "$mode: QuietUninstallString '$(reg_value "$key" QuietUninstallString)'"
}

# check_gone MODE ROOT INSTDIR SHORTCUT KEPT...: after the uninstall,
# nothing of the program is left, and the files KEPT still are.
check_gone() {
  local mode=$1 root=$2 instdir=$3 shortcut=$4
  shift 4
  for f in tarvelonda.exe tarvelonda.com README.txt Tarvelonda.TSK uninstall.exe \
    Orta_Ambarlar_Agir.TSK GEMI.toml gemi/bonjean.csv gemi/bos_gemi.tsk gemi/sinirlar.csv; do
    [[ -e $instdir/$f ]] && fail "$mode: $f left in $instdir"
  done
  [[ -e $shortcut ]] && fail "$mode: the Start menu shortcut is left"
  [[ -e $(editor_shortcut "$shortcut") ]] && fail "$mode: the editor's Start menu shortcut is left"
  # The file type's key goes with its verbs, open and edit.
  for key in "Software\\Classes\\.tsk" "Software\\Classes\\tarvelonda.TSK" "Software\\tarvelonda" \
    "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\tarvelonda"; do
    has_key "$root\\$key" && fail "$mode: registry key $root\\$key is left"
  done
  for f in "$@"; do
    [[ -f $f ]] || fail "$mode: the user's file $f was removed"
  done
  wineserver -w
  grep -il 'tarvelonda' "$WINEPREFIX"/*.reg >/dev/null && fail "$mode: the registry still names the program"
  local left
  left=$(cd "$WINEPREFIX/drive_c" && find . -type f -iname '*tarvelonda*' ! -iname '*.OUT')
  [[ -z $left ]] || fail "$mode: left behind: $left"
}

# 1. For the user: silently, no rights asked.
timeout 120 wine "$setup" /S
wineserver -w
programs=$(unix_path "$(wine_env LOCALAPPDATA)\\Programs")
instdir=$programs/tarvelonda
shortcut=$(unix_path "$(wine_env APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs")/tarvelonda.lnk
check_install CurrentUser HKCU "$instdir" "$shortcut"

# The installed program on the example, in a folder of the user's, and on
# the example beside it (its result file is the user's from then on).
docs=$(unix_path "$(wine_env USERPROFILE)")/Belgeler
mkdir -p "$docs"
cp "$source_dir/examples/Tarvelonda.TSK" "$docs/kalkis.tsk"
(cd "$docs" && timeout 60 wine "$instdir/tarvelonda.com" --batch kalkis.tsk >"$out/batch.out" 2>&1) ||
  fail "the installed program failed: $(cat "$out/batch.out")"
cmp -s "$docs/kalkis.OUT" "$source_dir/tests/data/example.OUT" ||
  fail "the installed program's result differs from the Linux build's"
# The installed example ship on the user's condition: its report beside it
# (in batch: without it the window would show).
(cd "$docs" && timeout 60 wine "$instdir/tarvelonda.com" --strength "$(winepath -w "$instdir/GEMI.toml" 2>/dev/null | tr -d '\r')" \
  --batch kalkis.tsk >"$out/strength.out" 2>&1) || fail "the installed example ship failed: $(cat "$out/strength.out")"
grep -q "SINIR DURUMU: UYGUN" "$docs/kalkis.MUK" || fail "no strength report beside the user's task"
(cd "$instdir" && timeout 60 wine "$instdir/tarvelonda.com" --batch Tarvelonda.TSK >/dev/null 2>&1)
[[ -f $instdir/Tarvelonda.OUT ]] || fail "no result beside the installed example"

timeout 120 wine "$instdir/uninstall.exe" /S
wineserver -w
check_gone CurrentUser HKCU "$instdir" "$shortcut" "$docs/kalkis.tsk" "$docs/kalkis.OUT" "$docs/kalkis.MUK" \
  "$instdir/Tarvelonda.OUT"

# 2. For all users, as an administrator would deploy it.
timeout 120 wine "$setup" /S /AllUsers
wineserver -w
instdir=$(unix_path "$(wine_env ProgramW6432)")/tarvelonda
shortcut=$(unix_path "$(wine_env ProgramData)\\Microsoft\\Windows\\Start Menu\\Programs")/tarvelonda.lnk
check_install AllUsers HKLM "$instdir" "$shortcut"
has_key 'HKCU\Software\Classes\tarvelonda.TSK' && fail "AllUsers: the file type is under the user's keys"
uninstall=$(reg_value 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\tarvelonda' \
  QuietUninstallString | sed -n 's/.*REG_SZ *//p')
# The command Windows' list of programs runs: "program" arguments.
program=$(sed -n 's/^"\([^"]*\)".*/\1/p' <<<"$uninstall")
read -ra arguments <<<"${uninstall##*\" }"
[[ ${arguments[*]} == "/AllUsers /S" ]] || fail "AllUsers: the quiet uninstall is '$uninstall'"
timeout 120 wine "$program" "${arguments[@]}"
wineserver -w
check_gone AllUsers HKLM "$instdir" "$shortcut" "$docs/kalkis.tsk" "$docs/kalkis.OUT"

if ((failures > 0)); then
  echo "$failures installer check(s) failed"
  exit 1
fi
echo "installer: install, use and uninstall for the user and for all users passed"
