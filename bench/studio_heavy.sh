#!/usr/bin/env bash
# The studio's heavy work, on a copy of the sample folder, with the petkit
# given (so that two builds can be compared):
#
# 1. /api/state alone, and while the largest animation (all five
#    directions, scale 16, as APNG) is drawn again and again: a request
#    must not wait behind the drawing.
# 2. The largest sheet petkit reads (petkit sheet --scale 16) dropped on
#    the page: the question (confirm=0) and its confirmation (confirm=1),
#    against petkit split of the same sheet.
# 3. A 1024 x 1024 picture with pixels that are not opaque dropped on a
#    frame, laid over the colour the page names, and over the one chosen for
#    the folder before: where the studio learns that it wants a colour only
#    after reading it, the second reads it twice.
#
# Usage: bash bench/studio_heavy.sh PETKIT SAMPLE_FOLDER
# Needs hyperfine, jq, curl and python3.
set -euo pipefail
bench=$(cd "$(dirname "$0")" && pwd)
petkit=$1
sample=$2
work=$(mktemp -d)
studio_pid=
loop_pid=
trap '[[ -n $loop_pid ]] && kill $loop_pid 2>/dev/null; [[ -n $studio_pid ]] && kill $studio_pid 2>/dev/null; rm -rf "$work"' EXIT
cp "$sample"/org.bin "$sample"/*.bmp "$work"
cd "$work"
"$petkit" sheet . big.png --scale 16 >/dev/null

python3 - <<'PYTHON'
import struct, zlib

def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

# A frame enlarged 16 times, its top row see-through, as an RGBA PNG.
rows = b""
for y in range(1024):
    row = b"\0"
    for x in range(1024):
        alpha = 0 if y < 16 else 255
        row += bytes([(x // 16) * 4 % 256, (y // 16) * 4 % 256, 90, alpha])
    rows += row
header = struct.pack(">IIBBBBB", 1024, 1024, 8, 6, 0, 0, 0)
png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows))
       + chunk(b"IEND", b""))
open("see.png", "wb").write(png)
PYTHON

source "$bench/start_studio.sh"
start_studio
get="curl -s -o /dev/null -H 'X-Studio-Key: $key'"

# The processor time the studio has taken, in milliseconds: what its work
# costs, whatever else the machine is doing.
tick=$(getconf CLK_TCK)
cpu_ms() { awk -v tick="$tick" '{ print ($14 + $15) * 1000 / tick }' "/proc/$studio_pid/stat"; }
# The studio's processor time per run of a command run `runs` times.
cpu_per_run() {  # runs, command
  local before after
  before=$(cpu_ms)
  for ((run = 0; run < $1; run++)); do eval "$2" >/dev/null; done
  after=$(cpu_ms)
  jq -n "($after - $before) / $1 | . * 10 | round / 10"
}

median_ms() {  # runs, command
  hyperfine --style none -N --warmup 2 --runs "$1" --export-json "$work/m.json" "$2" >/dev/null 2>&1
  jq '.results[0].median * 1000 | . * 10 | round / 10' "$work/m.json"
}

echo "== the studio's state while the largest animation is drawn"
alone=$(median_ms 30 "$get $base/api/state")
drawing=$(median_ms 5 "$get $base/api/animation.png?scale=16")
(while :; do eval "$get '$base/api/animation.png?scale=16'"; done) &
loop_pid=$!
sleep 1
during=$(median_ms 30 "$get $base/api/state")
kill $loop_pid
wait $loop_pid 2>/dev/null || true
loop_pid=
echo "state alone ${alone} ms, while drawing ${during} ms (ratio $(jq -n "$during / $alone * 100 | round / 100")); the animation ${drawing} ms"

echo
echo "== the largest sheet, asked and confirmed"
asked="$get -X POST --data-binary @big.png '$base/api/sheet?confirm=0&action=a'"
confirmed="$get -X POST --data-binary @big.png '$base/api/sheet?confirm=1&action=a'"
pair=$(median_ms 5 "sh -c \"$asked && $confirmed\"")
pair_cpu=$(cpu_per_run 5 "$asked && $confirmed")
split=$(median_ms 5 "$petkit split big.png split --force")
echo "confirm=0 then confirm=1: ${pair} ms (the studio's processor time ${pair_cpu} ms); petkit split ${split} ms"

echo
echo "== a see-through picture dropped on a frame"
named=$(median_ms 20 "$get -T see.png '$base/api/frame/0?background=102030'")
named_cpu=$(cpu_per_run 20 "$get -T see.png '$base/api/frame/0?background=102030'")
chosen=$(median_ms 20 "$get -T see.png '$base/api/frame/0'")
chosen_cpu=$(cpu_per_run 20 "$get -T see.png '$base/api/frame/0'")
echo "over the colour named ${named} ms (processor ${named_cpu} ms)," \
  "over the colour chosen before ${chosen} ms (processor ${chosen_cpu} ms)"
