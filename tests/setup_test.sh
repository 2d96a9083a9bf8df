#!/usr/bin/env bash
# scripts/setup as a normal user on a machine that lacks packages, with a
# small fake PATH: without sudo it says what to do; with a sudo that wants a
# password and no terminal it says so in one line before sudo's own words.
# Usage: setup_test.sh SOURCE_DIR WORK_DIR
set -u
source_dir=$1
work=$2
rm -rf "$work"
mkdir -p "$work/bin"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Every package missing, a user who is not root.
printf '#!/bin/bash\nexit 1\n' >"$work/bin/dpkg-query"
printf '#!/bin/bash\necho 1000\n' >"$work/bin/id"
chmod +x "$work/bin/dpkg-query" "$work/bin/id"
ln -s "$(command -v grep)" "$work/bin/grep"

PATH=$work/bin /bin/bash "$source_dir/scripts/setup" build </dev/null >"$work/out" 2>"$work/err"
rc=$?
[[ $rc != 0 ]] || fail "no sudo: exit status 0"
grep -q "sudo is not installed" "$work/err" || fail "no sudo: message '$(cat "$work/err")'"
grep -q "run this script as root" "$work/err" || fail "no sudo: no advice"
grep -q "command not found" "$work/err" && fail "no sudo: the shell's own error"

# A sudo that needs a password, which cannot be typed without a terminal.
cat >"$work/bin/sudo" <<'FAKE'
#!/bin/bash
echo "sudo: a terminal is required to read the password" >&2
exit 1
FAKE
chmod +x "$work/bin/sudo"
PATH=$work/bin /bin/bash "$source_dir/scripts/setup" build </dev/null >"$work/out" 2>"$work/err"
rc=$?
[[ $rc != 0 ]] || fail "sudo without a terminal: exit status 0"
first=$(head -n 1 "$work/err")
[[ $first == *"no terminal"* ]] || fail "sudo without a terminal: first line '$first'"
sed -n 2p "$work/err" | grep -q "^sudo: a terminal is required" ||
  fail "sudo without a terminal: sudo's own words do not follow: '$(cat "$work/err")'"

# The download size is named only when that much is missing.
PATH=$work/bin /bin/bash "$source_dir/scripts/setup" core </dev/null >"$work/out" 2>"$work/err"
grep -q "GB\|MB" "$work/out" && fail "core only: a download size was named: '$(cat "$work/out")'"
PATH=$work/bin /bin/bash "$source_dir/scripts/setup" core windows </dev/null >"$work/out" 2>"$work/err"
grep -q "1.5 GB" "$work/out" || fail "windows: no download size: '$(cat "$work/out")'"
PATH=$work/bin /bin/bash "$source_dir/scripts/setup" nonsense </dev/null >"$work/out" 2>"$work/err"
[[ $? == 2 ]] || fail "an unknown need was taken"

if ((failures > 0)); then
  echo "$failures setup check(s) failed"
  exit 1
fi
echo "setup: all checks passed"
