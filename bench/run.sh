#!/usr/bin/env bash
# Benchmarks petpack and petkit check; prints the figures recorded in
# bench/README.md.
#
# 1. The sample pet against cat of the same 21 input files into one file:
#    the same bytes read and written, with no work of petpack's own. They run
#    in alternating batches, and the ratio of their medians is printed, for
#    petpack replacing an earlier pet.ZRV and for petpack in a folder without
#    one.
# 2. petkit check of the sample folder against cat of the same files.
# 3. Templates whose header before the marker is 16, 32 and 64 MiB, against
#    cat of the same files: wall time should grow linearly with the header,
#    stay within twice cat's, and peak memory stay flat.
#
# Needs hyperfine, jq and GNU time (Debian packages hyperfine, jq, time).
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=${ROUNDS:-10}
runs_per_round=${RUNS:-40}

cmake --workflow --preset sample >/dev/null
petpack=$PWD/build/petpack
petkit=$PWD/build/petkit
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp build/sample/org.bin build/sample/*.bmp "$work"
cd "$work"
inputs=(org.bin ./*.bmp)

echo "== sample pet: petpack against cat of the same ${#inputs[@]} files"
cat_command="cat ${inputs[*]}"
batch() {  # name, round, hyperfine options and command
  local name=$1 round=$2
  shift 2
  hyperfine --style none -N --warmup 5 --runs "$runs_per_round" --output "$work/cat.out" \
    --export-json "$work/$name-$round.json" "$@" >/dev/null 2>&1
}
for ((round = 0; round < rounds; round++)); do
  if ((round % 2 == 0)); then order=(petpack fresh cat); else order=(cat fresh petpack); fi
  for name in "${order[@]}"; do
    case $name in
      petpack) batch petpack "$round" "$petpack" ;;
      fresh) batch fresh "$round" --prepare "rm -f pet.ZRV" "$petpack" ;;
      cat) batch cat "$round" "$cat_command" ;;
    esac
  done
done
median() {  # median wall time in microseconds over every run of every round
  jq -s '[.[].results[0].times[]] | sort | .[length / 2 | floor] * 1e6 | round' "$work"/"$1"-*.json
}
cat_us=$(median cat)
echo "cat median:                         ${cat_us} us"
for name in petpack fresh; do
  us=$(median $name)
  label=$([[ $name == petpack ]] && echo "replacing pet.ZRV" || echo "no earlier pet.ZRV")
  printf 'petpack median, %-19s %s us, ratio to cat %s\n' "$label:" "$us" \
    "$(jq -n "$us / $cat_us * 1000 | round / 1000")"
done

echo
echo "== petkit check of the sample folder against cat of the same ${#inputs[@]} files"
# check reads only the headers and sizes it needs.
hyperfine --style none -N --warmup 20 --runs $((runs_per_round * 5)) --output "$work/cat.out" \
  --export-json "$work/check.json" "$cat_command" "$petkit check" >/dev/null 2>&1
jq -r '.results | "cat median:          \(.[0].median * 1e6 | round) us",
  "petkit check median: \(.[1].median * 1e6 | round) us, ratio to cat \(.[1].median / .[0].median * 1000 | round / 1000)"' \
  "$work/check.json"

echo
echo "== header before the marker: petpack against cat of the same files into one file"
# Both write a new file, or both replace the file of the run before: petpack
# renames its new file over it, cat truncates it. On ext4 either way of
# replacing a file makes the new blocks go to disk at once.
printf '%-8s %-10s %12s %10s %7s %14s\n' header output "petpack ms" "cat ms" ratio "peak RSS KiB"
for mib in 16 32 64; do
  { head -c $((mib * 1024 * 1024)) /dev/zero | tr '\0' 'h'
    printf 'AUTHORbenchmark\0'
    head -c 79 /dev/zero; } >org.bin
  for output in new replaced; do
    prepare=$([[ $output == new ]] && echo "rm -f pet.ZRV cat.out" || echo "true")
    hyperfine --style none --warmup 2 --runs 10 --prepare "$prepare" \
      --export-json "$work/big.json" "$petpack" "$cat_command > cat.out" >/dev/null 2>&1
    ms=$(jq '.results[0].median * 1000 | round' "$work/big.json")
    cat_ms=$(jq '.results[1].median * 1000 | round' "$work/big.json")
    ratio=$(jq '.results[0].median / .results[1].median * 100 | round / 100' "$work/big.json")
    rss=$(/usr/bin/time -f %M "$petpack" 2>&1 >/dev/null)
    printf '%-8s %-10s %12s %10s %7s %14s\n' "${mib} MiB" "$output" "$ms" "$cat_ms" "$ratio" "$rss"
  done
done
