# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
# What a build took from Debian's packages into what it made, for the bill of materials
# (packaging/sbom/bom.mjs). Sourced, after scripts/lib.sh.
#   linked_parts CC LIBDIR DIR   (where the build ran, right after it) the packages whose files
#                                the build linked into the program, found by the files
#                                themselves: the decimal library's archive (in LIBDIR; - when
#                                the build took it from elsewhere, recorded by record_built), GCC's
#                                libgcc.a (with it, the templates of libstdc++ compiled in,
#                                under the same exception) and glibc's start file; recorded
#                                in DIR by record_part
#   record_part WHAT PACKAGE DIR one package in DIR/parts.tsv (what, package, its version, its
#                                source package, that one's version), with its copyright file
#                                as DIR/PACKAGE.copyright
#   record_built NAME SOURCE VERSION COPYRIGHT DIR
#                                one part built from a Debian source package (not taken from a
#                                binary package), with its copyright file
#   part_components DIR          the parts recorded in DIR as bom.mjs's components, one a line
#   bill FILE [COMPONENT...]     FILE's bill of materials, FILE.cdx.json: payclause itself, and
#                                the components given, dated by SOURCE_DATE_EPOCH or else by
#                                the commit

linked_parts() {
  local cc=$1 libdir=$2 dir=$3 what file pkg
  mkdir -p "$dir"
  while read -r what file; do
    [ -e "$file" ] || fail "$what: no $file"
    pkg=$(dpkg -S "$file" 2> /dev/null | head -n 1 | cut -d: -f1) || true
    [ -n "$pkg" ] || pkg=$(dpkg -S "$(readlink -f "$file")" | head -n 1 | cut -d: -f1)
    record_part "$what" "$pkg" "$dir"
  done < <([ "$libdir" = - ] || printf '%s %s\n' decimal "$libdir/libbidgcc000.a"
    printf '%s %s\n' gcc "$("$cc" -print-libgcc-file-name)" glibc "$("$cc" -print-file-name=Scrt1.o)")
}

record_built() {
  local name=$1 source=$2 version=$3 copyright=$4 dir=$5
  mkdir -p "$dir"
  printf 'built\t%s\t%s\t%s\t%s\n' "$name" "$version" "$source" "$version" >> "$dir/parts.tsv"
  cp "$copyright" "$dir/$source.copyright"
}

record_part() {
  local what=$1 pkg=$2 dir=$3
  mkdir -p "$dir"
  printf '%s\t%s\t%s\n' "$what" "$pkg" \
    "$(dpkg-query -W -f='${Version}\t${source:Package}\t${source:Version}\n' "$pkg" | head -n 1)" \
    >> "$dir/parts.tsv"
  cp "$(readlink -f "/usr/share/doc/${pkg%%:*}/copyright")" "$dir/${pkg%%:*}.copyright"
}

# Each part by the version of the package the file came from (a cross compiler's own runtime
# has a version of its own), with its source package's. GCC's and glibc's copyright files are
# not machine-readable: their licences are given here, as those files state them.
part_components() {
  local dir=$1 what pkg version source source_version
  [ -s "$dir/parts.tsv" ] || fail "nothing recorded in $dir/parts.tsv"
  while IFS=$'\t' read -r what pkg version source source_version; do
    case $what in
      decimal) echo "name=intelrdfpmath;version=$version;source=deb:$source;source-version=$source_version;licence-file=$dir/${pkg%%:*}.copyright" ;;
      gcc) echo "name=GCC's runtime (libgcc, and the parts of libstdc++ compiled in);version=$version;source=deb:$source;source-version=$source_version;licence=GPL-3.0-or-later WITH GCC-exception-3.1" ;;
      glibc) echo "name=glibc's start files;version=$version;source=deb:$source;source-version=$source_version;licence=LGPL-2.1-or-later" ;;
      built) echo "name=$pkg;version=$version;source=deb:$source;source-version=$source_version;licence-file=$dir/$source.copyright" ;;
      shipped) echo "name=${pkg%%:*};version=$version;source=deb:$source;source-version=$source_version;licence-file=$dir/${pkg%%:*}.copyright" ;;
      *) fail "an unknown part in $dir/parts.tsv: $what" ;;
    esac
  done < "$dir/parts.tsv"
}

bill() {
  local file=$1
  shift
  SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)} node packaging/sbom/bom.mjs "$file" \
    "name=payclause;version=$(project_version);source=generic;licence-file=LICENSE;kind=application" "$@"
}
