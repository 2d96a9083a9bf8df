# Writes COUNT task files, task001.tsk ..., into DIR: random ranges,
# station counts and loads from a fixed seed, so every run makes the same
# files. Half end their lines with CR LF, half with LF; descriptions carry
# commas in quotes and 8-bit bytes; a few tasks fail on purpose (a load of
# zero length, a station count of 1).
# Usage: awk -v DIR=out -v COUNT=300 -f make_tasks.awk
function num(lo, hi) { return lo + (hi - lo) * rand() }
function pick(lo, hi) { return lo + int((hi - lo + 1) * rand()) }
function line(text) { printf "%s%s", text, eol > file }
BEGIN {
  srand(20261213)
  for (t = 1; t <= COUNT; t++) {
    file = sprintf("%s/task%03d.tsk", DIR, t)
    eol = (t % 2) ? "\r\n" : "\n"
    for (i = 1; i <= 13; i++) line("BASLIK " i)
    line("URETILMIS GOREV " t)
    for (i = 15; i <= 23; i++) line("ACIKLAMA " i)
    a = (pick(0, 3) == 0) ? num(-50, 50) : pick(-20, 20) * 0.5
    len = (pick(0, 9) == 0) ? -num(1, 100) : num(0.5, 200)
    ns = (t % 97 == 0) ? 1 : pick(2, 400)
    line(sprintf("%.17g, %.17g, %d", a, a + len, ns))
    for (i = 25; i <= 28; i++) line("ACIKLAMA " i)
    n = pick(0, 30)
    line(n)
    for (i = 30; i <= 37; i++) line("TABLO " i)
    dx = len / (ns > 1 ? ns - 1 : 1)
    for (k = 1; k <= n; k++) {
      if (pick(0, 1) == 0) {
        s = a + pick(-2, ns) * dx
        e = s + pick(1, ns) * dx
      } else {
        s = a + num(-0.2, 1.1) * len
        e = s + num(-0.1, 0.8) * (len < 0 ? -len : len)
      }
      if (e == s || (t % 89 == 0 && k == 1)) e = s
      if (e == s && t % 89 != 0) e = s + 1
      w = (pick(0, 7) == 0) ? -num(0, 50) : num(0, 1000)
      d = (k % 3 == 0) ? sprintf("\"AMBAR %d, ALT\"", k) : (k % 3 == 1) ? sprintf("TANK %d \335\376", k) : sprintf("YUK %d", k)
      line(sprintf("%.17g, %.17g, %.17g, %s", s, e, w, d))
    }
    close(file)
  }
}
