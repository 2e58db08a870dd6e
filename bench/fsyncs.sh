#!/usr/bin/env bash
# The syncs (fsync and fdatasync) each kind of change costs, counted with
# strace on a copy of the sample folder, with the petkit given:
#
# - the studio: one frame dropped on the page, a sheet of all twenty
#   (confirmed), twenty pictures made into their frames, and an undo;
# - petkit split of the same sheet, and petkit frame of one picture.
#
# Usage: bash bench/fsyncs.sh PETKIT SAMPLE_FOLDER
# Needs strace, curl and python3.
set -euo pipefail
bench=$(cd "$(dirname "$0")" && pwd)
petkit=$1
sample=$2
work=$(mktemp -d)
studio_pid=
trap '[[ -n $studio_pid ]] && kill $studio_pid 2>/dev/null; rm -rf "$work"' EXIT
mkdir "$work/pet" "$work/split"
cp "$sample"/org.bin "$sample"/*.bmp "$work/pet"
cd "$work/pet"
"$petkit" sheet . ../sheet.png >/dev/null
# A 64 x 64 picture, and twenty pictures of the frames' names beside them.
python3 - <<'PYTHON'
import struct, zlib
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
def png(shade):
    rows = b"".join(b"\0" + bytes(v for x in range(64) for v in (shade, x * 4 % 256, 90))
                    for _ in range(64))
    header = struct.pack(">IIBBBBB", 64, 64, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows))
            + chunk(b"IEND", b""))
open("../one.png", "wb").write(png(7))
names = [f"{r}0{i}" for r in "frlb" for i in range(1, 5)] + [f"f1{i}" for i in range(1, 5)]
for n, name in enumerate(names):
    open(f"../pictures-{name}.png", "wb").write(png(n * 10))
PYTHON

# Syncs in the log so far.
syncs() { grep -c -E '^[0-9]+ +(fsync|fdatasync)\(' "$work/strace.log" || true; }
XDG_STATE_HOME="$work/state" strace -f -qq -o "$work/strace.log" -e trace=fsync,fdatasync \
  "$petkit" studio --no-open . >"$work/studio.out" 2>&1 &
studio_pid=$!
for _ in $(seq 100); do grep -q key= "$work/studio.out" && break; sleep 0.1; done
address=$(grep -o 'http://[^ ]*' "$work/studio.out" | head -1)
base=${address%%/#*}
key=${address##*#key=}
send() {  # method, target, [body file]
  local before
  before=$(syncs)
  curl -s -o /dev/null -X "$1" -H "X-Studio-Key: $key" ${3:+--data-binary "@$3"} "$base$2"
  sleep 0.2
  echo $(($(syncs) - before))
}
echo "studio, one frame dropped:       $(send PUT /api/frame/0 ../one.png)"
echo "studio, undo of it:              $(send POST /api/undo)"
echo "studio, a sheet of twenty:       $(send POST '/api/sheet?confirm=1' ../sheet.png)"
for f in ../pictures-*.png; do name=${f#../pictures-}; cp "$f" "$name"; done
echo "studio, twenty pictures made:    $(send POST /api/make-frames)"
# strace ends when the studio does.
traced=$(pgrep -P "$studio_pid")
kill "$traced"; wait $studio_pid 2>/dev/null || true; studio_pid=
count() { strace -f -qq -c -e trace=fsync,fdatasync -o "$work/c.log" "$@" >/dev/null 2>&1 || true
  awk '$NF ~ /^(fsync|fdatasync)$/ { n += $4 } END { print n + 0 }' "$work/c.log"; }
echo "petkit split of the sheet:       $(count "$petkit" split ../sheet.png ../split)"
echo "petkit frame of one picture:     $(count "$petkit" frame ../one.png)"
