#!/usr/bin/env bash
# The Debian package: lintian, the desktop entry and the metainfo validated,
# the task file type checked against the package's own data, and the
# program unpacked into a scratch root (nothing installed on the system)
# run under Xvfb: the example to its end, and --open with the chooser
# cancelled and with a file chosen; and the example ship's strength.
# Usage: package_test.sh DEB SOURCE_DIR OUTPUT_DIR
set -u
deb=$(realpath "$1")
source_dir=$(realpath "$2")
out=$3
rm -rf "$out"
mkdir -p "$out"
out=$(realpath "$out")
root=$out/root
program=$root/usr/bin/tarvelonda
app=org.tarvelonda.Tarvelonda
# shellcheck source=tests/e2e/xvfb.sh
source "$source_dir/tests/e2e/xvfb.sh"

lintian --fail-on error "$deb" >"$out/lintian.log" 2>&1 ||
  fail "lintian: $(cat "$out/lintian.log")"
grep -E "^[EW]: " "$out/lintian.log"

dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x"
for entry in "$app" "$app.Editor"; do
  desktop-file-validate "$root/usr/share/applications/$entry.desktop" ||
    fail "desktop-file-validate $entry"
done
appstreamcli validate --no-net "$root/usr/share/metainfo/$app.metainfo.xml" >"$out/appstream.log" 2>&1 ||
  fail "appstreamcli: $(cat "$out/appstream.log")"
grep -q "^Exec=tarvelonda --open %f$" "$root/usr/share/applications/$app.desktop" ||
  fail "the desktop entry does not open a task file with --open"
grep -q "^Exec=tarvelonda --edit %f$" "$root/usr/share/applications/$app.Editor.desktop" ||
  fail "the editor's desktop entry does not open a task file with --edit"
grep -q "^Name\[tr\]=GOREVI DUZENLE$" "$root/usr/share/applications/$app.desktop" ||
  fail "the desktop entry has no action GOREVI DUZENLE"
zcat "$root/usr/share/man/man1/tarvelonda.1.gz" | grep -q "^\.TH TARVELONDA 1" || fail "man page"

# The file type, from the package's own data: *.TSK in any case is a task
# file (a glob without the ":cs" flag ignores case), and the program is
# offered for it.
cp -r "$root/usr/share/mime" "$out/mime"
update-mime-database "$out/mime" >/dev/null 2>&1 || fail "update-mime-database"
grep -q "^50:application/x-tarvelonda-task:\*\.tsk$" "$out/mime/globs2" ||
  fail "globs2: $(grep tarvelonda "$out/mime/globs2")"
cp -r "$root/usr/share/applications" "$out/applications"
update-desktop-database "$out/applications" || fail "update-desktop-database"
# Both the run and the editor are offered to open a task ("open with").
grep -Eq "^application/x-tarvelonda-task=($app.desktop;$app.Editor.desktop|$app.Editor.desktop;$app.desktop);$" \
  "$out/applications/mimeinfo.cache" ||
  fail "mimeinfo.cache: $(cat "$out/applications/mimeinfo.cache")"
expected=$source_dir/tests/data/example.OUT
example=$root/usr/share/doc/tarvelonda/examples/Tarvelonda.TSK

# The example from the package's documentation folder, to its end.
dir=$out/example
mkdir -p "$dir"
cp "$example" "$dir/"
start "$dir"
answer_whole_run
finish 0 "unpacked program on the example"
cmp -s "$dir/Tarvelonda.OUT" "$expected" || fail "unpacked program: Tarvelonda.OUT differs"

# The example ship from the package's documentation folder: the README's
# command, with its picture written without a display.
dir=$out/strength
cp -r "$root/usr/share/doc/tarvelonda/examples" "$dir"
(cd "$dir" && env -i "$program" --strength GEMI.toml Tarvelonda.TSK --out Tarvelonda.png) \
  >"$out/strength.log" 2>&1 || fail "strength: $(cat "$out/strength.log")"
grep -q "^ SINIR DURUMU: UYGUN" "$dir/Tarvelonda.MUK" || fail "strength: no report within the allowables"
[[ -s $dir/Tarvelonda.png ]] || fail "strength: no picture"
(cd "$dir" && env -i "$program" --check --strength GEMI.toml Orta_Ambarlar_Agir.TSK) \
  >"$out/strength-check.log" 2>&1
grep -q "Orta_Ambarlar_Agir.TSK:24: UYARI: .*SINIRI ASILDI" "$out/strength-check.log" ||
  fail "strength: the heavy condition: $(cat "$out/strength-check.log")"

# From the menu: the chooser, cancelled. Nothing is written.
dir=$out/menu-cancel
mkdir -p "$dir"
start "$dir" --open
if id=$(wait_window '^GOREV DOSYASI AC$'); then
  timeout 10 xdotool windowfocus --sync "$id"
  xdotool key Escape
else
  fail "--open: no file chooser"
fi
finish 0 "--open cancelled"
[[ -z $(ls -A "$dir" | grep -v -e '^stdout$' -e '^stderr$') ]] || fail "--open cancelled: files written: $(ls "$dir")"

# From the menu: a task file chosen.
dir=$out/menu-choose
mkdir -p "$dir"
cp "$example" "$dir/kalkis.tsk"
start "$dir" --open
answer '^GOREV DOSYASI AC$' "kalkis.tsk"
answer_whole_run
finish 0 "--open with a file chosen"
cmp -s "$dir/kalkis.OUT" "$expected" || fail "--open with a file chosen: kalkis.OUT differs"

# From the file manager: the desktop entry's command with the file.
dir=$out/file-manager
mkdir -p "$dir/kosullar"
cp "$example" "$dir/kosullar/varis.TSK"
start "$dir" --open "$dir/kosullar/varis.TSK"
answer_whole_run
finish 0 "--open FILE"
cmp -s "$dir/kosullar/varis.OUT" "$expected" || fail "--open FILE: varis.OUT differs"

if ((failures > 0)); then
  echo "$failures package check(s) failed; files in $out"
  exit 1
fi
echo "package: all checks passed"
