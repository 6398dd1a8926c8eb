#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer and the address and undefined-behaviour
# sanitizers, then fuzzes each for SECONDS (default 60), starting from its seed corpus in
# fuzz/corpus/NAME (findings and the grown corpus stay in build-fuzz/). Not part of the test suite.
# `bash fuzz/run.sh SECONDS NAME...` fuzzes only the named targets.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
out=build-fuzz
# The store target writes a save per input: a memory-backed folder keeps it fast.
[ -n "${TMPDIR:-}" ] || { [ -d /dev/shm ] && export TMPDIR=/dev/shm; }
mkdir -p "$out"
flags=(-std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -Isrc -I.
       -Ifuzz -I/usr/include/stb "-DHAULROAD_SOURCE_DATA_DIR=\"$PWD/data\"" "-DHAULROAD_VERSION=\"$(sed -n "s/^project(haulroad VERSION \([0-9.]*\).*/\1/p" CMakeLists.txt)\"")

declare -A sources=(
  [cargo_format]="src/location/CargoFormat.cpp src/core/GameTypes.cpp"
  [catalog_reader]="src/economy/CatalogReader.cpp src/economy/CatalogRules.cpp src/economy/VehicleGameData.cpp src/core/GameTypes.cpp src/platform/json/JsonFile.cpp"
  [world_layout]="content/world/WorldLayout.cpp src/platform/navigation/RoadGraph.cpp src/platform/runtime/Math.cpp src/platform/json/JsonFile.cpp"
  [bay_layout]="content/world/BayLayout.cpp content/world/WorldLayout.cpp src/platform/navigation/RoadGraph.cpp src/platform/runtime/Math.cpp src/platform/json/JsonFile.cpp"
  [input_script]="src/platform/script/InputScript.cpp src/platform/input/KeyNames.cpp"
  [tutorial_script]="src/tutorial/TutorialScript.cpp src/tutorial/TutorialStep.cpp src/platform/json/JsonFile.cpp"
  [store_values]="src/platform/store/SqliteKeyValueStore.cpp src/platform/store/SqliteSaveFile.cpp src/platform/store/MemoryKeyValueStore.cpp src/platform/log/EngineLog.cpp"
)
declare -A libs=([store_values]="-lsqlite3 -lspdlog -lfmt" [input_script]="-I/usr/include/SDL2 -lSDL2")
declare -A maxlen=([catalog_reader]=16384 [world_layout]=16384 [bay_layout]=16384 [tutorial_script]=65536)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(cargo_format catalog_reader world_layout bay_layout input_script store_values tutorial_script)

for name in "${targets[@]}"; do
  # shellcheck disable=SC2086
  clang++ "${flags[@]}" "fuzz/${name}_fuzz.cpp" ${sources[$name]} ${libs[$name]:-} -o "$out/${name}_fuzz"
  rm -rf "$out/findings/$name"
  mkdir -p "$out/corpus/$name" "$out/findings/$name"
  cp -n fuzz/corpus/"$name"/* "$out/corpus/$name/" 2>/dev/null || true
  echo "== $name: $seconds s"
  "$out/${name}_fuzz" -max_total_time="$seconds" -max_len="${maxlen[$name]:-4096}" \
    -artifact_prefix="$out/findings/$name/" -print_final_stats=1 "$out/corpus/$name" 2>&1 |
    tee "$out/$name.log" | grep -E "^(==|stat::number_of_executed_units|SUMMARY|INFO: Seed)|ERROR|Done" || true
  if ls "$out/findings/$name"/* >/dev/null 2>&1; then echo "!! $name: findings in $out/findings/$name"; exit 1; fi
done
