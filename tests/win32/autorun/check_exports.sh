#!/bin/sh
# Feltrask.dll's export table, as the linker wrote it: exactly the two names.
# Usage: check_exports.sh <objdump> <Feltrask.dll>
set -eu
objdump=$1
dll=$2
names=$("$objdump" -p "$dll" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' |
  sed -n 's/^[[:space:]]*\[ *[0-9]*\] //p' | sort)
expected=$(printf 'AutoRunAppilaction\nCancelAutoRunApplication')
if [ "$names" != "$expected" ]; then
  echo "exports of $dll:" >&2
  echo "$names" >&2
  exit 1
fi
echo "exports of $dll: $(echo $names)"
