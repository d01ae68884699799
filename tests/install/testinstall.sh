#!/usr/bin/env bash
# The installed tree and the Debian package of a build: every file a desktop needs, in its
# place and accepted by the freedesktop validators; the package declares the libraries the
# binaries link.
set -uo pipefail
build="$(cd "$1" && pwd)"
work="$(mktemp -d -t quorvo-install.XXXXXX)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install"; }
p="$work/prefix"
for f in bin/quorvo lib/quorvo/quorvo-webview \
  share/applications/org.quorvo.Quorvo.desktop share/metainfo/org.quorvo.Quorvo.metainfo.xml \
  share/icons/hicolor/scalable/apps/org.quorvo.Quorvo.svg share/man/man1/quorvo.1.gz \
  share/doc/quorvo/README.md share/doc/quorvo/formats.md share/doc/quorvo/copyright \
  share/doc/quorvo/changelog.gz; do
  [ -s "$p/$f" ] || fail "not installed: $f"
done
for s in 16 24 32 48 64 128 256; do
  icon="$p/share/icons/hicolor/${s}x${s}/apps/org.quorvo.Quorvo.png"
  file "$icon" 2>/dev/null | grep -q "PNG image data, $s x $s" || fail "no $s px icon"
done
for x in bin/quorvo lib/quorvo/quorvo-webview; do
  [ -x "$p/$x" ] || fail "$x is not executable"
done
# An installed program finds its page helper where it is installed, never in a folder of
# the machine it was built on, which on another machine may be anyone's to create.
# Its texts are UTF-16 as well as 8-bit.
{ strings -a "$p/bin/quorvo"; strings -a -el "$p/bin/quorvo"; } | grep -qF "$build/helpers" &&
  fail "the program looks for its helper in $build/helpers"
desktop-file-validate "$p/share/applications/org.quorvo.Quorvo.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$p/share/metainfo/org.quorvo.Quorvo.metainfo.xml" ||
  fail "metainfo"
grep -q "version=\"[0-9]" "$p/share/metainfo/org.quorvo.Quorvo.metainfo.xml" ||
  fail "metainfo without the release version"
# The manual page renders without warnings.
[ -z "$(zcat "$p/share/man/man1/quorvo.1.gz" | groff -man -Tutf8 -ww -z 2>&1)" ] || fail "manual page"

# The package, built from the same tree.
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1) ||
  { tail -20 "$work/cpack.log"; fail "cpack"; }
deb="$(ls "$work"/*.deb 2>/dev/null | head -1)"
if [ -n "$deb" ]; then
  depends="$(dpkg-deb -f "$deb" Depends)"
  for lib in libqt6core6 libqt6widgets6 libzip4 libxcb1; do
    grep -q "$lib" <<<"$depends" || fail "the package does not depend on $lib: $depends"
  done
  contents="$(dpkg-deb -c "$deb")"
  for f in ./usr/bin/quorvo ./usr/lib/quorvo/quorvo-webview \
    ./usr/share/applications/org.quorvo.Quorvo.desktop; do
    grep -q " $f\$" <<<"$contents" || fail "not in the package: $f"
  done
  # It unpacks into a throw-away root with the files where dpkg would put them.
  dpkg-deb -x "$deb" "$work/root" && [ -x "$work/root/usr/bin/quorvo" ] ||
    fail "the package does not unpack"
  # Debian's package checker finds no error (its warnings are shown, not judged).
  if command -v lintian >/dev/null; then
    lintian --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1
    grep -v "running with root privileges" "$work/lintian.log"
    ! grep -q "^E: " "$work/lintian.log" || fail "lintian reports errors"
  else
    echo "SKIP: lintian is not installed"
  fi
else
  fail "no package built"
fi

[ "$failures" -eq 0 ] && echo "PASS: installed tree and package" || exit 1
