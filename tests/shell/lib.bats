#!/usr/bin/env bats
# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
# The release table and the test summary of scripts/lib.sh, which every release script's
# loops and verdicts rest on: a table or log they cannot read must fail them, not let them
# check less and pass.

setup() {
  top=$(cd "$BATS_TEST_DIRNAME/../.." && pwd)
  source "$top/scripts/lib.sh"
  table=$BATS_TEST_TMPDIR/releases
  cat > "$table" << 'EOF2'
# codename number state processors checks
bookworm  12  released  amd64,arm64  readme-commands,deb-installed
trixie    13  released  riscv64      readme-commands

forky     14  testing   loong64      deb-installed
bullseye  11  released  amd64,arm64  store-built
EOF2
  lib_releases=$table
}

@test "a whole table: the releases of a check and the processors, in the table's order" {
  run releases_with readme-commands
  [ "$status" -eq 0 ]
  [ "$output" = $'bookworm\ntrixie' ]
  run built_processors
  [ "$output" = $'amd64 arm64\nriscv64\nloong64' ]
  run release_building riscv64
  [ "$output" = trixie ]
  run release_state forky
  [ "$output" = testing ]
}

@test "the store-built release's processors are the store package's, not a Debian package's" {
  run store_processors
  [ "$status" -eq 0 ]
  [ "$output" = 'amd64 arm64' ]
  run release_building arm64
  [ "$output" = bookworm ]
  sed -i '/^bullseye/s/amd64,arm64/-/' "$table"
  run store_processors
  [ "$status" -ne 0 ]
  [[ $output == *"builds the store package for a processor"* ]]
}

@test "a malformed line fails every reader, naming the line" {
  local line
  for line in 'sid 15 testing amd64' 'sid 15 testing amd64 deb-installed extra' \
    'sid fifteen testing amd64 deb-installed' 'sid 15 frozen amd64 deb-installed' \
    'sid 15 testing sparc64 deb-installed' 'sid 15 testing amd64 deb-install'; do
    echo "$line" >> "$table"
    run releases_with deb-installed
    [ "$status" -ne 0 ]
    [[ $output == *"releases:7: "*"$line"* ]]
    [[ $output == *"is malformed"* ]]
    run built_processors
    [ "$status" -ne 0 ]
    sed -i '$d' "$table"
  done
}

@test "a check, processor or release that no line has fails instead of giving nothing" {
  run releases_with store-installed
  [ "$status" -ne 0 ]
  [[ $output == *"has the check store-installed"* ]]
  run release_building loong64,riscv64
  [ "$status" -ne 0 ]
  run release_state buster
  [ "$status" -ne 0 ]
}

@test "a table of comments only fails" {
  grep '^#' "$table" > "$table.new" && mv "$table.new" "$table"
  run releases_with readme-commands
  [ "$status" -ne 0 ]
  [[ $output == *"names no release"* ]]
}

@test "a script that takes the releases in an assignment stops there" {
  echo 'sid 15' >> "$table"
  run bash -c "set -euo pipefail; source '$top/scripts/lib.sh'; lib_releases='$table'
    suites=\$(releases_with readme-commands); echo reached"
  [ "$status" -ne 0 ]
  [[ $output != *reached* ]]
}

@test "test_skips: the counts and each skip with its reason" {
  cat > "$BATS_TEST_TMPDIR/LastTest.log" << 'EOF2'
1/3 Testing: test_decimal
Test Passed.
2/3 Testing: test_process
SKIP   : test_process left out: no X server
Skip regular expression found in output.
3/3 Testing: test_schedule
SKIP   : TestSchedule::closed() needs a pipe
Test Passed.
EOF2
  run test_skips "$BATS_TEST_TMPDIR/LastTest.log" here
  [ "$status" -eq 0 ]
  [ "${lines[0]}" = "here: 2 of 3 tests ran, not run: test_process" ]
  [[ $output == *"skipped in test_schedule: TestSchedule::closed() needs a pipe"* ]]
  [ "${lines[-1]}" = "summary: 2 passed, 0 failed, 1 skipped" ]
}

@test "test_skips: a missing log, or one that names no test, fails" {
  run test_skips "$BATS_TEST_TMPDIR/none.log" here
  [ "$status" -ne 0 ]
  [[ $output == *"no test ran"* ]]
  echo "Start testing: Dec 17 18:00 UTC" > "$BATS_TEST_TMPDIR/empty.log"
  run test_skips "$BATS_TEST_TMPDIR/empty.log" here
  [ "$status" -ne 0 ]
  [[ $output == *"names no test"* ]]
}

@test "fresh-debian.sh: an unknown part fails before anything is made" {
  run bash "$top/packaging/debian/fresh-debian.sh" readme instal
  [ "$status" -ne 0 ]
  [[ $output == *"unknown part instal"* ]]
  [[ $output != *passed* ]]
}

@test "preset_value: a preset's cache variable as it inherits it; a missing one fails" {
  run preset_value tests CMAKE_CXX_FLAGS_RELWITHDEBINFO
  [ "$status" -eq 0 ]
  [ "$output" = "$(python3 -c 'import json,sys; print(next(p for p in json.load(open(sys.argv[1]))["configurePresets"] if p["name"] == "base")["cacheVariables"]["CMAKE_CXX_FLAGS_RELWITHDEBINFO"])' "$top/CMakePresets.json")" ]
  run preset_value tests PAYCLAUSE_NO_SUCH_VARIABLE
  [ "$status" -ne 0 ]
  [[ $output == *"has no PAYCLAUSE_NO_SUCH_VARIABLE"* ]]
}

@test "icon_sizes: the project's list; a list that is not one line of sizes fails" {
  run icon_sizes
  [ "$status" -eq 0 ]
  [[ $output =~ ^[0-9]+( [0-9]+)+$ ]]
  lib_icon_sizes=$BATS_TEST_TMPDIR/sizes
  local list
  for list in '' '16 24 x' '16  24' $'16\n24' '0 16' '16,24'; do
    printf '%s\n' "$list" > "$lib_icon_sizes"
    run icon_sizes
    [ "$status" -ne 0 ]
    [[ $output == *"is not one line of sizes"* ]]
  done
  rm "$lib_icon_sizes"
  run icon_sizes
  [ "$status" -ne 0 ]
  [[ $output == *"no list of icon sizes"* ]]
}
