#!/usr/bin/env bash
# Checks the Debian package without installing it:
#
#   scripts/check-package.sh PACKAGE.deb BUILD_DIR
#
# its control fields (version, maintainer, description, the dependencies
# shlibdeps finds and those loaded at run time) and its files; then unpacks
# it into a temporary root, writes a small demo database with a KORV.INI
# beside the unpacked program (korv_demo of BUILD_DIR), starts the program
# offscreen, waits for its main window and ends it with SIGTERM, which must
# give exit code 143; last, lintian must report no error (its other findings
# are printed).
set -euo pipefail
DEB="$(realpath "$1")"
BUILD_DIR="$(realpath "$2")"
FOLDER=opt/tremalvorine
fail() { echo "check-package: $*" >&2; exit 1; }

info="$(dpkg-deb -I "$DEB")"
contents="$(dpkg-deb -c "$DEB")"
field() { dpkg-deb -f "$DEB" "$1"; }

version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD_DIR/CMakeCache.txt")"
[ "$(field Package)" = tremalvorine ] || fail "package name $(field Package)"
[ "$(field Version)" = "$version" ] || fail "version $(field Version), the project's is $version"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@]+@[^\>]+\>$ ]] || fail "maintainer '$(field Maintainer)'"
[ "$(field Description | wc -l)" -gt 2 ] || fail "no long description"
depends="$(field Depends)"
# Linked (from shlibdeps) and loaded at run time.
for package in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 \
               libfbclient2 firebird3.0-server-core fonts-liberation2 fonts-dejavu-core qt6-translations-l10n; do
  [[ ", $depends," == *", $package "* || ", $depends," == *", $package,"* ]] || fail "Depends lacks $package: $depends"
done

expect_file() {  # mode pattern, path
  grep -Eq "^$1 root/root +[0-9]+ [0-9-]+ [0-9:]+ \./$2\$" <<<"$contents" || fail "no $2 ($1) in the package"
}
expect_file '-rwxr-xr-x' "$FOLDER/Tremalvorine"
expect_file '-rw[-x]r-[-x]r-[-x]' "$FOLDER/dbxfb.so"
expect_file '-rw-r--r--' "$FOLDER/KORV.INI.example"
expect_file '-rw-r--r--' usr/share/doc/tremalvorine/copyright
expect_file '-rw-r--r--' usr/share/doc/tremalvorine/changelog.gz
# KORV.INI is the administrator's: the package never brings one to overwrite.
if grep -Eiq " \./$FOLDER/korv\.ini\$" <<<"$contents"; then fail "the package holds a KORV.INI"; fi
strays="$(awk '{print $6}' <<<"$contents" | grep -Ev "^\./(\$|opt/\$|$FOLDER/|usr/\$|usr/share/\$|usr/share/(doc|lintian)/)" || true)"
[ -z "$strays" ] || fail "files outside the program folder and the documentation: $strays"
echo "check-package: control fields and files as expected"
echo "$info"

ROOTFS="$(mktemp -d /tmp/korv-package.XXXXXX)"
program_pid=""
cleanup() {
  if [ -n "$program_pid" ]; then kill -KILL "$program_pid" 2>/dev/null || true; fi
  rm -rf "$ROOTFS"
}
trap cleanup EXIT
dpkg-deb -x "$DEB" "$ROOTFS"
PROGRAM_DIR="$ROOTFS/$FOLDER"
"$BUILD_DIR/bin/korv_demo" "$PROGRAM_DIR" --rows 6000 >/dev/null
[ -f "$PROGRAM_DIR/KORV.INI" ] || fail "korv_demo wrote no KORV.INI"
export FIREBIRD_LOCK="$ROOTFS/firebird-lock"
mkdir -p "$FIREBIRD_LOCK"
log="$ROOTFS/program.log"
QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES="korv.startup.info=true" \
  "$PROGRAM_DIR/Tremalvorine" jx "" package-check >"$log" 2>&1 &
program_pid=$!
shown=""
for _ in $(seq 1 600); do
  if grep -q "main window shown" "$log"; then shown=1; break; fi
  kill -0 "$program_pid" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$shown" ]; then
  cat "$log" >&2
  fail "the unpacked program showed no main window"
fi
grep "main window shown" "$log"
grep -q "main window shown:.*$version" "$log" || fail "the main window's title lacks the version $version"
kill -TERM "$program_pid"
status=0
wait "$program_pid" || status=$?
program_pid=""
[ "$status" = 143 ] || { cat "$log" >&2; fail "SIGTERM ended the program with $status, not 143"; }
echo "check-package: the unpacked program came up and ended with 143 on SIGTERM"

lintian_out="$(lintian --fail-on error --display-level '>=info' "$DEB" 2>&1)" || {
  echo "$lintian_out" >&2
  fail "lintian reports errors"
}
echo "check-package: lintian reports no error${lintian_out:+; its findings:}"
[ -z "$lintian_out" ] || echo "$lintian_out"
