#!/usr/bin/env bash
# Benchmarks petpack, petkit and the studio; prints the figures recorded in
# bench/README.md.
#
# 1. petpack against the floor of what it must do (bench/floor.c: copy the
#    21 inputs through one 128 KiB buffer into a new file, sync it, rename it
#    over pet.ZRV and sync the folder, judging nothing), at the sample's
#    header and at headers of 16
#    and 64 MiB, both replacing the pet of the run before. They run in
#    alternating batches; the ratio of their medians is printed, with each
#    one's peak memory.
# 2. petkit check of the sample folder against cat of the same 21 files into
#    one file, likewise.
# 3. petkit sheet at scale 16, then petkit split of that sheet, the largest
#    it takes, of the same sheet as a GIF and of an animated GIF of twenty
#    frames of 1024 x 1024, and petkit frame of a 1024 x 1024 PNG: time and
#    peak memory.
# 4. Pictures refused by their header alone, a PNG that says it is 60000 x
#    60000 and a GIF of 5503 x 5504 that is no sheet, against the same
#    pictures of 1 x 1, likewise; and an Aseprite JSON nested 100,000 deep
#    and one of 2 MB of keys, refused before they are parsed, and one of
#    47,000 frames that are empty objects, parsed, against a JSON of a few
#    bytes that is parsed and refused.
# 5. petkit split of a pet of twenty 64 x 64 frames in four layers saved as
#    an .aseprite and as a .piskel, each against the same pet as a PNG
#    sheet, likewise.
# 6. What petkit writes against the best of the optimisers that shrink such
#    files without changing a pixel: sheets against optipng -o2, animated
#    GIFs against gifsicle -O2, APNGs against apngasm given the same frames
#    (taken apart by apngdis), sizes in bytes and their ratio.
# 7. The studio on the sample: the page and all it loads, a picture dropped
#    on a frame (sent, converted and written), and the server's memory when
#    idle; then, where Chromium and the browser tests' playwright-core are
#    there, bench/studio.mjs: a picture dropped on a tile to the tile showing
#    it, in the page itself.
# 6. The studio's heavy work (bench/studio_heavy.sh): the state while the
#    largest animation is drawn, the largest sheet asked about and
#    confirmed, and a see-through picture dropped on a frame.
# 9. The studio on a folder of 100,000 files (bench/studio_many.sh): the
#    marker and the state, and the processor time of being polled.
#
# Needs hyperfine, jq, GNU time, curl, python3, Pillow, optipng, gifsicle,
# apngasm and apngdis (Debian packages hyperfine, jq, time, curl, python3,
# python3-pil, optipng, gifsicle, apngasm, apngdis) and a C compiler.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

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
# microseconds and their ratio. Options before the name go to hyperfine.
compare() {  # [hyperfine options], name, first command, second command
  local options=()
  while [[ $1 == -* ]]; do options+=("$1"); shift; done
  local name=$1 first=$2 second=$3 round
  rm -f "$work"/"$name"-*.json
  for ((round = 0; round < rounds; round++)); do
    local order=(a b)
    ((round % 2)) && order=(b a)
    for side in "${order[@]}"; do
      local command=$first
      [[ $side == b ]] && command=$second
      hyperfine --style none -N "${options[@]}" --warmup 3 --runs "$runs_per_round" --output "$work/cat.out" \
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
median_and_peak() {  # name, runs, command...
  local name=$1 runs=$2
  shift 2
  hyperfine --style none -N --warmup 1 --runs "$runs" --export-json "$work/$name.json" "$*" \
    >/dev/null 2>&1
  echo "median $(jq '.results[0].median * 1000 | round' "$work/$name.json") ms," \
    "peak $(peak_kib "$@") KiB"
}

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
echo "$(median_and_peak sheet 10 "$petkit" sheet . big.png --scale 16 --force)," \
  "$(stat -c %s big.png) bytes"

echo
echo "== petkit split of that sheet, into a folder of its own"
median_and_peak split 10 "$petkit" split big.png split --force

# The same sheet as a GIF, and the twenty frames enlarged 16 times as an
# animated GIF, both written by Pillow.
/usr/bin/python3 - <<'PYTHON'
from PIL import Image
Image.open("big.png").save("big.gif")
names = [row + step for row in ("f0", "r0", "l0", "b0") for step in "1234"]
names += ["f1" + step for step in "1234"]
frames = [Image.open(name + ".bmp").convert("RGB").resize((1024, 1024), Image.NEAREST)
          for name in names]
frames[0].save("twenty.gif", save_all=True, append_images=frames[1:], duration=100, loop=0)
PYTHON
echo
echo "== petkit split of GIFs: that sheet, $(stat -c %s big.gif) bytes," \
  "and twenty frames of 1024 x 1024, $(stat -c %s twenty.gif) bytes"
echo "sheet: $(median_and_peak split-gif 10 "$petkit" split big.gif split --force)"
echo "twenty frames: $(median_and_peak split-frames 10 "$petkit" split twenty.gif split --force)"

# The pictures below are made here: a frame enlarged 16 times as a PNG, and
# pictures that a header alone refuses, huge and of 1 x 1, each with nothing
# after the header but the least that makes it whole.
python3 - <<'PYTHON'
import struct, zlib

def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

def png(width, height, colour_type, data):
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(data))
            + chunk(b"IEND", b""))

