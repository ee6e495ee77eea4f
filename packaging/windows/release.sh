# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
# The Windows program's release files from a built tree: the portable zip and the NSIS
# installer, each with the licences of everything linked into payclause.exe and a bill of
# materials. Sourced by packaging/windows/build.sh, whose toolkit (the toolkit's prefix) and
# version it reads; scripts/lib.sh and packaging/sbom/parts.sh are sourced before it.
#   windows_release BUILD OUT   the zip and the installer in OUT, with their bills
# The licenses and notices of everything linked into the .exe, beside payclause's own.
licenses() {
  local dest=$1 n=$toolkit/notices
  cp "$n/LICENSE.LGPL3" "$dest/Qt-LGPL-3.0.txt"
  cp "$n/LICENSE.GPL3" "$dest/Qt-GPL-3.0.txt"
  cp "$n/intelrdfpmath-copyright" "$dest/Intel-decimal-library.txt"
  # The libraries Qt links here, each with its Debian copyright file.
  local name source version file spdx
  while IFS=$'\t' read -r name source version file spdx; do
    cp "$n/$file" "$dest/$name-copyright.txt"
  done < "$toolkit/libraries.tsv"
  {
    echo "Qt $(sed 's/.* //' "$toolkit/qt-source-version.txt") is linked into payclause.exe statically, under the"
    echo "GNU Lesser General Public License version 3 (Qt-LGPL-3.0.txt, with the GPL it"
    echo "builds on in Qt-GPL-3.0.txt)."
    echo
    echo "Its source is Debian's source package $(cat "$toolkit/qt-source-version.txt" | tr ' ' '='),"
    echo "from Debian's archive (apt-get source qtbase-opensource-src=$(sed 's/.* //' "$toolkit/qt-source-version.txt"))."
    echo "It was configured for this build with:"
    echo
    echo "  configure $(cat "$toolkit/qt-configure-line.txt")"
    echo
    echo "It links these libraries statically, each built from its Debian source package"
    echo "(apt-get source NAME=VERSION), with its licence beside this file:"
    echo
    awk -F'\t' '{ printf "  %s: %s %s (%s-copyright.txt)\n", $1, $2, $3, $1 }' "$toolkit/libraries.tsv"
    echo
    echo "To relink payclause.exe against another build of Qt, build payclause's own source"
    echo "(MIT License) with that Qt: its packaging/windows/build.sh does every step of this build."
  } > "$dest/Qt-source-and-relinking.txt"
  # The third-party code in Qt, as Qt's own attribution files describe it, with their
  # license texts; those of platforms and modules this build leaves out are not listed.
  python3 - "$n" "$dest/Qt-third-party-notices.txt" "${2:-/dev/null}" << 'PY'
import json, os, re, sys
root, out, parts = sys.argv[1], sys.argv[2], sys.argv[3]
# Qt's copies of the libraries this build takes from Debian instead (libraries.tsv), and the
# Markdown reader it leaves out, are not in it either.
skip = re.compile(r"xcb|wayland|sqlite|odbc|angle|libinput|evdev|eglfs|linuxfb|vnc|directfb|"
                  r"android|cocoa|ios|qnx|wasm|haiku|mtdev|gbm|kms|network|sql|dbus|opengl|"
                  r"forkfd|/tests?/|glx|egl|xkb|cocoa|macos|freetype|libjpeg|"
                  r"3rdparty/(zlib|libpng|pcre2|harfbuzz-ng|double-conversion|md4c)/", re.I)
skip_name = re.compile(r"Gradle|macOS|Vulkan|Linux Performance|X Server|Public Suffix|Valgrind")
entries = []
for d, _, files in os.walk(root):
    for f in files:
        if f != "qt_attribution.json" or skip.search(os.path.relpath(d, root) + "/"):
            continue
        data = json.loads(open(os.path.join(d, f), encoding="utf-8").read(), strict=False)
        for e in data if isinstance(data, list) else [data]:
            if e.get("QtUsage", "").startswith("Used in Qt for") and "Windows" not in e["QtUsage"]:
                continue
            if not skip_name.search(e.get("Name", "")):
                entries.append((e.get("Name", ""), d, e))
with open(out, "w", encoding="utf-8") as w:
    w.write("Third-party code compiled into Qt in this build, with its notices.\n")
    for name, d, e in sorted(entries, key=lambda x: x[0].lower()):
        w.write("\n" + "=" * 72 + "\n%s %s\n" % (name, e.get("Version", "")))
        w.write("License: %s\n" % e.get("License", ""))
        if e.get("Copyright"):
            w.write("Copyright:\n%s\n" % e["Copyright"])
        for lf in str(e.get("LicenseFile", "")).split(","):
            path = os.path.join(d, lf.strip())
            if lf.strip() and os.path.isfile(path):
                w.write("\n" + open(path, encoding="utf-8", errors="replace").read())
# The same parts for the bill of materials: name, version and SPDX licence, one a line.
with open(parts, "w", encoding="utf-8") as w:
    for name, d, e in sorted(entries, key=lambda x: x[0].lower()):
        w.write("%s\t%s\t%s\n" % (name.replace(";", ","), e.get("Version", "") or "-",
                                  e.get("LicenseId", "") or "NOASSERTION"))
PY
  # Each library Qt links with its licence, QtCore's own older HarfBuzz among Qt's notices,
  # and no notice of a copy this build does not compile in.
  for name in zlib libpng PCRE2 HarfBuzz double-conversion; do
    [ -s "$dest/$name-copyright.txt" ] || fail "no licence for $name"
  done
  grep -q '^HarfBuzz ' "$dest/Qt-third-party-notices.txt" || fail "no notice for QtCore's HarfBuzz"
  local titles
  titles=$(grep -A1 -x '=\{72\}' "$dest/Qt-third-party-notices.txt")
  for name in LibJPEG 'Freetype 2 ' 'Data Compression Library' LibPNG PCRE2 HarfBuzz-NG MD4C \
    'Efficient Binary-Decimal'; do
    ! grep -qi -- "^$name" <<< "$titles" || fail "a notice for $name, which is not built in"
  done
}

