#!/usr/bin/env bash
# Benchmarks petpack, petkit and the studio; prints the figures recorded in
# bench/README.md.
#
# 1. petpack against the floor of what it must do (bench/floor.c: copy the
#    21 inputs through one 128 KiB buffer into a new file and rename it over
#    pet.ZRV, judging nothing), at the sample's header and at headers of 16
#    and 64 MiB, both replacing the pet of the run before. They run in
#    alternating batches; the ratio of their medians is printed, with each
#    one's peak memory.
# 2. petkit check of the sample folder against cat of the same 21 files into
#    one file, likewise.
# 3. petkit sheet at scale 16: time and peak memory.
# 4. The studio on the sample: the page and all it loads, a picture dropped
#    on a frame (sent, converted and written), and the server's memory when
#    idle.
#
# Needs hyperfine, jq, GNU time and curl (Debian packages hyperfine, jq,
# time, curl) and a C compiler.
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=${ROUNDS:-10}
runs_per_round=${RUNS:-30}

cmake --workflow --preset sample >/dev/null
petpack=$PWD/build/petpack
petkit=$PWD/build/petkit
work=$(mktemp -d)
studio_pid=
trap '[[ -n $studio_pid ]] && kill $studio_pid 2>/dev/null; rm -rf "$work"' EXIT
cc -O2 -o "$work/floor" bench/floor.c
floor=$work/floor
cp build/sample/org.bin build/sample/*.bmp "$work"
cd "$work"
inputs=(org.bin f01.bmp f02.bmp f03.bmp f04.bmp r01.bmp r02.bmp r03.bmp r04.bmp
        l01.bmp l02.bmp l03.bmp l04.bmp b01.bmp b02.bmp b03.bmp b04.bmp
        f11.bmp f12.bmp f13.bmp f14.bmp)

# Alternating batches of two commands; prints the two medians in
# microseconds and their ratio. Options before the commands go to hyperfine.
compare() {  # name, first command, second command
  local name=$1 first=$2 second=$3 round
  rm -f "$work"/"$name"-*.json
  for ((round = 0; round < rounds; round++)); do
    local order=(a b)
    ((round % 2)) && order=(b a)
    for side in "${order[@]}"; do
      local command=$first
      [[ $side == b ]] && command=$second
      hyperfine --style none -N --warmup 3 --runs "$runs_per_round" --output "$work/cat.out" \
        --export-json "$work/$name-$side-$round.json" "$command" >/dev/null 2>&1
    done
  done
  local a b
  a=$(jq -s '[.[].results[0].times[]] | sort | .[length / 2 | floor] * 1e6 | round' \
    "$work"/"$name"-a-*.json)
  b=$(jq -s '[.[].results[0].times[]] | sort | .[length / 2 | floor] * 1e6 | round' \
    "$work"/"$name"-b-*.json)
  echo "$a $b $(jq -n "$a / $b * 1000 | round / 1000")"
}

peak_kib() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }

echo "== petpack against the floor (both replacing pet.ZRV)"
printf '%-10s %12s %12s %7s %16s %14s\n' header "petpack us" "floor us" ratio "petpack KiB" "floor KiB"
make_template() {  # header bytes before the marker
  { head -c "$1" /dev/zero | tr '\0' 'h'; printf 'AUTHORbenchmark\0'; head -c 79 /dev/zero; } >org.bin
}
for size in sample 16 64; do
  if [[ $size == sample ]]; then
    cp "$OLDPWD/build/sample/org.bin" org.bin
  else
    make_template $((size * 1024 * 1024))
  fi
  "$petpack"
  read -r ours theirs ratio < <(compare "pack-$size" "$petpack" "$floor pet.ZRV ${inputs[*]}")
  printf '%-10s %12s %12s %7s %16s %14s\n' "$size$([[ $size != sample ]] && echo ' MiB')" \
    "$ours" "$theirs" "$ratio" "$(peak_kib "$petpack")" "$(peak_kib "$floor" pet.ZRV "${inputs[@]}")"
done
cp "$OLDPWD/build/sample/org.bin" org.bin

echo
echo "== petkit check of the sample folder against cat of the same ${#inputs[@]} files"
read -r ours theirs ratio < <(compare check "$petkit check" "cat ${inputs[*]}")
echo "petkit check ${ours} us, cat ${theirs} us, ratio ${ratio}, peak $(peak_kib "$petkit" check) KiB"

echo
echo "== petkit sheet at scale 16 (5184 x 5504 pixels)"
hyperfine --style none -N --warmup 1 --runs 10 --export-json "$work/sheet.json" \
  "$petkit sheet . big.png --scale 16 --force" >/dev/null 2>&1
echo "median $(jq '.results[0].median * 1000 | round' "$work/sheet.json") ms," \
  "peak $(peak_kib "$petkit" sheet . big.png --scale 16 --force) KiB," \
  "$(stat -c %s big.png) bytes"

echo
echo "== the studio on the sample"
"$petkit" studio --no-open . >"$work/studio.out" 2>&1 &
studio_pid=$!
for _ in $(seq 50); do grep -q key= "$work/studio.out" && break; sleep 0.1; done
address=$(grep -o 'http://[^ ]*' "$work/studio.out" | head -1)
base=${address%%/\?*}
key=${address##*key=}
# Everything the page loads, over one connection as a browser would keep.
{
  for path in / /studio.js /studio.css "/api/words?lang=en" "/api/state?lang=en"; do
    printf 'url = "%s%s"\noutput = "/dev/null"\n' "$base" "$path"
  done
  for frame in $(seq 0 19); do
    printf 'url = "%s/api/frame/%s.png"\noutput = "/dev/null"\n' "$base" "$frame"
  done
} >"$work/page.conf"
load_ms=$(hyperfine --style none -N --warmup 3 --runs 30 --export-json "$work/load.json" \
  "curl -s -H 'X-Studio-Key: $key' -K $work/page.conf" >/dev/null 2>&1
  jq '.results[0].median * 1000 | round' "$work/load.json")
cp f01.bmp picture.bmp
drop_ms=$(hyperfine --style none -N --warmup 3 --runs 30 --export-json "$work/drop.json" \
  "curl -s -o /dev/null -H 'X-Studio-Key: $key' -T picture.bmp $base/api/frame/0" >/dev/null 2>&1
  jq '.results[0].median * 1000 | round' "$work/drop.json")
sleep 1
rss=$(awk '/VmRSS/ { print $2 }' "/proc/$studio_pid/status")
echo "page and all it loads (25 requests): ${load_ms} ms (median of 30, curl)"
echo "a dropped picture, converted and written: ${drop_ms} ms"
echo "server resident when idle: ${rss} KiB"
