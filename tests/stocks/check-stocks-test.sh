#!/usr/bin/env bash
# scripts/check-stocks on small trees: each way of changing a stock outside the ledger is
# reported, and the ledger itself and reads of stocks are not.
set -euo pipefail
source_root=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/game/economy" "$tree/game/runner"

cat > "$tree/game/economy/Ledger.cpp" <<'CPP'
void Grant() { Modules::totalKey += 1; ++Modules::bankedKey; }
CPP
cat > "$tree/game/runner/Reads.cpp" <<'CPP'
bool Enough() { return Modules::totalKey >= 2 && Modules::totalScoreNow == Modules::totalScore; }
CPP
bash "$source_root/scripts/check-stocks" "$tree" >/dev/null || { echo "a clean tree failed"; exit 1; }

cat > "$tree/game/runner/Writes.cpp" <<'CPP'
void A() { Modules::SaveCoin(); }
void B() { Modules::totalSkis = 3; }
void C() { ++Modules::totalKey; }
void D() { totalScoreBooster -= 1; }
void E() { StockBank::Bank({}, true); }
CPP
if out=$(bash "$source_root/scripts/check-stocks" "$tree"); then
  echo "changes outside the ledger passed"; exit 1
fi
for line in 1 2 3 4 5; do
  grep -q "^game/runner/Writes.cpp:$line:" <<<"$out" || { echo "line $line not reported:"; echo "$out"; exit 1; }
done
echo "check-stocks fixtures: ok"
