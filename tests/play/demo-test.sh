#!/usr/bin/env bash
# make play without a display: the demo shows what it promises, a person-like bot that ends a
# run, has its score posted and starts the next one.
set -euo pipefail
out="$(env -u DISPLAY -u WAYLAND_DISPLAY bash "$1/scripts/play" "$2" 2>&1)"
runs="$(sed -nE 's/.*bot: ([0-9]+) runs.*/\1/p' <<<"$out")"
accepted="$(sed -nE 's/.*score posts \(([0-9]+) accepted\).*/\1/p' <<<"$out")"
if [ "${runs:-0}" -lt 2 ] || [ "${accepted:-0}" -lt 1 ]; then
  echo "FAIL: the demo played ${runs:-no} bot runs and had ${accepted:-no} scores accepted (expected at least 2 and 1)"
  echo "$out"
  exit 1
fi
