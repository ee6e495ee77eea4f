# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
# What every script of payclause's shares. Sourced, not run; the script sets `prefix` (the
# word its messages start with) before sourcing.
#   as_root COMMAND...         runs COMMAND as root: directly when root, through sudo otherwise
#   need_root WHY              ends the script unless it runs as root
#   apt_update                 apt-get update, once per script
#   installed PACKAGE          true when the package is installed
#   install_missing PACKAGE... installs those of the packages that are not installed
#   builders                   sbuild, autopkgtest and mmdebstrap, ready for their unshare modes
#   bill_tools                 the bills of materials' maker (packaging/sbom) and its Node.js,
#                              and faketime and diffoscope for the second builds that check them
#   later_elsewhere            (an array) the command prefix of a second build: a day later, in
#                              another time zone and locale (the caller sets another umask and
#                              folder)
#   same_bytes FIRST SECOND    a file of the second build must be the first's, byte for byte:
#                              says so with its SHA-256, or fails with diffoscope's report
#   stage TEXT / fail TEXT     a stage's heading with the time so far / a failure, exit 1
#   logged LOG WHAT COMMAND... runs COMMAND with its output in LOG; if it fails, shows the
#                              log's last 60 lines and fails with WHAT
#   archive_uri                the Debian archive's address, as this machine's apt reaches it
#   security_uri               the address of Debian's security archive, likewise
#   releases_with CHECK        the codenames of the releases that a brand-new-root check runs on
#   release_building ARCH      the codename of the release whose Debian package for ARCH is built
#   built_processors           the processors the Debian packages are built for
#   store_processors           the processors of the package for the 信创 desks (packaging/uos-store)
#   release_state CODENAME     released or testing
#   stable_release             the codename of Debian's current stable release (the newest
#                              released one of the table)
#   supported_releases         the codenames of the releases Debian still supports: stable and
#                              oldstable (the two newest released ones)
#   project_version            the version, as project() in CMakeLists.txt gives it
#   icon_sizes                 the sizes the icon is drawn in (data/icons/sizes), in pixels
#   preset_value PRESET VAR    a configure preset's cache variable, for a CMake that reads no presets
#   preset_dir PRESET          a preset's build folder (build for the tests, build-NAME otherwise)
#   run_tests PRESET LABEL     a preset's tests, then each skip with its reason, and the counts
#   test_skips LOG LABEL       what a CTest log ran and skipped, ending "summary: N passed, …"
#   suite_built LABEL BUILD CONFIGURE...
#                              a processor's whole test suite: configured by CONFIGURE into
#                              BUILD, built, its program checked to be a 64-bit ELF one, run
#                              (a foreign one under qemu-user, the cross toolchain's emulator),
#                              and its skips listed under LABEL
# Within this file only: lib_table, lib_lookup, lib_processors (the table's reading),
# lib_repo_uri (an archive's address).
# The table of releases is packaging/releases.
export DEBIAN_FRONTEND=noninteractive
: "${prefix:=payclause}"
lib_releases=$(dirname "${BASH_SOURCE[0]}")/../packaging/releases
lib_icon_sizes=$(dirname "${BASH_SOURCE[0]}")/../data/icons/sizes
lib_updated=

as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  else
    sudo "$@"
  fi
}

need_root() {
  [ "$(id -u)" -eq 0 ] || fail "needs root: $1"
}

stage() { printf '\n%s: %s (%s s so far)\n' "$prefix" "$1" "$SECONDS"; }
fail() {
  echo "$prefix: FAIL: $*" >&2
  exit 1
}

logged() {
  local log=$1 what=$2
  shift 2
  "$@" > "$log" 2>&1 || { tail -n 60 "$log"; fail "$what"; }
}

apt_update() {
  [ -n "$lib_updated" ] || as_root apt-get update -q
  lib_updated=yes
}

installed() { dpkg-query -W -f='${Status}' "$1" 2> /dev/null | grep -q 'install ok installed'; }

install_missing() {
  local p missing=()
  for p in "$@"; do
    installed "$p" || missing+=("$p")
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  echo "$prefix: installing ${missing[*]}"
  apt_update
  as_root apt-get install -y -q --no-install-recommends "${missing[@]}"
}

bill_tools() {
  local tools=(faketime diffoscope-minimal)
  # Node.js as this release names it, unless one is there already.
  command -v node > /dev/null || tools+=(nodejs)
  command -v npm > /dev/null || tools+=(npm)
  install_missing "${tools[@]}"
  local sbom
  sbom=$(dirname "${BASH_SOURCE[0]}")/../packaging/sbom
  [ -d "$sbom/node_modules/@cyclonedx/cyclonedx-library" ] ||
    (cd "$sbom" && npm ci --no-audit --no-fund > /dev/null)
}

