#!/usr/bin/env bash
# Installs the build in folder $1 into a temporary prefix and checks what a
# user of the installation gets: the library with its soname, a program
# built against it with pkg-config and with find_package (the consumer in
# $2), the command with its manual, and the speech-dispatcher module, which
# starts on the installed data folder when the build has one.
set -euo pipefail
build=$1
consumer=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() { echo "install test: $*" >&2; exit 1; }

for component in runtime development speechd; do
  cmake --install "$build" --prefix "$prefix" --component "$component" >/dev/null
done

# The library: the real file, the soname link and the development link.
lib=$(find "$prefix" -name 'libpelorin.so.*.*' -type f)
[ -n "$lib" ] || fail "no libpelorin.so.<major>.<minor> installed"
libdir=$(dirname "$lib")
soname=$(readelf -d "$lib" | sed -n 's/.*Library soname: \[\(.*\)\]/\1/p')
[[ $soname =~ ^libpelorin\.so\.[0-9]+$ ]] || fail "soname is '$soname'"
[ -L "$libdir/$soname" ] && [ -L "$libdir/libpelorin.so" ] || fail "links $soname and libpelorin.so missing"
for file in include/pelorin.h bin/pelorin share/man/man1/pelorin.1; do
  [ -f "$prefix/$file" ] || fail "$file not installed"
done

# The command runs from the installation, and its manual reads cleanly.
version=$("$prefix/bin/pelorin" version)
[[ $version =~ ^Pelorin\ VER\.[0-9]{2}\.[0-9]{2}$ ]] || fail "pelorin version printed '$version'"
warnings=$(groff -k -man -Tutf8 -ww -z "$prefix/share/man/man1/pelorin.1" 2>&1)
[ -z "$warnings" ] || fail "the manual has warnings: $warnings"

# The same program built both ways prints the version and result 101.
expected="${version#Pelorin } 101"
pc=$(find "$prefix" -name pelorin.pc)
[ -n "$pc" ] || fail "no pelorin.pc installed"
export PKG_CONFIG_PATH=$(dirname "$pc")
cc -Wall -Wextra -Werror -o "$work/by-pkg-config" "$consumer/consumer.c" $(pkg-config --cflags --libs pelorin)
got=$(LD_LIBRARY_PATH=$libdir "$work/by-pkg-config")
[ "$got" = "$expected" ] || fail "built with pkg-config, the program printed '$got', not '$expected'"

cmake -S "$consumer" -B "$work/consumer" -DCMAKE_PREFIX_PATH="$prefix" >"$work/configure.log" ||
  { cat "$work/configure.log"; fail "find_package(Pelorin) failed"; }
grep -q "Pelorin data folder: $prefix/share/pelorin\$" "$work/configure.log" || fail "Pelorin_DATA_FOLDER is not $prefix/share/pelorin"
cmake --build "$work/consumer" >/dev/null
got=$("$work/consumer/consumer")
[ "$got" = "$expected" ] || fail "built with find_package, the program printed '$got', not '$expected'"

# The module and its configuration, which names the installed data folder.
module=$(find "$prefix" -name sd_pelorin -type f)
config=$(find "$prefix" -name pelorin.conf)
[ -x "$module" ] && [ -n "$config" ] || fail "sd_pelorin or pelorin.conf not installed"
grep -qx "PelorinDataFolder \"$prefix/share/pelorin\"" "$config" || fail "pelorin.conf does not name $prefix/share/pelorin"
if [ -d "$build/data" ] && [ -n "$(ls -A "$build/data")" ]; then
  cmake --install "$build" --prefix "$prefix" --component data >/dev/null
  answer=$(printf 'INIT\nLIST VOICES\nQUIT\n' | "$module" "$config")
  grep -qx '299 OK LOADED SUCCESSFULLY' <<<"$answer" || fail "the installed module did not start: $answer"
  grep -qx '200 OK VOICE LIST SENT' <<<"$answer" || fail "the installed module listed no voices: $answer"
  echo "installed module: $(head -1 <<<"$answer")"
else
  echo "no data folder in $build/data: the installed module was not started"
fi
echo "install test passed: $soname, pkg-config and find_package"
