#!/usr/bin/env bash
# Runs scripts/check-layers on small trees written here and compares what it reports with
# what it must report, line for line. Usage: check-layers-test.sh <source root> <case>
set -euo pipefail

source_root=$(cd "$1" && pwd)
case_name=$2
check="$source_root/scripts/check-layers"

fixture=$(mktemp -d)
trap 'rm -rf "$fixture"' EXIT

# put <file> <line>...: writes a source file with these lines.
put() {
  local file=$fixture/$1
  shift
  mkdir -p "$(dirname "$file")"
  printf '%s\n' "$@" > "$file"
}

fail() {
  echo "FAIL: $*"
  exit 1
}

# A tree the check must accept: own folder, declared folders, own detail/, tests/engine on
# a detail/ header, game/ on engine/ and allowed libraries, a game folder on an earlier one, and
# an upward game include the table names as an exception.
allowed_tree() {
  put engine/layers.txt '# folder: engine folders it may include' 'core:' 'audio: core' 'physics: core' 'empty:'
  mkdir -p "$fixture/engine/empty"
  put engine/core/Math.h '#pragma once' '#include <glm/glm.hpp>'
  put engine/physics/World.cpp '#include "engine/physics/World.h"' '#include "engine/core/Math.h"' \
    '#include "engine/physics/detail/Bullet.h"' '#include <btBulletDynamicsCommon.h>'
  put engine/physics/detail/Bullet.h '#pragma once' '#include <BulletCollision/btBoxShape.h>'
  put engine/audio/Source.cpp '#include "engine/core/Math.h"' '#include <AL/al.h>'
  put tests/engine/PhysicsTest.cpp '#include "engine/physics/detail/Bullet.h"' '#include <SDL.h>'
  put game/runner/Hero.cpp '#include "engine/physics/World.h"' '#include <nlohmann/json.hpp>' \
    '#include <glm/gtc/quaternion.hpp>' '// #include <SDL.h> in a comment is not an include' \
    '#include "game/core/Modules.h"'
  put game/layers.txt '# lowest first' 'core' 'runner' 'ui' '' \
    'except game/runner/Panel.cpp ui: the runner shows its panel itself'
  put game/runner/Panel.cpp '#include "game/ui/Banner.h"' '#include "game/ui/Gradient.h"'
  put game/ui/Banner.h '#pragma once' '#include "game/runner/Hero.h"' '#include "game/core/Modules.h"'
  put app/main.cpp '#include "game/runner/Hero.h"' '#include <SDL.h>'
}

# expect_report <line>...: the check fails and reports exactly these lines, in any order.
expect_report() {
  run
  [ "$status" -eq 1 ] || fail "exit $status, expected 1:"$'\n'"$out"
  got=$(grep -v '^check-layers: ' <<<"$out" | LC_ALL=C sort)
  want=$(printf '%s\n' "$@" | LC_ALL=C sort)
  if [ "$got" != "$want" ]; then
    echo "--- expected"; echo "$want"; echo "--- reported"; echo "$got"
    fail "the reported violations differ"
  fi
}

# run: runs the check on the fixture; sets $out and $status.
run() {
  set +e
  out=$("$check" "$fixture" 2>&1)
  status=$?
  set -e
}

