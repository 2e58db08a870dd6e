# Sourced by the benchmarks: starts `$petkit studio` in the current folder,
# its journal in "$work/state", and sets studio_pid, base (its address) and
# key.
start_studio() {
  XDG_STATE_HOME="$work/state" "$petkit" studio --no-open . >"$work/studio.out" 2>&1 &
  studio_pid=$!
  for _ in $(seq 50); do grep -q key= "$work/studio.out" && break; sleep 0.1; done
  local address
  address=$(grep -o 'http://[^ ]*' "$work/studio.out" | head -1)
  base=${address%%/#*}
  key=${address##*#key=}
}