# windows_release BUILD OUT: from a built tree, the stripped program, the portable zip and the
# installer in OUT, each with its bill of materials (windows_bills, below), every file dated to the commit (SOURCE_DATE_EPOCH, or the commit's date),
# with fixed modes, the zip's entries in one order without extra fields: the same commit gives
# the same bytes.
windows_release() {
  local build=$1 out=$2 stage_dir=$1/payclause-$version-win64 epoch
  epoch=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
  # strip writes the PE header's time anew: SOURCE_DATE_EPOCH's, where it is set.
  SOURCE_DATE_EPOCH=$epoch x86_64-w64-mingw32-strip -o "$build/payclause-stripped.exe" "$build/src/window/payclause.exe"
  rm -rf "$stage_dir" "$build"/*.zip
  mkdir -p "$stage_dir/licenses" "$out"
  cp "$build/payclause-stripped.exe" "$stage_dir/payclause.exe"
  cp packaging/windows/说明.txt "$stage_dir/"
  cp LICENSE "$stage_dir/licenses/LICENSE.txt"
  licenses "$stage_dir/licenses" "$build/qt-parts.tsv"
  chmod -R u=rwX,go=rX "$stage_dir"
  find "$stage_dir" -exec touch -h -d "@$epoch" {} +
  (cd "$build" && find "payclause-$version-win64" -print | LC_ALL=C sort |
    TZ=UTC zip -q -X -D -@ "payclause-$version-win64.zip")
  cp "$build/payclause-$version-win64.zip" "$out/"
  cp "$build/src/window/payclause.ico" "$stage_dir/"
  touch -d "@$epoch" "$stage_dir/payclause.ico"
  for f in "$stage_dir"/licenses/*; do
    printf 'Delete "$INSTDIR\\licenses\\%s"\n' "${f##*/}"
  done > "$build/license-deletes.nsh"
  SOURCE_DATE_EPOCH=$epoch TZ=UTC LC_ALL=C.UTF-8 makensis -V2 -DVERSION="$version" -DSTAGE="$stage_dir" \
    -DLICENSE_DELETES="$build/license-deletes.nsh" \
    -DOUTFILE="$out/payclause-$version-win64-setup.exe" packaging/windows/installer.nsi
  rm "$stage_dir/payclause.ico"
  windows_bills "$build" "$out"
}

# windows_bills BUILD OUT: beside the zip and the installer in OUT, each one's bill of materials
# (packaging/sbom/bom.mjs): payclause, Qt and the parts of it this build compiles in, the
# decimal library, and the compiler's and mingw-w64's runtimes linked into the program, each
# with the version and licence the build knows it by.
windows_bills() {
  local build=$1 out=$2 qt bid gcc mingw parts=() name version licence f
  qt=$(awk '{ print $2 }' "$toolkit/qt-source-version.txt")
  bid=$(awk '{ print $2 }' "$toolkit/bid-source-version.txt")
  gcc=$(dpkg-query -W -f='${source:Version}' g++-mingw-w64-x86-64-posix)
  mingw=$(dpkg-query -W -f='${source:Version}' mingw-w64-x86-64-dev)
  [ -n "$qt" ] && [ -n "$bid" ] && [ -n "$gcc" ] && [ -n "$mingw" ] || fail "a version for the bills is missing"
  while IFS=$'\t' read -r name version licence; do
    parts+=("name=$name;version=$version;source=deb:qtbase-opensource-src;source-version=$qt;licence=$licence;within=qtbase")
  done < "$build/qt-parts.tsv"
  local source file spdx libraries=()
  while IFS=$'\t' read -r name source version file spdx; do
    libraries+=("name=$name;version=$version;source=deb:$source;licence=$spdx")
  done < "$toolkit/libraries.tsv"
  for f in "$out/payclause-$(project_version)-win64.zip" "$out/payclause-$(project_version)-win64-setup.exe"; do
    bill "$f" \
      "name=qtbase;version=$qt;source=deb:qtbase-opensource-src;licence-file=$toolkit/notices/LICENSE.LGPL3;kind=framework" \
      "${parts[@]}" "${libraries[@]}" \
      "name=intelrdfpmath;version=$bid;source=deb:intelrdfpmath;licence-file=$toolkit/notices/intelrdfpmath-copyright" \
      "name=libstdc++ and libgcc (mingw-w64);version=$gcc;source=deb:gcc-mingw-w64;licence=GPL-3.0-or-later WITH GCC-exception-3.1" \
      "name=mingw-w64 runtime and winpthreads;version=$mingw;source=deb:mingw-w64;licence-file=/usr/share/doc/mingw-w64-x86-64-dev/copyright"
  done
}
