# Shared by the window tests (sourced): finding the game's window and waiting on its log.

# Waits up to 30 s for the game's window and gives it the keyboard.
focus_game_window() {
  local wid=""
  for _ in $(seq 300); do
    wid="$(xdotool search --name "^biskota$" 2>/dev/null | head -1)"
    [ -n "$wid" ] && break
    sleep 0.1
  done
  [ -n "$wid" ] || { echo "no window"; return 1; }
  xdotool windowfocus --sync "$wid"
}

# Waits up to 60 s for a line of the game's log (fixed text), while the game runs.
await_log() {
  local log="$1" text="$2" pid="$3"
  for _ in $(seq 600); do
    grep -qF -- "$text" "$log" 2>/dev/null && return 0
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "the game's log never said: $text"
  return 1
}
