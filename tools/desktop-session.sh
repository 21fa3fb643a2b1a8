# The desktop that tools/try-desktop and tools/try-fetches try the program on, sourced by both:
# Xvfb with the openbox window manager on a free display, and a JACK server on the dummy driver
# under a name of its own (JACK_DEFAULT_SERVER). Before it is sourced the script sets `program`
# (the program to try), `out` (where the screens go, emptied here) and `needs` (the further
# commands it runs). It defines `start_program` (the program on empty user folders with JACK
# MIDI), the steps' helpers `shot`, `fail`, `window`, `nudge`, `click`, `alive`, `button` and
# `press`, and `pids`, every
# process it starts in the order started; whatever of `pids` still runs is stopped, by pid, on exit.
[ -x "$program" ] || { echo "no program at $program: build it first (./dev.sh test)"; exit 2; }
for tool in Xvfb openbox xdotool xprop xwd xwdtopnm pnmtopng import convert fc-match xwininfo jackd jack_wait $needs; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: ./dev.sh test installs it"; exit 2; }
done
rm -rf "$out"
mkdir -p "$out"
work="$(mktemp -d)"

# shellcheck source=tools/started-processes.sh
. "$(dirname "${BASH_SOURCE[0]}")/started-processes.sh"
stop_all() {
  stop_started
  rm -rf "$work"
}
trap stop_all EXIT

# A display of the server's own choosing, written to descriptor 3 once it takes clients: a free
# number chosen here could be taken by another session before the server starts. The server
# keeps its clients when the last one leaves (-noreset); otherwise a client that comes and goes
# drops the window manager while it connects.
Xvfb -displayfd 3 -noreset -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
display=""
for _ in $(seq 300); do
  if [ "$(wc -l <"$work/display")" -ge 1 ]; then
    display=":$(head -n 1 "$work/display")"
    break
  fi
  kill -0 "${pids[0]}" 2>/dev/null || break
  sleep 0.1
done
[ -n "$display" ] || { cat "$work/xvfb.log"; echo "Xvfb did not start"; exit 1; }
export DISPLAY="$display"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
# The steps click on windows the manager has placed: it has taken the screen when it names itself.
managed=""
for _ in $(seq 300); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && { managed=yes; break; }
  kill -0 "${pids[1]}" 2>/dev/null || break
  sleep 0.1
done
[ -n "$managed" ] || { cat "$work/openbox.log"; echo "openbox did not take the screen of $display"; exit 1; }

# The JACK server; the script puts its instrument on it.
export JACK_DEFAULT_SERVER="zorvane-desktop-$$"
export JACK_NO_AUDIO_RESERVATION=1
jackd -n "$JACK_DEFAULT_SERVER" -r -d dummy -r 48000 -p 1024 >"$work/jackd.log" 2>&1 &
pids+=($!)
jack_wait -w -s "$JACK_DEFAULT_SERVER" -t 10 >/dev/null 2>&1 || { cat "$work/jackd.log"; echo "jackd did not start"; exit 1; }

# The program, on empty user folders; its pid in zorvane_pid.
start_program() {
  export HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data"
  unset ZORVANE_CLOUD_CONTAINER
  mkdir -p "$HOME"
  ZORVANE_MIDI_API=jack "$program" >"$out/zorvane.out" 2>"$out/zorvane.err" &
  pids+=($!)
  zorvane_pid=$!
}