case $case_name in
  passes-allowed-tree)
    allowed_tree
    run
    [ "$status" -eq 0 ] || fail "exit $status on a tree without violations:"$'\n'"$out"
    ;;

  reports-each-violation)
    allowed_tree
    put engine/core/Uses.h '#pragma once' '#include "game/core/Modules.h"'
    put engine/audio/Mixer.cpp '#include "engine/core/Math.h"' '' '  #  include "app/GameRun.h"'
    put engine/audio/Bodies.cpp '#include "engine/physics/World.h"'
    put engine/physics/Sound.cpp '#include "engine/audio/detail/Device.h"'
    put engine/audio/detail/Device.h '#pragma once'
    put game/core/Platform.cpp \
      '#include <SDL.h>' '#include <SDL2/SDL_video.h>' '#include <AL/alc.h>' '#include <sqlite3.h>' \
      '#include <btBulletDynamicsCommon.h>' '#include <LinearMath/btTransform.h>' '#include <GLES3/gl3.h>' \
      '#include <EGL/egl.h>' '#include <GL/gl.h>' '#include <png.h>' '#include <curl/curl.h>' \
      '#include <pugixml.hpp>' '#include <ft2build.h>' '#include <hb.h>' '#include <hb-ft.h>' \
      '#include <fribidi.h>' '#include <box2d/box2d.h>' '#include <stb_image.h>'
    put game/runner/Inside.cpp '#include "engine/core/Math.h"' '#include "engine/physics/detail/Bullet.h"'
    put app/Peek.cpp '#include "../engine/physics/detail/Bullet.h"'
    put bench/bench_peek.cpp '#include "engine/physics/detail/Bullet.h"'
    put tests/game/PeekTest.cpp '#include "engine/physics/detail/Bullet.h"'
    mkdir -p "$fixture/engine/text"
    expected=$(cat <<'EOF'
app/Peek.cpp:1: engine/physics/detail/ is internal to engine/physics/ (engine/physics/detail/Bullet.h)
bench/bench_peek.cpp:1: engine/physics/detail/ is internal to engine/physics/ (engine/physics/detail/Bullet.h)
engine/audio/Bodies.cpp:1: engine/audio/ may not include engine/physics/: not declared in engine/layers.txt (engine/physics/World.h)
engine/audio/Mixer.cpp:3: engine/ must not include game/ or app/ (app/GameRun.h)
engine/core/Uses.h:2: engine/ must not include game/ or app/ (game/core/Modules.h)
engine/layers.txt: engine/text/ is not declared
engine/physics/Sound.cpp:1: engine/audio/detail/ is internal to engine/audio/ (engine/audio/detail/Device.h)
engine/physics/Sound.cpp:1: engine/physics/ may not include engine/audio/: not declared in engine/layers.txt (engine/audio/detail/Device.h)
game/core/Platform.cpp:10: game/ must not include a platform library header: libpng (png.h); go through engine/
game/core/Platform.cpp:11: game/ must not include a platform library header: curl (curl/curl.h); go through engine/
game/core/Platform.cpp:12: game/ must not include a platform library header: pugixml (pugixml.hpp); go through engine/
game/core/Platform.cpp:13: game/ must not include a platform library header: FreeType (ft2build.h); go through engine/
game/core/Platform.cpp:14: game/ must not include a platform library header: HarfBuzz (hb.h); go through engine/
game/core/Platform.cpp:15: game/ must not include a platform library header: HarfBuzz (hb-ft.h); go through engine/
game/core/Platform.cpp:16: game/ must not include a platform library header: FriBidi (fribidi.h); go through engine/
game/core/Platform.cpp:17: game/ must not include a platform library header: Box2D (box2d/box2d.h); go through engine/
game/core/Platform.cpp:18: game/ must not include a platform library header: stb (stb_image.h); go through engine/
game/core/Platform.cpp:1: game/ must not include a platform library header: SDL (SDL.h); go through engine/
game/core/Platform.cpp:2: game/ must not include a platform library header: SDL (SDL2/SDL_video.h); go through engine/
game/core/Platform.cpp:3: game/ must not include a platform library header: OpenAL (AL/alc.h); go through engine/
game/core/Platform.cpp:4: game/ must not include a platform library header: SQLite (sqlite3.h); go through engine/
game/core/Platform.cpp:5: game/ must not include a platform library header: Bullet (btBulletDynamicsCommon.h); go through engine/
game/core/Platform.cpp:6: game/ must not include a platform library header: Bullet (LinearMath/btTransform.h); go through engine/
game/core/Platform.cpp:7: game/ must not include a platform library header: GL (GLES3/gl3.h); go through engine/
game/core/Platform.cpp:8: game/ must not include a platform library header: GL (EGL/egl.h); go through engine/
game/core/Platform.cpp:9: game/ must not include a platform library header: GL (GL/gl.h); go through engine/
game/runner/Inside.cpp:2: engine/physics/detail/ is internal to engine/physics/ (engine/physics/detail/Bullet.h)
tests/game/PeekTest.cpp:1: engine/physics/detail/ is internal to engine/physics/ (engine/physics/detail/Bullet.h)
EOF
)
    run
    [ "$status" -eq 1 ] || fail "exit $status, expected 1:"$'\n'"$out"
    got=$(grep -v '^check-layers: ' <<<"$out" | LC_ALL=C sort)
    want=$(LC_ALL=C sort <<<"$expected")
    if [ "$got" != "$want" ]; then
      echo "--- expected"; echo "$want"; echo "--- reported"; echo "$got"
      fail "the reported violations differ"
    fi
    grep -qx 'check-layers: 28 violation(s)' <<<"$out" || fail "wrong count line:"$'\n'"$out"
    ;;

  needs-table)
    put game/Main.cpp '#include "engine/core/Math.h"'
    run
    [ "$status" -eq 2 ] || fail "exit $status without engine/layers.txt, expected 2:"$'\n'"$out"
    grep -q 'no engine/layers.txt' <<<"$out" || fail "unclear message: $out"
    put engine/layers.txt 'core:'
    mkdir -p "$fixture/engine/core"
    run
    [ "$status" -eq 2 ] || fail "exit $status without game/layers.txt, expected 2:"$'\n'"$out"
    grep -q 'no game/layers.txt' <<<"$out" || fail "unclear message: $out"
    ;;

  game-folder-cycle)
    # Two folders that include each other: whichever comes later may, the earlier may not.
    allowed_tree
    put game/core/Loop.cpp '#include "game/core/Modules.h"' '#include "game/runner/Hero.h"'
    put game/core/More.h '#pragma once' '#include "game/ui/Banner.h"'
    expect_report \
      'game/core/Loop.cpp:2: game/core/ may not include game/runner/: it comes later in game/layers.txt (game/runner/Hero.h)' \
      'game/core/More.h:2: game/core/ may not include game/ui/: it comes later in game/layers.txt (game/ui/Banner.h)'
    ;;

  exceptions-only-shrink)
    # The known exception stops happening, a second file does what it did, a new folder is left
    # out of the table, and an exception comes without its reason: each is reported.
    allowed_tree
    printf '%s\n' 'except game/runner/Other.cpp ui:' >> "$fixture/game/layers.txt"
    put game/runner/Panel.cpp '#include "game/core/Modules.h"'
    put game/runner/Other.cpp '#include "game/ui/Banner.h"'
    put game/bot/Bot.cpp '#include "game/runner/Hero.h"'
    expect_report \
      'game/layers.txt: the exception game/runner/Panel.cpp -> game/ui/ no longer happens; remove it' \
      'game/runner/Other.cpp:1: game/runner/ may not include game/ui/: it comes later in game/layers.txt (game/ui/Banner.h)' \
      'game/layers.txt: game/bot/ is not listed' \
      'game/layers.txt:7: neither a folder nor "except FILE FOLDER: why"'
    ;;

  engine-table-cycle)
    # Declarations alone may not go round: every folder on the loop is named.
    allowed_tree
    put engine/layers.txt 'core:' 'audio: core physics' 'physics: core empty' 'empty: audio'
    expect_report \
      'engine/layers.txt: engine/audio/ reaches itself through the declared folders (a cycle)' \
      'engine/layers.txt: engine/physics/ reaches itself through the declared folders (a cycle)' \
      'engine/layers.txt: engine/empty/ reaches itself through the declared folders (a cycle)'
    ;;

  *)
    fail "unknown case $case_name"
    ;;
esac
echo "ok: $case_name"
