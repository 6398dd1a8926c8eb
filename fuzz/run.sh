#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer and the address and undefined-behaviour
# sanitizers, then fuzzes each for SECONDS (default 60). Not part of the test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
out=build-fuzz
mkdir -p "$out/corpus/cargo_format"
flags=(-std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -Isrc -I/usr/include/stb)
clang++ "${flags[@]}" fuzz/cargo_format_fuzz.cpp src/location/CargoFormat.cpp src/core/GameTypes.cpp \
  -o "$out/cargo_format_fuzz"
printf '%s' '{"name":"Logs","position":{"x":-0.78,"y":1.665,"z":-0.1},"rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0}};' \
  >"$out/corpus/cargo_format/seed"
"$out/cargo_format_fuzz" -max_total_time="$seconds" -max_len=4096 "$out/corpus/cargo_format"

mkdir -p "$out/corpus/catalog_reader"
clang++ "${flags[@]}" fuzz/catalog_reader_fuzz.cpp src/economy/CatalogReader.cpp src/economy/CatalogRules.cpp \
  src/economy/VehicleGameData.cpp src/core/GameTypes.cpp src/platform/json/JsonFile.cpp -o "$out/catalog_reader_fuzz"
cp data/catalog.json "$out/corpus/catalog_reader/seed"
"$out/catalog_reader_fuzz" -max_total_time="$seconds" -max_len=16384 "$out/corpus/catalog_reader"
