#!/usr/bin/env bash
# Renders the hicolor PNG sizes of the application icon from res/wallcheck.svg
# (ImageMagick). Run it after changing the SVG and commit the PNGs: the build
# installs them as they are, so building needs no SVG renderer.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 24 32 48 64 128 256; do
  # Render large, then scale down: thin strokes stay crisp at 16 and 24.
  convert -background none -density 768 ../../res/wallcheck.svg \
    -resize "${size}x${size}" -depth 8 -strip "PNG32:wallcheck-${size}.png"
done
