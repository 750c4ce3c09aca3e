#!/bin/sh
# Builds the door's library, then the search benchmark against it, and runs it.
set -e
cd "$(dirname "$0")/.."
make build >/dev/null
g++ -std=c++20 -O2 -Isrc bench/search_entries_bench.cpp build/libvellorim_door.a \
    $(pkg-config --libs tinfo) -o build/search_entries_bench
build/search_entries_bench "$@"
