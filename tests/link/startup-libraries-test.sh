#!/usr/bin/env bash
# The shared libraries the game needs, each mapped and its symbols bound before main() runs (that
# binding was half of the instructions before the first frame): no more than MOST, and none of
# the libraries the build links from their static archives. A new one is let in knowingly, by
# raising MOST in tests/CMakeLists.txt.
# Usage: startup-libraries-test.sh GAME MOST [SHARED-NAME-OF-AN-ARCHIVED-LIBRARY ...]
set -euo pipefail
game="$1" most="$2"
shift 2
fail() { echo "link test: $*" >&2; exit 1; }
source "$(dirname "$0")/needed.sh"

game_needed=$(needed "$game")
[ -n "$game_needed" ] || fail "$game names no shared library; this check reads nothing"
count=$(wc -l <<<"$game_needed")
[ "$count" -le "$most" ] || fail "$game needs $count shared libraries, more than $most: $(tr '\n' ' ' <<<"$game_needed")"
for archived in "$@"; do
  if grep -q "^$archived" <<<"$game_needed"; then fail "$game needs $archived, which the build links from its archive"; fi
done
echo "ok: $(basename "$game") needs $count shared libraries (at most $most)"
