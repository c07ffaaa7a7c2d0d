#!/usr/bin/python3
"""Writes the formula face AIndex (cearidx.ttf) from DejaVu Sans.

The ten display characters # $ & @ [ ] ^ { | } are drawn as the subscript
digits 0..9; every other character stays as DejaVu Sans draws it. The face is
cut down to the characters the program can show (Latin-1, Latin Extended-A and
the rest of code page 1250) to keep it small.

usage: make_face.py SOURCE.ttf OUTPUT.ttf
"""

import sys

from fontTools import subset
from fontTools.pens.transformPen import TransformPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont

FAMILY = "AIndex"

# Display character of each digit, indexed by the digit's value.
DISPLAY_CHARS = "#$&@[]^{|}"

# Size and drop of a made-up subscript digit, for a source without U+2080..U+2089.
FALLBACK_SCALE = 0.6
FALLBACK_DROP = 0.15


def covered_codes():
    codes = set(range(0x20, 0x7F)) | set(range(0xA0, 0x180))
    codes |= {ord(c) for c in bytes(range(0x80, 0x100)).decode("cp1250", errors="ignore")}
    codes |= set(range(0x2080, 0x208A))
    return codes


def made_up_subscript(font, digit):
    """A glyph of the plain digit, scaled down and lowered."""
    glyph_set = font.getGlyphSet()
    name = font.getBestCmap()[ord("0") + digit]
    units = font["head"].unitsPerEm
    pen = TTGlyphPen(glyph_set)
    glyph_set[name].draw(TransformPen(pen, (FALLBACK_SCALE, 0, 0, FALLBACK_SCALE,
                                            0, -FALLBACK_DROP * units)))
    new_name = "subscript%d" % digit
    order = font.getGlyphOrder() + [new_name]
    font.setGlyphOrder(order)
    font["glyf"].setGlyphOrder(order)
    glyph = pen.glyph()
    glyph.recalcBounds(font["glyf"])
    font["glyf"].glyphs[new_name] = glyph
    font["hmtx"][new_name] = (round(font["hmtx"][name][0] * FALLBACK_SCALE), glyph.xMin)
    return new_name


def subscript_glyphs(font):
    cmap = font.getBestCmap()
    return [cmap.get(0x2080 + d) or made_up_subscript(font, d) for d in range(10)]


def remap_display_chars(font):
    glyphs = subscript_glyphs(font)
    for table in font["cmap"].tables:
        if table.isUnicode():
            for digit, char in enumerate(DISPLAY_CHARS):
                table.cmap[ord(char)] = glyphs[digit]
            for digit in range(10):
                table.cmap[0x2080 + digit] = glyphs[digit]


def cut_down(font):
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.drop_tables += ["MATH", "FFTM"]
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=covered_codes())
    subsetter.subset(font)


def rename(font):
    names = font["name"]
    # The licence forbids the source's names on a changed face.
    for name_id in (16, 17, 18, 21, 22):
        names.removeNames(nameID=name_id)
    version = names.getDebugName(5) or "Version 1.0"
    for name_id, text in ((1, FAMILY), (2, "Regular"), (3, FAMILY + " " + version),
                          (4, FAMILY), (6, FAMILY)):
        names.removeNames(nameID=name_id)
        names.setName(text, name_id, 3, 1, 0x409)


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__.strip().splitlines()[-1])
    font = TTFont(argv[1])
    remap_display_chars(font)
    cut_down(font)
    rename(font)
    # Keep the source's time stamp so that every build writes the same bytes.
    font.recalcTimestamp = False
    font.save(argv[2])


if __name__ == "__main__":
    main(sys.argv)
