#!/usr/bin/env bash
# The program itself under LeakSanitizer on Xvfb: virelo --screenshot against a virelo-sandbox,
# once searching 10,000 listings and once loading the pictures of 1,000 listings. A leak makes
# virelo's exit status non-zero, and with it this script's.
#   program_leak_run.sh BIN_DIR      (the sanitizer build's bin/)
set -euo pipefail
bin=${1:?usage: program_leak_run.sh BIN_DIR}
work=$(mktemp -d)
sandbox_pid=
cleanup() {
  if [[ -n $sandbox_pid ]]; then kill "$sandbox_pid" 2>/dev/null || true; wait "$sandbox_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# Starts a sandbox with $1 listings on a free port and sets VIRELO_EBAY_BASE_URL to it.
start_sandbox() {
  cleanup_sandbox
  "$bin/virelo-sandbox" --port 0 --listings "$1" --categories 200 >"$work/sandbox.log" 2>&1 &
  sandbox_pid=$!
  for _ in $(seq 1 600); do
    url=$(grep -o 'http://127\.0\.0\.1:[0-9]*' "$work/sandbox.log" | head -n1 || true)
    if [[ -n $url ]]; then
      export VIRELO_EBAY_BASE_URL=$url
      return 0
    fi
    kill -0 "$sandbox_pid" 2>/dev/null || { cat "$work/sandbox.log" >&2; return 1; }
    sleep 0.1
  done
  echo "program_leak_run: the sandbox did not start" >&2
  return 1
}
cleanup_sandbox() {
  if [[ -n $sandbox_pid ]]; then kill "$sandbox_pid" 2>/dev/null || true; wait "$sandbox_pid" 2>/dev/null || true; fi
  sandbox_pid=
}

# A settings folder of its own; the picture toggle as given. The descriptions are searched too:
# every listing's description opens with one of the words of $everything.
settings() {
  export XDG_CONFIG_HOME=$work/config-$1
  mkdir -p "$XDG_CONFIG_HOME/Virelo"
  printf '[FrmMain]\nActDownloadPictures=%s\nChkIncludeDescription=1\n' "$2" >"$XDG_CONFIG_HOME/Virelo/Virelo.ini"
}

export QT_QPA_PLATFORM=xcb
everything="(bieten, verkauft, angeboten, bidding, sale, offered)"
start_sandbox 10000
settings search 0
echo "program_leak_run: 10,000 listings"
xvfb-run -a "$bin/virelo" --screenshot "$work/search.png" --search "$everything"

start_sandbox 1000
settings pictures 1
echo "program_leak_run: 1,000 listings with their pictures"
xvfb-run -a "$bin/virelo" --screenshot "$work/pictures.png" --search "$everything"
echo "program_leak_run: no leak"
