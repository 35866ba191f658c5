#!/usr/bin/env bash
# Installs the build into a scratch prefix, moves it, and runs the installed game and score
# server from an unrelated folder: the tree must carry everything it needs and name no path of
# the source or build tree. Usage: install-test.sh CMAKE BUILD_DIR SOURCE_DIR
set -euo pipefail
cmake="$1" build="$2" source="$3"
scratch="$(mktemp -d -t zv-install-XXXXXX)"
server=""
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "install test: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$scratch/prefix" --strip >/dev/null
mv "$scratch/prefix" "$scratch/moved"  # nothing may depend on where it was installed
tree="$scratch/moved"
for program in zorbavel zorbavel-score-server; do
  [ -x "$tree/bin/$program" ] || fail "no bin/$program"
  # Source file names may stay (a sanitizer's reports carry them); no path to data may.
  for tied in "$(cd "$source" && pwd -P)/assets" "$(cd "$build" && pwd -P)"; do
    ! grep -qF "$tied" "$tree/bin/$program" || fail "bin/$program names $tied"
  done
done

mkdir "$scratch/elsewhere"
cd "$scratch/elsewhere"
unset ZORBAVEL_ASSETS ZORBAVEL_FONTS

# The game with its own server: texts, track and fonts from the tree, the day's mission from
# the tree's catalogue.
"$tree/bin/zorbavel" --headless --frames 400 --data-dir own --report own.json >own.log 2>&1 ||
  fail "the installed game failed: $(cat own.log)"
grep -q '"dataMissionsUse": "m[0-9]' own.json || fail "no mission from the installed catalogue in own.json"
# The tree's baked interface atlas and sounds are read: neither is drawn or made again.
! grep -E "instead$" own.log || fail "the installed game did not read its baked assets: $(cat own.log)"

# The installed score server on its own, its catalogue found beside it, serving the game.
"$tree/bin/zorbavel-score-server" --port 0 --db scores.db >server.log 2>&1 &
server=$!
for _ in $(seq 50); do grep -q '^listening on' server.log && break; sleep 0.1; done
url="$(sed -n 's/^listening on //p' server.log)"
[ -n "$url" ] || fail "the installed server did not start: $(cat server.log)"
"$tree/bin/zorbavel" --headless --frames 400 --data-dir remote --server "$url" --report remote.json >remote.log 2>&1 ||
  fail "the installed game failed against the installed server: $(cat remote.log)"
grep -q '"dataChallengeUse": "c[0-9]' remote.json || fail "no challenge from the installed server in remote.json"
