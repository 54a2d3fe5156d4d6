#!/usr/bin/env bash
# Makes every icon file beside this script from icon.svg with Debian's tools
# (librsvg2-bin, icoutils, optipng). The outputs are committed: a build needs none of these.
set -euo pipefail
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

png() {  # size output
  rsvg-convert -w "$1" -h "$1" icon.svg -o "$2"
  optipng -quiet -o7 -nc -nb -strip all "$2"  # keep 8-bit RGBA
}

png 192 icon-192.png
png 512 icon-512.png
png 180 apple-touch-icon.png
for size in 16 32 48 64 128 256; do png "$size" "$tmp/$size.png"; done
# PNG-compressed images inside the .ico files (-r stores each PNG as it is).
icotool -c -o favicon.ico -r "$tmp/16.png" -r "$tmp/32.png" -r "$tmp/48.png"
icotool -c -o pondrix.ico -r "$tmp/16.png" -r "$tmp/32.png" -r "$tmp/48.png" -r "$tmp/64.png" -r "$tmp/128.png" -r "$tmp/256.png"
ls -l icon-192.png icon-512.png apple-touch-icon.png favicon.ico pondrix.ico
