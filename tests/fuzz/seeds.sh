#!/usr/bin/env bash
# seeds.sh BUILD OUT: the seed corpus of every fuzz target, from a build's real files, as
# OUT/<target>/<files>. The persistent files ("player.bin", "usr.bin", "prefs.json") come from
# a short run of the build's kestrelmark on a fresh folder (and the save tool for "usr.bin").
set -euo pipefail
BUILD=$(cd "$1" && pwd)
OUT=$2
SRC=$(cd "$(dirname "$0")/../.." && pwd)
INSTALL=$BUILD/installdata
mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
for t in table_file table_body player_record player_file usr_file usr_record unzip entry_name \
         input_script prefs document layers bundle billing_json purchases_file autoplay_file \
         http_reply geo_reply resend_line settings_file htn_file htn_record field_record \
         config_archive; do
  mkdir -p "$OUT/$t"
done

# The start-up on a fresh persistent folder writes every save file. (Sanitizer builds: the
# game's exit is not what is being checked here.)
ASAN_OPTIONS=detect_leaks=0 "$BUILD/app/kestrelmark" --persist "$WORK/persist" --install "$INSTALL" \
  --frames 240 >/dev/null 2>&1 || true
P=$WORK/persist
# A first start writes no "usr.bin"; the save tool makes one as a passed level would.
ASAN_OPTIONS=detect_leaks=0 "$BUILD/bin/savetool" usr "$P" --set level=12 >/dev/null

unzip -p "$INSTALL/ReadWritePath.zip" ReadWritePath/Config/TableData.bin >"$OUT/table_file/TableData.bin"
# The body follows the header: "TT", the version, the 32-character build id and digest (82 bytes).
tail -c +83 "$OUT/table_file/TableData.bin" >"$OUT/table_body/TableData.body"

cp "$P/player.bin" "$OUT/player_record/player.bin"
cp "$P/player.bin" "$OUT/player_file/player.bin"
: >"$OUT/player_file/empty"
cat "$P/salt.bin" "$P/usr.bin" >"$OUT/usr_file/salt+usr.bin"
# An encrypted file of the store that holds no numbers, and the numbers record as plain JSON.
cat "$P/salt.bin" "$P/usr.bin" >"$OUT/htn_file/salt+usr.bin"
printf '{"httpNo":[{"no":12,"act":3},{"no":9998,"act":1},{"no":1,"act":-1}]}' >"$OUT/htn_record/numbers"
ASAN_OPTIONS=detect_leaks=0 "$BUILD/bin/savetool" usr "$P" 2>/dev/null >"$OUT/usr_record/usr.json"
cp "$P/prefs.json" "$OUT/prefs/prefs.json"
# Two field messages (ID 18 with a shape and a position text, then ID 5) and one with an unknown field.
printf '\x0a\x0b\x08\x12\x30\x07\x4a\x050|1|2\x0a\x02\x08\x05' >"$OUT/field_record/two"
printf '\x0a\x05\x08\x05\x78\x01' >"$OUT/field_record/unknown"

cp "$INSTALL/ReadWritePath.zip" "$OUT/unzip/"
# The archive reader: a first byte of 1 reads the rest as a plain zip, 0 as an encrypted archive.
{ printf '\001'; cat "$INSTALL/ReadWritePath.zip"; } >"$OUT/config_archive/zip"
printf '\000' >"$OUT/config_archive/empty"
i=0
while IFS= read -r name; do
  i=$((i + 1))
  printf '%s' "$name" >"$OUT/entry_name/$i"
done < <(unzip -Z1 "$INSTALL/ReadWritePath.zip")
printf 'ReadWritePath/Config/TableData.bin\0ReadWritePath' >"$OUT/entry_name/excluded"

cp "$SRC"/tests/engine/input/fixtures/*.input "$OUT/input_script/"
cp "$INSTALL/layers.json" "$OUT/layers/"
printf '# a plan\n1: 101:ring10 102:ring10 miss miss miss\n2: miss\n' >"$OUT/autoplay_file/plan"
# Billing records as the local SDK sends them, and its purchase file.
PURCHASE='{"orderId":"GPA.0001-0002-0003-00004","packageName":"com.tarvo.kq2","productId":"com.tarvo.kq2.weapon1","purchaseTime":1735689600123,"purchaseState":0,"purchaseToken":"abcdefghijklmnopqrstuvwxyzabcdef","quantity":1,"acknowledged":false}'
printf '{"items":[%s]}' "$PURCHASE" >"$OUT/billing_json/purchases"
printf '%s' "$PURCHASE" >"$OUT/billing_json/purchase"
printf '{"items":[{"productId":"com.tarvo.kq2.weapon2","priceAmountMicros":990000,"formattedPrice":"$0.99"}]}' \
  >"$OUT/billing_json/products"
printf '{"items":[%s]}' "$PURCHASE" >"$OUT/purchases_file/purchases.json"
# Web replies, queue lines and the settings file as the game-service client meets them.
printf '{"ecode":0,"data":{"id":7,"name":"seven","values":[1.5]}}' >"$OUT/http_reply/ok"
printf '{"ecode":3,"data":"bad"}' >"$OUT/http_reply/error"
printf '{"status":"success","country":"Norway","countryCode":"NO","city":"Oslo","isp":"x"}' >"$OUT/geo_reply/primary"
printf '{"ip":"127.0.0.1","city":"Oslo","country":"NO","timezone":"Europe/Oslo"}' >"$OUT/geo_reply/secondary"
printf '1700000000&1&a b&c' >"$OUT/resend_line/line"
printf '{"net":{"gmsHost":"https://127.0.0.1:8443","geo1":"","caFile":"ca.pem"},"net.geo2":"x"}' \
  >"$OUT/settings_file/settings.json"
find "$INSTALL/resources" -name '*.json' | while IFS= read -r f; do
  rel=${f#"$INSTALL/resources/"}
  cp "$f" "$OUT/document/${rel//\//_}"
done
# A bundle of the start-up screens, and one of the whole built-in store. The screens' second
# layouts (UnPack/Dungeon/, UnPack/DungeonPorTrait/) share names with the first and stay out.
SCREENS="$WORK/screens"
mkdir -p "$SCREENS"
cp -r "$INSTALL/resources/UnPack/." "$SCREENS"
rm -rf "$SCREENS/Dungeon" "$SCREENS/DungeonPorTrait"
ASAN_OPTIONS=detect_leaks=0 "$BUILD/bin/bundlepack" "$SCREENS" "$OUT/bundle/unpack.ab" >/dev/null
ASAN_OPTIONS=detect_leaks=0 "$BUILD/bin/bundlepack" "$INSTALL/resources" "$OUT/bundle/resources.ab" >/dev/null || true
for t in "$OUT"/*/; do
  [ -n "$(ls -A "$t")" ] || { echo "seeds: no seed for $(basename "$t")" >&2; exit 1; }
done
