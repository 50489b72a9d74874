#!/bin/sh
# Run inside a clean Debian 12 by tools/check-deb: installs the .deb as a user would, checks
# what it put in place, and removes it again.   inside-debian.sh DEB VERSION
set -eu
deb=$1
version=$2
export DEBIAN_FRONTEND=noninteractive
failures=0
passed=0
fail() { echo "check-deb: FAILED: $*" >&2; failures=$((failures + 1)); }
# Says what was checked, unless a check since the last one failed.
ok() { [ "$failures" -ne "$passed" ] || echo "  ok: $*"; passed=$failures; }

echo "== apt install ./$(basename "$deb")"
cd "$(dirname "$deb")"
apt-get update -qq
# As on a Debian installed as usual, which takes the recommended packages too (the bootstrap
# of this one does not).
apt install -y -qq -o APT::Install-Recommends=true "./$(basename "$deb")" >/tmp/apt.log 2>&1 || { cat /tmp/apt.log; exit 1; }
ok "installed with $(grep -c '^Setting up' /tmp/apt.log) packages set up"

files="/usr/bin/skerrow /usr/bin/skerrow-batch /usr/bin/skerrow-make-demo
/usr/share/applications/skerrow.desktop /usr/share/icons/hicolor/scalable/apps/skerrow.svg
/usr/share/mime/packages/skerrow.xml /usr/share/metainfo/invalid.skerrow.Skerrow.metainfo.xml
/usr/share/man/man1/skerrow.1.gz /usr/share/man/man1/skerrow-batch.1.gz
/usr/share/man/man1/skerrow-make-demo.1.gz
/usr/share/doc/skerrow/copyright /usr/share/doc/skerrow/README.md"
for file in $files; do [ -f "$file" ] || fail "$file is missing"; done
ok "programs, desktop entry, icon, MIME type, metainfo, manual pages, documents"

# The programs start: their libraries are all there (the window needs no screen for this).
[ "$(skerrow --version)" = "skerrow $version" ] || fail "skerrow --version: $(skerrow --version 2>&1)"
[ "$(skerrow-batch --version)" = "skerrow-batch $version" ] || fail "skerrow-batch --version"
skerrow-make-demo /tmp/demo >/dev/null
[ "$(skerrow-batch --out /tmp/work /tmp/demo/game/data/menu.dat)" = "Operation complete!" ] ||
  fail "skerrow-batch did not extract the demo's package"
[ -f /tmp/work/result.log ] || fail "no result log"
ok "skerrow $version and skerrow-batch $version run; the demo extracts"

# The desktop knows the types and which program opens them.
grep -q '^application/x-skerrow-block-description:\*\.trc$' /usr/share/mime/globs ||
  fail "*.trc is not a known MIME type"
grep -q '^application/x-skerrow-project-list:\*\.lst$' /usr/share/mime/globs ||
  fail "*.lst is not a known MIME type"
grep -q '^application/x-skerrow-block-description=skerrow.desktop' \
  /usr/share/applications/mimeinfo.cache || fail "skerrow.desktop does not open .trc files"
if grep -E '^(application/octet-stream|text/plain|text/x-log)=.*skerrow' \
  /usr/share/applications/mimeinfo.cache; then
  fail "skerrow.desktop claims a generic type"
fi
ok ".trc and .lst are MIME types that skerrow.desktop opens; no generic type claimed"

echo "== apt purge skerrow"
apt purge -y -qq skerrow >/tmp/apt.log 2>&1 || { cat /tmp/apt.log; exit 1; }
for file in $files; do [ ! -e "$file" ] || fail "$file is left"; done
! grep -q skerrow /usr/share/mime/globs || fail "the MIME types are left"
! grep -q -s skerrow /usr/share/applications/mimeinfo.cache || fail "mimeinfo.cache still names it"
ok "nothing left"
[ "$failures" -eq 0 ] || exit 1
