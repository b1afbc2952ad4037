#!/bin/sh
# libFeltrask.so's dynamic symbol table: exactly the two exports are defined.
# Usage: check_exports.sh <libFeltrask.so>
set -eu
lib=$1
names=$(nm -D --defined-only "$lib" | awk '{print $NF}' | sort)
expected=$(printf 'AutoRunAppilaction\nCancelAutoRunApplication')
if [ "$names" != "$expected" ]; then
  echo "defined dynamic symbols of $lib:" >&2
  echo "$names" >&2
  exit 1
fi
echo "exports of $lib: $(echo $names)"
