#!/usr/bin/env bash
# The studio serving a pet's folder that holds 100,000 other files: what the
# page's polling costs. /api/marker and /api/state (median of 50, each by a
# new curl), and the studio's processor time while it is polled as the page
# polls it, every 400 ms for ten seconds.
#
#   bash bench/studio_many.sh PETKIT SAMPLE_FOLDER
set -euo pipefail
petkit=$1
sample=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
studio_pid=
trap '[[ -n $studio_pid ]] && kill $studio_pid 2>/dev/null; rm -rf "$work"' EXIT
readonly files=100000
readonly polls=25

mkdir "$work/pet"
cp "$sample"/org.bin "$sample"/*.bmp "$work/pet/"
python3 -c "
import sys
for i in range($files):
    open(sys.argv[1] + '/other-%06d.txt' % i, 'w').close()" "$work/pet"
cd "$work/pet"
source "$here/start_studio.sh"
start_studio

median_ms() { sort -n | awk '{ a[NR] = $1 } END { printf "%.1f", a[int((NR + 1) / 2)] * 1000 }'; }
echo "== the studio on a folder of $files files"
for route in /api/marker "/api/state?lang=en"; do
  ms=$(for _ in $(seq 50); do
    curl -s -o /dev/null -w '%{time_total}\n' -H "X-Studio-Key: $key" "$base$route"
  done | median_ms)
  echo "$route: $ms ms (median of 50, curl)"
done
ticks() { awk '{ print $14 + $15 }' "/proc/$studio_pid/stat"; }
before=$(ticks)
start=$(date +%s%N)
for _ in $(seq $polls); do
  curl -s -o /dev/null -H "X-Studio-Key: $key" "$base/api/marker"
  sleep 0.4
done
used_ms=$((($(ticks) - before) * 1000 / $(getconf CLK_TCK)))
took_ms=$((($(date +%s%N) - start) / 1000000))
echo "polled $polls times in $took_ms ms: $used_ms ms of the studio's processor time"
