#!/usr/bin/env bash
# What the built programs link: the game holds nothing of PostgreSQL (its own score server, when
# the build has one, stores in SQLite), and the standalone server holds both backends. Reads the
# dynamic section and the symbol table, so it needs an unstripped build.
# Usage: game-link-test.sh GAME SERVER WITH_LOCAL_SERVER(ON|OFF)
set -euo pipefail
game="$1" server="$2" with_local="$3"
fail() { echo "link test: $*" >&2; exit 1; }

source "$(dirname "$0")/needed.sh"
symbols() { nm -C "$1"; }  # defined and undefined alike

# The method first, on the program that must have both. (Read whole: grep -q closing the pipe
# early would fail the pipeline.)
server_needed=$(needed "$server")
server_symbols=$(symbols "$server")
grep -q '^libpq\.' <<<"$server_needed" || fail "$server does not link libpq; this check reads nothing"
grep -q 'scoreserver::PostgresScoreStore::' <<<"$server_symbols" || fail "$server has no PostgreSQL store"
grep -q 'scoreserver::SqliteScoreStore::' <<<"$server_symbols" || fail "$server has no SQLite store"

game_needed=$(needed "$game")
game_symbols=$(symbols "$game")
[ -n "$game_symbols" ] || fail "$game has no symbol table"
if grep -q '^libpq\.' <<<"$game_needed"; then fail "$game links libpq"; fi
if ldd "$game" | grep -q 'libpq\.'; then fail "$game loads libpq through a library it links: $(ldd "$game" | grep 'libpq\.')"; fi
if grep -qE ' [UTtWw] PQ[a-z]' <<<"$game_symbols"; then
  fail "$game refers to libpq functions: $(grep -E ' [UTtWw] PQ[a-z]' <<<"$game_symbols" | head -3)"
fi
if grep -q 'scoreserver::PostgresScoreStore' <<<"$game_symbols"; then fail "$game holds the PostgreSQL store"; fi

case $with_local in
  ON)
    grep -q 'scoreserver::SqliteScoreStore::' <<<"$game_symbols" || fail "$game has no SQLite store for its own server"
    ;;
  OFF)
    if grep -q 'scoreserver::' <<<"$game_symbols"; then
      fail "$game holds score server code in a build without it: $(grep 'scoreserver::' <<<"$game_symbols" | head -3)"
    fi
    ;;
  *) fail "WITH_LOCAL_SERVER must be ON or OFF, not '$with_local'" ;;
esac
echo "ok: $(basename "$game") links no PostgreSQL (own server: $with_local)"
