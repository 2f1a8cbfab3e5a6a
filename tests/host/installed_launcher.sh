#!/bin/sh
# Installs the build into a scratch prefix and checks what a desktop user
# gets: the launcher, the program, the data files, the icon and the desktop
# entry; then starts the launcher from another folder (SDL's dummy video, no
# display needed) and ends it with SIGTERM and SIGINT, which must close it
# with exit code 128 + signal (not kill it).
#   installed_launcher.sh BINARY_DIR SOURCE_DIR
set -eu
build=$1
source=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" > /dev/null
[ -x "$prefix/bin/iqtest" ] || fail "no launcher bin/iqtest"
[ -x "$prefix/libexec/iqtest/iqtest" ] || fail "no program libexec/iqtest/iqtest"
for file in IQVGA.DRV TRIP.CHR OBR1.OBR OBR2.OBR tabvys.iqc; do
  cmp -s "$source/data/$file" "$prefix/share/iqtest/data/$file" || fail "data file $file"
done
cmp -s "$source/desktop/iqtest.png" "$prefix/share/icons/hicolor/64x64/apps/iqtest.png" ||
  fail "icon"
entry=$prefix/share/applications/iqtest.desktop
grep -qx "Exec=$prefix/bin/iqtest" "$entry" || fail "desktop entry does not start the launcher"
grep -qx "Icon=iqtest" "$entry" || fail "desktop entry names no icon"

# The raw wait status: exit code * 256, or the signal number if it killed.
cd "$prefix"
for signal in TERM:143 INT:130; do
  name=${signal%%:*}
  code=${signal##*:}
  status=$(SDL_VIDEODRIVER=dummy perl -e '
    my $pid = fork;
    if (!$pid) { exec @ARGV[1 .. $#ARGV]; exit 127 }
    sleep 2;
    kill $ARGV[0], $pid;
    waitpid($pid, 0);
    print $?;' "$name" "$prefix/bin/iqtest")
  [ "$status" -eq $((code * 256)) ] ||
    fail "SIG$name: wait status $status, expected exit code $code"
done
echo "installed launcher: ok"