# A day later for the clock; files keep the times they have (faketime would show them a day
# later as well, which no later build sees).
later_elsewhere=(env TZ=Asia/Shanghai LC_ALL=C.UTF-8 NO_FAKE_STAT=1 faketime -f +1d)

same_bytes() {
  if ! cmp -s "$1" "$2"; then
    diffoscope --text - "$1" "$2" | head -n 200 || true
    fail "a second build of the same commit gave other bytes: $(basename "$1")"
  fi
  echo "$prefix: built again, the same bytes: $(basename "$1") $(sha256sum < "$1" | cut -c1-64)"
}

builders() {
  install_missing sbuild autopkgtest mmdebstrap uidmap debian-archive-keyring
  # The unshare modes map a chroot's users onto subordinate ids of the user who runs them;
  # Debian gives them to every user it adds, but not to root.
  local map
  for map in /etc/subuid /etc/subgid; do
    if ! grep -q "^$(id -un):" "$map" 2> /dev/null; then
      echo "$prefix: giving $(id -un) the subordinate ids 100000-165535 (/etc/subuid, /etc/subgid)"
      as_root usermod --add-subuids 100000-165535 --add-subgids 100000-165535 "$(id -un)"
      return
    fi
  done
}

# lib_repo_uri SUITE-PATTERN WHAT: the address of the archive whose main Packages apt reads
# for a suite matching the awk pattern.
lib_repo_uri() {
  local uri
  uri=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT) $(CREATED_BY)' |
    awk -v suite="$1" '$2 ~ suite && $3 == "main" && $4 == "Packages" { print $1; exit }')
  [ -n "$uri" ] || fail "apt knows no $2 (run apt-get update?)"
  echo "${uri%/}"
}
archive_uri() { lib_repo_uri '^[^-/]+$' "Debian archive"; }
security_uri() { lib_repo_uri '-security$' "Debian security archive"; }

# The table without its comments and blank lines. A line that is not a release as the
# table's header describes it ends the script that reads it: left out, its release would
# silently go unchecked by every loop over the releases.
lib_table() {
  local table
  table=$(awk '
    /^#/ || NF == 0 { next }
    {
      why = ""
      if (NF != 5) why = NF " fields, not 5"
      else if ($1 !~ /^[a-z]+$/) why = "the codename is not a word"
      else if ($2 !~ /^[0-9]+$/) why = "the number is not a number"
      else if ($3 != "released" && $3 != "testing") why = "the state is neither released nor testing"
      else if ($4 != "-" && $4 !~ /^(amd64|arm64|riscv64|loong64)(,(amd64|arm64|riscv64|loong64))*$/) why = "unknown processors"
      else if ($5 !~ /^(readme-commands|deb-installed|store-built|store-installed)(,(readme-commands|deb-installed|store-built|store-installed))*$/) why = "unknown checks"
      if (why != "") { printf "%s:%d: %s: %s\n", FILENAME, FNR, why, $0 > "/dev/stderr"; failed = 1 }
      else print
    }
    END { exit failed }' "$lib_releases") || fail "the release table $lib_releases is malformed"
  [ -n "$table" ] || fail "the release table $lib_releases names no release"
  echo "$table"
}
# Each of these fails, with a message, when no release answers: a check or processor with no
# release would otherwise run nowhere and pass. Take their output in an assignment
# (suites=$(releases_with readme-commands)), where a failure ends the script, not in a for list.
lib_lookup() {
  local what=$1 found
  shift
  found=$(lib_table | awk "$@") || exit 1
  [ -n "$found" ] || fail "no release in $lib_releases $what"
  echo "$found"
}
releases_with() { lib_lookup "has the check $1" -v c="$1" '("," $5 ",") ~ ("," c ",") { print $1 }'; }
# The store-built release's processors are those of the store package, not of a Debian one.
release_building() {
  lib_lookup "builds $1" -v a="$1" '("," $5 ",") !~ /,store-built,/ && ("," $4 ",") ~ ("," a ",") { print $1 }'
}
release_state() { lib_lookup "is called $1" -v r="$1" '$1 == r { print $3 }'; }
stable_release() {
  lib_lookup "is released" '$3 == "released" && $2 + 0 > n { n = $2 + 0; c = $1 } END { if (c) print c }'
}
supported_releases() {
  lib_lookup "is released" '$3 == "released" { print $2, $1 }' | sort -n | tail -n 2 | awk '{ print $2 }'
}
# lib_processors WHAT STORE: the processors of the Debian packages (STORE 0) or of the store
# package (STORE 1, the store-built release's), in the table's order.
lib_processors() {
  lib_lookup "$1" -v store="$2" \
    '(("," $5 ",") ~ /,store-built,/) == store && $4 != "-" { gsub(",", " ", $4); print $4 }'
}
built_processors() { lib_processors "builds a processor" 0; }
store_processors() { lib_processors "builds the store package for a processor" 1; }

project_version() {
  local v
  v=$(sed -n 's/^project(payclause VERSION \([0-9.]*\).*/\1/p' "$(dirname "${BASH_SOURCE[0]}")/../CMakeLists.txt")
  [ -n "$v" ] || fail "CMakeLists.txt names no version in project()"
  echo "$v"
}

# One line of sizes; CMakeLists.txt reads the same file and checks data/icons against it. Used
# as sizes=$(icon_sizes), so that a broken list ends the caller.
icon_sizes() {
  local sizes
  sizes=$(cat "$lib_icon_sizes") || fail "no list of icon sizes: $lib_icon_sizes"
  [[ $sizes =~ ^[1-9][0-9]*( [1-9][0-9]*)*$ ]] ||
    fail "$lib_icon_sizes is not one line of sizes in pixels: '$sizes'"
  echo "$sizes"
}

# preset_value PRESET VARIABLE: a cache variable of a configure preset in CMakePresets.json, as
# it inherits it, for a CMake too old to read presets (Debian 11's).
preset_value() {
  python3 - "$(dirname "${BASH_SOURCE[0]}")/../CMakePresets.json" "$1" "$2" << 'EOF' ||
import json, sys
presets = {p["name"]: p for p in json.load(open(sys.argv[1]))["configurePresets"]}
def value(name):
    p = presets[name]
    if sys.argv[3] in p.get("cacheVariables", {}):
        return p["cacheVariables"][sys.argv[3]]
    for parent in ([p["inherits"]] if isinstance(p.get("inherits"), str) else p.get("inherits", [])):
        v = value(parent)
        if v is not None:
            return v
    return None
v = value(sys.argv[2])
if v is None:
    sys.exit(1)
print(v)
EOF
    fail "CMakePresets.json's preset $1 has no $2"
}

# The build folder of a preset (CMakePresets.json): build for the tests, build-NAME otherwise.
preset_dir() {
  case "$1" in
    tests) echo build ;;
    *) echo "build-$1" ;;
  esac
}