# f01.bmp: 8 bits a pixel, its 256 colours after the 54-byte header, the
# bottom row first.
bmp = open("f01.bmp", "rb").read()
colours = [bmp[54 + 4 * i:57 + 4 * i][::-1] for i in range(256)]
pixels = bmp[struct.unpack_from("<I", bmp, 10)[0]:]
rows = b""
for y in range(1024):
    source = pixels[(63 - y // 16) * 64:(64 - y // 16) * 64]
    rows += b"\0" + b"".join(colours[index] * 16 for index in source)
open("frame.png", "wb").write(png(1024, 1024, 2, rows))
open("huge.png", "wb").write(png(60000, 60000, 6, b""))
open("small.png", "wb").write(png(1, 1, 6, b""))

# Two colours, one image of the whole screen, an LZW code size of 2 and a
# raster of a clear code and the end.
def gif(width, height):
    screen = struct.pack("<HHBBB", width, height, 0x80, 0, 0)
    image = b"," + struct.pack("<HHHHB", 0, 0, width, height, 0)
    return b"GIF89a" + screen + b"\0\0\0\xff\xff\xff" + image + b"\x02\x01\x2c\0;"

open("huge.gif", "wb").write(gif(5503, 5504))
open("small.gif", "wb").write(gif(1, 1))

# JSON as someone could send it: nested 100,000 deep (200 KB), and a flat
# object of 2 MB of keys; and the least of each, which is parsed.
open("huge-deep.json", "w").write('{"frames":' + "[" * 100000 + "]" * 100000 + "}")
open("small-deep.json", "w").write('{"frames":[[]]}')
open("huge-wide.json", "w").write("{" + "".join('"%d":0,' % k for k in range(260000)) + '"a":0}')
open("small-wide.json", "w").write('{"0":0,"a":0}')
# Frames as a hash of 47,000 empty objects, 500 KB, within the bounds: the
# parse itself must stay linear.
open("huge-hash.json", "w").write('{"frames":{' + "".join('"%d":{},' % k for k in range(47000))
                                  + '"a":{}}}')
open("small-hash.json", "w").write('{"frames":{"0":{},"a":{}}}')
PYTHON

echo
echo "== petkit frame of a 1024 x 1024 PNG (a frame enlarged 16 times)"
echo "$(median_and_peak frame 30 "$petkit" frame frame.png --force), $(stat -c %s frame.png) bytes"

echo
echo "== pictures refused by their header: huge against 1 x 1"
printf '%-26s %9s %9s %7s %10s %10s\n' command "huge us" "1x1 us" ratio "huge KiB" "1x1 KiB"
for command in "frame huge.png" "split huge.gif refused" "split huge-deep.json refused" \
  "split huge-wide.json refused" "split huge-hash.json refused"; do
  small=${command/huge/small}
  read -r ours theirs ratio < <(compare -i "refuse-${command%% *}" "$petkit $command" \
    "$petkit $small")
  # shellcheck disable=SC2086 # the words of the command
  printf '%-26s %9s %9s %7s %10s %10s\n' "$command" "$ours" "$theirs" "$ratio" \
    "$(peak_kib "$petkit" $command)" "$(peak_kib "$petkit" $small)"
done

# A pet of twenty 64 x 64 frames drawn in four layers (a background, a body,
# a face and a highlight, each but the first with see-through holes; fewer
# than 256 colours a frame, so that none needs the quantizer), saved
# by Aseprite's and Piskel's formats as those programs save them (every cel
# and strip compressed), and the same pet flattened into a 4 x 5 PNG sheet.
python3 - <<'PYTHON'
import base64, json, struct, zlib

SIDE, FRAMES, LAYERS = 64, 20, 4

def pixel(frame, layer, x, y):
    if layer == 0:
        return (40 + frame * 5, 60 + (x + y) % 3 * 20, 90, 255)
    if (x // 4 + y // 4 + layer + frame) % (layer + 1) == 0:
        return (0, 0, 0, 0)
    return (200 - layer * 30, x // 8 * 30, (y // 16 * 40 + frame * 5) % 256, 255)

def rows(frame, layer):
    return [bytes(c for x in range(SIDE) for c in pixel(frame, layer, x, y)) for y in range(SIDE)]

def flattened(frame):
    out = []
    for y in range(SIDE):
        row = []
        for x in range(SIDE):
            shown = pixel(frame, 0, x, y)
            for layer in range(1, LAYERS):
                p = pixel(frame, layer, x, y)
                shown = p if p[3] else shown
            row.append(shown)
        out.append(row)
    return out

def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

def png(width, height, lines):
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    data = zlib.compress(b"".join(b"\0" + line for line in lines), 9)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", data) + chunk(b"IEND", b"")

def ase_chunk(kind, data):
    return struct.pack("<IH", 6 + len(data), kind) + data

def aseprite():
    frames = b""
    for frame in range(FRAMES):
        chunks = []
        if frame == 0:
            for layer in range(LAYERS):
                name = b"layer %d" % layer
                flags = 1 | 2 | (8 if layer == 0 else 0)
                chunks.append(ase_chunk(0x2004, struct.pack("<HHHHHHB3xH", flags, 0, 0, 0, 0, 0, 255, len(name)) + name))
        for layer in range(LAYERS):
            pixels = zlib.compress(b"".join(rows(frame, layer)), 6)
            chunks.append(ase_chunk(0x2005, struct.pack("<HhhBHh5xHH", layer, 0, 0, 255, 2, 0, SIDE, SIDE) + pixels))
        body = b"".join(chunks)
        frames += struct.pack("<IHHH2xI", 16 + len(body), 0xF1FA, len(chunks), 100, len(chunks)) + body
    header = struct.pack("<IHHHHHIH8xB3xHBBhhHH", 128 + len(frames), 0xA5E0, FRAMES, SIDE, SIDE, 32, 1, 100, 0, 256, 1, 1, 0, 0, 16, 16)
    return header + b"\0" * (128 - len(header)) + frames

def piskel():
    layers = []
    for layer in range(LAYERS):
        strip = [b"".join(rows(frame, layer)[y] for frame in range(FRAMES)) for y in range(SIDE)]
        url = "data:image/png;base64," + base64.b64encode(png(SIDE * FRAMES, SIDE, strip)).decode()
        layers.append(json.dumps({"name": "layer %d" % layer, "opacity": 1, "frameCount": FRAMES,
                                  "chunks": [{"layout": [[f] for f in range(FRAMES)], "base64PNG": url}]}))
    return json.dumps({"modelVersion": 2, "piskel": {"name": "pet", "description": "", "fps": 12,
                       "height": SIDE, "width": SIDE, "layers": layers, "hiddenFrames": []}})

sheet = [b"" for _ in range(5 * SIDE)]
for frame in range(FRAMES):
    for y, row in enumerate(flattened(frame)):
        sheet[frame // 4 * SIDE + y] += bytes(c for p in row for c in p)
open("pet-sheet.png", "wb").write(png(4 * SIDE, 5 * SIDE, sheet))
open("pet.aseprite", "wb").write(aseprite())
open("pet.piskel", "w").write(piskel())
PYTHON

echo
echo "== petkit split of a pet drawn in four layers, against the same pet as a PNG sheet"
printf '%-16s %9s %9s %7s %10s %10s\n' file "file us" "sheet us" ratio "file KiB" "sheet KiB"
for drawing in pet.aseprite pet.piskel; do
  read -r ours theirs ratio < <(compare "split-${drawing#pet.}" \
    "$petkit split $drawing from-drawing --force" "$petkit split pet-sheet.png from-sheet --force")
  printf '%-16s %9s %9s %7s %10s %10s\n' "$drawing" "$ours" "$theirs" "$ratio" \
    "$(peak_kib "$petkit" split "$drawing" from-drawing --force)" \
    "$(peak_kib "$petkit" split pet-sheet.png from-sheet --force)"
done
cmp -s <(cat from-drawing/*.bmp) <(cat from-sheet/*.bmp) || echo "the frames differ!"

echo
echo "== what petkit writes against the best peer: bytes, and petkit's over the peer's"
printf '%-34s %9s %9s %7s\n' output petkit peer ratio
mkdir outputs
compare_size() {  # name, ours, the peer's
  printf '%-34s %9s %9s %7s\n' "$1" "$(stat -c %s "$2")" "$(stat -c %s "$3")" \
    "$(jq -n "$(stat -c %s "$2") / $(stat -c %s "$3") * 1000 | round / 1000")"
}
for scale in 1 2 16; do
  "$petkit" sheet . outputs/sheet.png --scale "$scale" --force >/dev/null
  rm -f outputs/optipng.png
  optipng -quiet -o2 outputs/sheet.png -out outputs/optipng.png
  compare_size "sheet at scale $scale, optipng -o2" outputs/sheet.png outputs/optipng.png
done
for scale in 2 16; do
  for row in front all; do
    options=(--scale "$scale")
    [[ $row != all ]] && options+=(--row "$row")
    "$petkit" animate -o outputs/walk.gif "${options[@]}" --force >/dev/null
    gifsicle -O2 outputs/walk.gif -o outputs/gifsicle.gif
    compare_size "GIF, $row, scale $scale, gifsicle -O2" outputs/walk.gif outputs/gifsicle.gif
    "$petkit" animate -o outputs/walk.png "${options[@]}" --force >/dev/null
    (cd outputs && rm -f frame*.png && apngdis walk.png frame >/dev/null &&
      apngasm apngasm.png frame*.png 1 4 >/dev/null && apngasm zlib.png frame*.png 1 4 -z0 >/dev/null)
    compare_size "APNG, $row, scale $scale, apngasm" outputs/walk.png outputs/apngasm.png
    compare_size "APNG, $row, scale $scale, apngasm -z0" outputs/walk.png outputs/zlib.png
  done
done

echo
echo "== the studio on the sample"
source "$root/bench/start_studio.sh"
start_studio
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

# The page itself, in Chromium: a picture dropped on a tile to the tile
# showing it, and the requests one change costs.
if [[ -x /usr/bin/chromium && -d "$root/tests/browser/node_modules/playwright-core" ]]; then
  echo
  echo "== the studio's page in Chromium"
  node "$root/bench/studio.mjs" 30
  echo
  echo "== the studio following a drawing's saves"
  PETKIT="$petkit" PETPACK_DRAWING="$root/build/petpack_drawing" node "$root/bench/follow.mjs" 20
fi

echo
bash "$root/bench/studio_heavy.sh" "$petkit" "$root/build/sample"

echo
bash "$root/bench/studio_many.sh" "$petkit" "$root/build/sample"
