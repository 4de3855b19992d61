#!/usr/bin/python3
"""Cuts the page's font down to the glyphs the window shows.

Reads the texts from the command given after "--" (one per line on its
standard output), keeps only their characters' glyphs of the font, drops
the hinting and the embedded bitmaps, and writes a WOFF2 file.

The line metrics are made to agree: this Tahoma asks for its typographic
metrics (USE_TYPO_METRICS), with which Chromium gives it a line of 10 pixels
at 11 pixels, while Windows lays Tahoma out by its ascent and descent, a
line of 13. The layouts were made with the latter, so the typographic
metrics are set to match it, and every browser measures the line the
desktop has.

With --metrics it also writes what text measures in the cut font, for the
page's window written at build time: units per em, the line's ascent and
descent, and each character's advance, as JSON.
"""

import argparse
import json
import subprocess

from fontTools import subset
from fontTools.ttLib import TTFont


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--font", required=True)
    parser.add_argument("--output", required=True)
    parser.add_argument("--metrics")
    parser.add_argument("text_command", nargs=argparse.REMAINDER)
    args = parser.parse_args()

    command = args.text_command[1:] if args.text_command[:1] == ["--"] else args.text_command
    text = subprocess.run(command, check=True, capture_output=True,
                          encoding="utf-8").stdout
    characters = sorted(set(text.replace("\n", "")))

    options = subset.Options()
    options.flavor = "woff2"
    options.hinting = False
    options.layout_features = []
    options.drop_tables += ["BDF", "EBDT", "EBLC", "FFTM", "VDMX", "GDEF", "GPOS", "GSUB",
                            "kern", "gasp"]
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6]
    # The same file from the same font on every build: keep its dates.
    font = TTFont(args.font, recalcTimestamp=False)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in characters])
    subsetter.subset(font)

    os2, hhea = font["OS/2"], font["hhea"]
    os2.sTypoAscender = hhea.ascent = os2.usWinAscent
    os2.sTypoDescender = hhea.descent = -os2.usWinDescent
    os2.sTypoLineGap = hhea.lineGap = 0
    subset.save_font(font, args.output, options)

    if args.metrics:
        cmap, hmtx = font.getBestCmap(), font["hmtx"]
        metrics = {
            "unitsPerEm": font["head"].unitsPerEm,
            "ascent": hhea.ascent,
            "descent": -hhea.descent,
            "advances": {c: hmtx[cmap[ord(c)]][0] for c in characters if ord(c) in cmap},
        }
        with open(args.metrics, "w", encoding="utf-8") as out:
            json.dump(metrics, out, ensure_ascii=False, sort_keys=True, indent=0)


if __name__ == "__main__":
    main()