# run_tests PRESET LABEL [CTEST-OPTION...]: the preset's tests, then every skip with its
# reason and how many of the tests ran. A failure is returned after that list.
run_tests() {
  local preset=$1 label=$2 status=0
  shift 2
  ctest --preset "$preset" "$@" || status=$?
  test_skips "$(preset_dir "$preset")/Testing/Temporary/LastTest.log" "$label"
  return "$status"
}

# test_skips LASTTEST.LOG LABEL: "LABEL: N of M tests ran", then each skip, in the test that
# skipped it, with its reason: those of tests that did not run at all and those of single
# cases inside tests that ran; last the counts, as "summary: N passed, N failed, N skipped".
test_skips() {
  [ -s "$1" ] || fail "no test log $1: no test ran"
  grep -q ' Testing: ' "$1" || fail "the test log $1 names no test: no test ran"
  awk -v label="$2" '
    / Testing: / { name = $NF; total++ }
    /^SKIP   : / { sub(/^SKIP   : /, ""); skips = skips sprintf("\n  skipped in %s: %s", name, $0) }
    /^Skip regular expression found/ { notrun++; left = left (left ? ", " : "") name }
    /^Test Passed/ { passed++ }
    /^Test Failed/ { failed++ }
    END {
      printf "%s: %d of %d tests ran%s%s\n", label, total - notrun, total,
        (left ? ", not run: " left : ""), skips
      printf "summary: %d passed, %d failed, %d skipped\n", passed, failed, notrun
    }' "$1"
}
lib_table > /dev/null # a malformed table ends every script that sources this, at once

suite_built() {
  local label=$1 build=$2 kind status=0
  shift 2
  logged "$build.log" "$label: the test suite's build" \
    bash -c '"${@:2}" && cmake --build "$1" -j "$(nproc)"' _ "$build" "$@"
  kind=$(file -b "$build/src/window/payclause")
  [[ $kind == "ELF 64-bit"* ]] || fail "$label: no 64-bit program built: $kind"
  (cd "$build" && ctest --output-on-failure --no-tests=error) || status=$?
  test_skips "$build/Testing/Temporary/LastTest.log" "$label"
  return "$status"
}
