#!/usr/bin/env bash
# What the Windows tests cannot arrange from inside wine, checked from the
# host: wine makes no symbolic links of its own but follows the host's, so
# the links are made here and petpack.exe runs among them.
# Usage: petpack_under_wine.sh petpack.exe petpack_sample.exe
set -euo pipefail
petpack=$1
sample=$2
export WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# A folder of sample inputs, and the pet they make.
inputs=$work/inputs
mkdir "$inputs"
wine "$sample" "$inputs" </dev/null
(cd "$inputs" && wine "$petpack" </dev/null)
mv "$inputs/pet.ZRV" "$work/expected.ZRV"

# Each case: a name, then the links to make (name=target) and the file that
# is to receive the pet.
link_case() {
  local name=$1 receiver=$2
  shift 2
  local folder=$work/case
  rm -rf "$folder"
  cp -r "$inputs" "$folder"
  mkdir -p "$folder/pets"
  echo "earlier pet" >"$folder/$receiver"
  local link
  for link in "$@"; do
    ln -s "${link#*=}" "$folder/${link%%=*}"
  done
  local out
  out=$(cd "$folder" && wine "$petpack" </dev/null) || fail "$name: exit status $?"
  [[ -z $out ]] || fail "$name: printed $out"
  for link in "$@"; do
    [[ -L $folder/${link%%=*} ]] || fail "$name: ${link%%=*} is no longer a link"
  done
  cmp -s "$work/expected.ZRV" "$folder/$receiver" || fail "$name: $receiver does not hold the pet"
  local extra
  extra=$(find "$folder" -name '*.tmp')
  [[ -z $extra ]] || fail "$name: left $extra"
}

link_case "link to a file in a subfolder" pets/real.ZRV pet.ZRV=pets/real.ZRV
link_case "absolute link" pets/real.ZRV "pet.ZRV=$work/case/pets/real.ZRV"
link_case "link to a link" pets/real.ZRV pet.ZRV=chain.ZRV chain.ZRV=pets/real.ZRV
link_case "link relative to its own folder" pets/real.ZRV pet.ZRV=pets/hop.ZRV pets/hop.ZRV=real.ZRV

if ((failures)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
