#!/usr/bin/python3
"""Builds the editor's symbol faces from glyphs of Debian's free fonts.

usage: make_symbol_fonts.py GLYPH_TABLE OUTPUT_FOLDER

The table (glyphs.tsv beside this script) names each face and, for each of its
code points, the source font and glyph. A missing source glyph stops the build:
a face without its symbols would quietly fall back to some other font.
"""
import os
import sys

import fontforge
import psMat

SOURCES = {
    "symbola": "/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf",
    "dejavu": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "notosym2": "/usr/share/fonts/truetype/noto/NotoSansSymbols2-Regular.ttf",
}
EM = 2048


def read_table(path):
    faces = []  # (file, face, [(target, source, glyph)])
    with open(path, encoding="utf-8") as table:
        for number, line in enumerate(table, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            cells = line.split("\t")
            if cells[0] == "font":
                faces.append((cells[1], cells[2], []))
                continue
            if not faces or len(cells) < 3:
                sys.exit(f"{path}:{number}: a glyph row needs a font line before it and three cells")
            first, _, last = cells[0].partition("-")
            targets = list(range(int(first, 16), int(last or first, 16) + 1))
            glyphs = [int(g, 16) for g in cells[2].split(",")]
            if len(glyphs) == 1:
                glyphs = [glyphs[0] + i for i in range(len(targets))]
            if len(glyphs) != len(targets):
                sys.exit(f"{path}:{number}: {len(targets)} code points but {len(glyphs)} glyphs")
            faces[-1][2].extend((t, cells[1], g) for t, g in zip(targets, glyphs))
    return faces


def open_sources(faces):
    fonts = {}
    for _, _, rows in faces:
        for _, source, _ in rows:
            if source not in fonts:
                if source not in SOURCES:
                    sys.exit(f"unknown source font {source}")
                fonts[source] = fontforge.open(SOURCES[source])
                fonts[source].encoding = "UnicodeFull"
    return fonts


def build_face(file_name, face, rows, sources, folder):
    font = fontforge.font()
    font.encoding = "UnicodeFull"
    font.em = EM
    font.ascent, font.descent = 1638, 410
    font.familyname = face
    font.fullname = face
    font.fontname = "".join(ch for ch in face.title() if ch.isalnum()) or "Symbols"
    font.weight = "Regular"
    font.copyright = "Glyphs from Symbola, DejaVu Sans and Noto Sans Symbols 2 (free fonts)."
    space = font.createChar(0x20, "space")
    space.width = EM // 3
    for target, source, glyph in rows:
        src = sources[source]
        if glyph not in src or not src[glyph].isWorthOutputting():
            sys.exit(f"{file_name}: {source} has no glyph U+{glyph:04X} for {target:02X}")
        src[glyph].unlinkRef()  # the references would point into the source font
        src.selection.select(glyph)
        src.copy()
        font.selection.select(target)
        font.paste()
        made = font[target]
        made.glyphname = f"uni{target:04X}"
        if src.em != EM:
            made.transform(psMat.scale(EM / src.em))
        made.width = int(src[glyph].width * EM / src.em)
    font.generate(os.path.join(folder, file_name))
    font.close()


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    faces = read_table(sys.argv[1])
    os.makedirs(sys.argv[2], exist_ok=True)
    sources = open_sources(faces)
    for file_name, face, rows in faces:
        build_face(file_name, face, rows, sources, sys.argv[2])


if __name__ == "__main__":
    main()
