"""Builds the application's icon font QuorvelIcons from an installed icon font.

Usage: build_icon_font.py SOURCE_TTF SOURCE_SCSS_VARIABLES GLYPH_TABLE OUTPUT_TTF

SOURCE_SCSS_VARIABLES maps the source font's glyph names to its code points ("name": F123);
GLYPH_TABLE lists one "CODEPOINT source-name" pair per line (see quorvel_icons_glyphs.txt). The
output keeps only the listed glyphs, maps each to its QuorvelIcons code point and carries the family
name QuorvelIcons.
"""
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTFont
from fontTools.ttLib.tables._c_m_a_p import CmapSubtable

FAMILY = "QuorvelIcons"


def read_source_names(path):
    names = {}
    with open(path, encoding="utf-8") as f:
        for match in re.finditer(r'"([a-z0-9-]+)":\s*([0-9A-Fa-f]+)', f.read()):
            names[match.group(1)] = int(match.group(2), 16)
    return names


def read_glyph_table(path):
    table = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                code, name = line.split()
                table.append((int(code, 16), name))
    return table


def main(source_ttf, source_scss, glyph_table, output_ttf):
    source_names = read_source_names(source_scss)
    font = TTFont(source_ttf)
    source_cmap = font.getBestCmap()

    mapping = {}
    for code, name in read_glyph_table(glyph_table):
        if name not in source_names or source_names[name] not in source_cmap:
            sys.exit(f"build_icon_font: no glyph named {name!r} in {source_ttf}")
        mapping[code] = source_cmap[source_names[name]]

    options = subset.Options()
    options.glyph_names = True
    options.name_IDs = ["*"]
    options.notdef_outline = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(glyphs=sorted(set(mapping.values())))
    subsetter.subset(font)

    subtables = []
    for platform, encoding in ((0, 3), (3, 1)):
        subtable = CmapSubtable.newSubtable(4)
        subtable.platformID = platform
        subtable.platEncID = encoding
        subtable.language = 0
        subtable.cmap = dict(mapping)
        subtables.append(subtable)
    font["cmap"].tables = subtables

    os2 = font["OS/2"]
    os2.usFirstCharIndex = min(mapping)
    os2.usLastCharIndex = max(mapping)

    name_table = font["name"]
    for record_id, value in ((1, FAMILY), (2, "Regular"), (3, FAMILY), (4, FAMILY), (6, FAMILY)):
        name_table.setName(value, record_id, 3, 1, 0x409)
        name_table.setName(value, record_id, 1, 0, 0)
    name_table.names = [n for n in name_table.names if n.nameID not in (16, 17, 21, 22)]

    font.save(output_ttf)


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    main(*sys.argv[1:])
