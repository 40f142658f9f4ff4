#!/bin/sh
# Runs one compile through ccache: ccache_launcher.sh <ccache> <compiler> <arguments>...
# A precompiled header is hashed here once, into the checksum file that ccache then reads in its place:
# hashing the header (hundreds of megabytes) again in every compile that uses it would be most of a cache hit.
ccache="$1"
shift
out=""
previous=""
for argument in "$@"; do
  [ "$previous" = "-o" ] && out="$argument"
  previous="$argument"
done
case "$out" in
*.gch)
  rm -f "$out.sum"
  "$ccache" "$@" || exit $?
  sum=$(sha1sum "$out") || exit $?
  echo "${sum%% *}" > "$out.sum"
  ;;
*)
  exec "$ccache" "$@"
  ;;
esac
