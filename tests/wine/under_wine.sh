#!/usr/bin/env bash
# What the Windows tests cannot arrange from inside wine, checked from the
# host: wine makes no symbolic links of its own but follows the host's, so
# the links are made here and petpack.exe runs among them; petpack.exe and
# petkit.exe run in a terminal, which wine makes their console; and a
# wildcard reaches petkit.exe unexpanded, as from a Command Prompt.
# Usage: under_wine.sh petpack.exe petkit.exe petpack_sample.exe
set -euo pipefail
petpack=$1
petkit=$2
sample=$3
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

# petpack.exe in a terminal, which is then its console and its alone, as a
# double-clicked petpack.exe's window is: a message comes as UTF-8, then the
# prompt, and the run ends only at a key pressed after the prompt.
# `script` gives the command a terminal; its output is the terminal's.
prompt="Press any key to close this window."
terminal_case() {
  local name=$1 folder=$2 command=$3 expect_status=$4 expect_message=$5 expect_prompt=$6
  local out=$work/terminal.out keys=$work/keys
  rm -f "$out" "$keys"
  mkfifo "$keys"
  (cd "$folder" && exec script -qec "$command" /dev/null <"$keys" >"$out" 2>&1) &
  local run=$!
  exec 3>"$keys"
  if [[ $expect_prompt == yes ]]; then
    local waited=0
    until grep -q "$prompt" "$out" || ((waited++ == 300)); do sleep 0.1; done
    grep -q "$prompt" "$out" || fail "$name: no prompt"
    # Still running: it waits for the key.
    sleep 1
    kill -0 "$run" 2>/dev/null || fail "$name: ended before a key was pressed"
    printf x >&3
  fi
  local status=0
  wait "$run" || status=$?
  exec 3>&-
  [[ $status == "$expect_status" ]] || fail "$name: exit status $status, expected $expect_status"
  if [[ -n $expect_message ]]; then
    grep -qF "$expect_message" "$out" || fail "$name: no \"$expect_message\" in $(od -c "$out")"
  else
    [[ $(tr -d '\r\n' <"$out" | sed 's/\x1b\[[?0-9;]*[a-zA-Z]//g') == "" ]] ||
      fail "$name: printed $(od -c "$out")"
  fi
  if [[ $expect_prompt == no ]] && grep -q "$prompt" "$out"; then
    fail "$name: asked for a key"
  fi
}

empty=$work/empty
mkdir "$empty"
terminal_case "no template, own console" "$empty" "wine '$petpack'" 1 "org.binがありません。" yes
cp -r "$inputs" "$work/missing"
rm "$work/missing/r04.bmp"
terminal_case "frame 7 missing, own console" "$work/missing" "wine '$petpack'" 1 \
  "画像ファイルの7番目がありません。" yes
# From a Command Prompt, whose console it shares: no wait.
terminal_case "no template, from cmd" "$empty" "wine cmd /c '$petpack'" 1 \
  "org.binがありません。" no
terminal_case "success, own console" "$inputs" "wine '$petpack'" 0 "" no
rm -f "$inputs/pet.ZRV"
# Redirected: the Shift_JIS bytes and CR LF as ever, and no wait.
redirected=$(cd "$empty" && wine "$petpack" </dev/null | od -An -tx1 | tr -d ' \n') || true
[[ $redirected == 6f72672e62696e82aa82a082e882dc82b982f181420d0a ]] ||
  fail "redirected: printed $redirected"

# petkit.exe shows a Shift_JIS author text ("ペット") as its characters.
japanese=$work/japanese
cp -r "$inputs" "$japanese"
{ printf 'AUTHOR\x83\x79\x83\x62\x83\x67\0'; head -c 79 /dev/zero; } >"$japanese/org.bin"
terminal_case "petkit, Japanese author text" "$japanese" "wine '$petkit' check" 0 \
  'author text "ペット" (6 bytes)' no

# petkit.exe double-clicked: a console of its own and no command. It serves
# the studio for the folder it stands in (a copy of it sits among the
# inputs), and the page's Close studio ends it. The request is made with
# bash's own /dev/tcp, so that no HTTP client is needed.
clicked=$work/clicked
cp -r "$inputs" "$clicked"
cp "$petkit" "$clicked/petkit.exe"
studio_out=$work/studio.out
(cd "$clicked" && exec script -qec "wine '$clicked/petkit.exe'" /dev/null </dev/null >"$studio_out" 2>&1) &
studio_run=$!
# The console wraps its lines at 80 columns: the address is read from the
# text with the wraps and the console's escape sequences taken out.
printed() { tr -d '\r\n' <"$studio_out" | sed 's/\x1b\[[?0-9;]*[a-zA-Z]//g'; }
for _ in $(seq 300); do printed | grep -q 'Open that address' && break; sleep 0.1; done
address=$(printed | grep -ao 'http://127.0.0.1:[0-9]*/#key=[0-9a-f]\{32\}' | head -1)
if [[ -z $address ]]; then
  fail "double-clicked petkit.exe served no studio: $(od -c "$studio_out" | head -5)"
  kill "$studio_run" 2>/dev/null || true
else
  port=${address#http://127.0.0.1:}
  port=${port%%/*}
  key=${address##*key=}
  exec 3<>"/dev/tcp/127.0.0.1/$port"
  printf 'GET /api/state HTTP/1.1\r\nHost: 127.0.0.1:%s\r\nX-Studio-Key: %s\r\nConnection: close\r\n\r\n' \
    "$port" "$key" >&3
  state=$(cat <&3)
  exec 3>&-
  grep -q '"author":"petpack sample"' <<<"$state" ||
    fail "the studio of a double-clicked petkit.exe is not its folder's: $state"
  exec 3<>"/dev/tcp/127.0.0.1/$port"
  printf 'POST /api/close HTTP/1.1\r\nHost: 127.0.0.1:%s\r\nX-Studio-Key: %s\r\nContent-Length: 0\r\n\r\n' \
    "$port" "$key" >&3
  cat <&3 >/dev/null
  exec 3>&-
  wait "$studio_run" || fail "double-clicked petkit.exe did not end when the studio closed"
fi

# The C runtime expands a wildcard that the shell left alone.
wildcard=$work/wildcard
mkdir "$wildcard"
for name in a b c; do cp "$inputs/f01.bmp" "$wildcard/$name.bmp"; done
made=$(cd "$wildcard" && wine "$petkit" frame '*.bmp' --force </dev/null | grep -c "a frame from") || true
[[ $made == 3 ]] || fail "petkit frame '*.bmp' made $made frames, not 3"

# Windows lifts its old limit of 260 characters on a path for programs that
# declare they can take longer ones. wine starts no program in a folder whose
# path passes that limit, so only the declaration is checked.
for program in "$petpack" "$petkit"; do
  grep -q "<ws2:longPathAware>true</ws2:longPathAware>" "$program" ||
    fail "$(basename "$program") declares no long paths"
done

if ((failures)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