step=0
# A screen of one window, as $out/NN-<name>.png, or of the whole screen. A window's own picture:
# on Xvfb the root's picture of a freshly mapped window stays black until it moves, the
# window's does not. The whole screen from ImageMagick: xwd's picture of the root shows the
# program's windows black once more than one is open.
shot() {
  step=$((step + 1))
  local file
  file="$out/$(printf '%02d' "$step")-$1.png"
  if [ "${2:-root}" = root ]; then
    import -window root "$file" 2>/dev/null || true
  else
    xwd -id "$2" -silent 2>/dev/null | xwdtopnm 2>/dev/null | pnmtopng >"$file" 2>/dev/null || true
  fi
  echo "screen: $file"
}
fail() {
  echo "FAILED: $*"
  shot failed root
  exit 1
}
# The id of the newest visible window whose title matches, waited for up to 10 s.
window() {
  local id=""
  for _ in $(seq 100); do
    id="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -1)" && [ -n "$id" ] && break
    sleep 0.1
  done
  [ -n "$id" ] || { echo "no window \"$1\"" >&2; return 1; }
  echo "$id"
}
# A new window moved by a pixel and back, so that it paints on Xvfb.
nudge() {
  local x y
  eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(X|Y)=')"
  x=$X y=$Y
  xdotool windowmove "$1" $((x + 1)) "$y" 2>/dev/null || true
  sleep 0.3
  # The geometry is the content's and a move places the frame: what the first move shifted
  # beyond the pixel asked for is the frame's title bar and border, taken off again on the way
  # back, so that a window nudged many times stays where it was.
  eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(X|Y)=')"
  xdotool windowmove "$1" $((x - (X - x - 1))) $((y - (Y - y))) 2>/dev/null || true
  sleep 0.5
}
# A click at a point of a window's content, counted from its top left corner.
click() {
  xdotool mousemove --window "$1" "$2" "$3" click 1
  sleep "${4:-0.7}"
}
alive() { kill -0 "$zorvane_pid" 2>/dev/null || fail "zorvane ended (see $out/zorvane.err)"; }
# Where a window's toolbar button is, found by its label rather than taken as a place: the label
# drawn in the desktop's sans font at the program's 9 points is looked for along the toolbar's
# row in ImageMagick's picture of the window, and the best match is the button. Prints its
# centre, counted from the window's top left corner; fails when nothing there looks like it.
button() {
  local x y w h
  xdotool windowraise "$1" 2>/dev/null || true
  sleep 0.5
  read -r x y w h < <(xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
    /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x, y, w, h }')
  # Below the menu bar, the toolbar's row.
  local top=18 rows=36
  import -window root -crop "${w}x${rows}+${x}+$((y + top))" +repage -colorspace Gray -depth 8 -compress none \
    pgm:"$work/toolbar.pgm" 2>/dev/null
  # With blank space around it, as a button has: the label alone matches the same letters at the
  # start of a longer word, a name "Fetched" in the name field.
  convert -background white -fill black -font "$(fc-match -f '%{file}' sans)" -pointsize 9 -density 96 label:"$2" \
    -trim +repage -bordercolor white -border 6x3 -colorspace Gray -depth 8 -compress none pgm:"$work/label.pgm" 2>/dev/null
  # The normalised cross-correlation of the label at every place of the row: plain PGM files are
  # their width, height and greys as words.
  awk -v top="$top" 'FNR == 1 { f++ }
    { for (i = 1; i <= NF && $i !~ /^#/; i++) {
        k = ++n[f]
        if (k == 2) W[f] = $i; else if (k == 3) H[f] = $i
        else if (k > 4) { if (f == 1) L[k - 5] = $i + 0; else R[k - 5] = $i + 0 }
    } }
    END {
      lw = W[1]; lh = H[1]; rw = W[2]; rh = H[2]; size = lw * lh
      for (j = 0; j < size; j++) { m += L[j]; if (L[j] < 128) ink++ }
      m /= size
      for (j = 0; j < size; j++) { d[j] = L[j] - m; s += d[j] * d[j] }
      # The dark pixels of the columns from the left: a place with far fewer than the label has
      # is not it.
      for (x = 0; x < rw; x++) { c = 0; for (y = 0; y < rh; y++) if (R[y * rw + x] < 128) c++; cum[x + 1] = cum[x] + c }
      best = -2
      for (x = 0; x + lw <= rw; x++) {
        if (cum[x + lw] - cum[x] < ink / 2) continue
        for (y = 0; y + lh <= rh; y++) {
          pm = 0
          for (b = 0; b < lh; b++) { o = (y + b) * rw + x; for (a = 0; a < lw; a++) pm += R[o + a] }
          pm /= size; num = 0; ps = 0
          for (b = 0; b < lh; b++) {
            o = (y + b) * rw + x
            for (a = 0; a < lw; a++) { p = R[o + a] - pm; num += p * d[b * lw + a]; ps += p * p }
          }
          if (ps > 0 && s > 0 && num / sqrt(ps * s) > best) { best = num / sqrt(ps * s); bx = x; by = y }
        }
      }
      # Drawn by another library, the label matches its button at about 0.77 and every other
      # place of the row below.
      if (best < 0.5) exit 1
      printf "%d %d\n", bx + int(lw / 2), top + by + int(lh / 2)
    }' "$work/label.pgm" "$work/toolbar.pgm"
}
# Clicks a window's toolbar button, found by its label.
press() {
  local at
  at="$(button "$1" "$2")" || fail "no $2 button in the window's toolbar"
  # shellcheck disable=SC2086
  click "$1" $at "${3:-0.7}"
}
