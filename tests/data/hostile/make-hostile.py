#!/usr/bin/python3
"""Writes the small hostile files of this folder (see README.md).

Each declares far more picture than its bytes hold, or names one image many
times. Run from anywhere: python3 make-hostile.py [OUTDIR]; the outputs are
kept in the repository, so this only needs running when one is added.
"""
import os
import struct
import sys
import zlib

out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))


def write(name, data):
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)


# ---- JPEG: a frame of 16384 x 16384 over a few bytes of scan data ----

def segment(marker, body):
    return struct.pack(">BBH", 0xFF, marker, len(body) + 2) + body


def jpeg(sof, components, adobe=False):
    """components: (id, h, v); one-code Huffman tables, all-ones quantiser."""
    out = b"\xFF\xD8"
    if adobe:
        out += segment(0xEE, b"Adobe" + struct.pack(">HHHB", 100, 0, 0, 0))
    out += segment(0xDB, b"\x00" + b"\x01" * 64)
    frame = struct.pack(">BHHB", 8, 16384, 16384, len(components))
    for cid, h, v in components:
        frame += struct.pack(">BBB", cid, (h << 4) | v, 0)
    out += segment(sof, frame)
    one_code = b"\x01" + b"\x00" * 15 + b"\x00"  # one code of one bit: symbol 0
    out += segment(0xC4, b"\x00" + one_code + b"\x10" + one_code)
    progressive = sof == 0xC2
    scan = struct.pack(">B", len(components))
    for cid, _, _ in components:
        scan += struct.pack(">BB", cid, 0x00)
    scan += struct.pack(">BBB", 0, 0 if progressive else 63, 0)
    out += segment(0xDA, scan)
    out += b"\x00" * 16 + b"\xFF\xD9"
    return out


write("jpeg-baseline-16384.jpg", jpeg(0xC0, [(1, 2, 2), (2, 1, 1), (3, 1, 1)]))
write("jpeg-progressive-16384.jpg", jpeg(0xC2, [(1, 1, 1), (2, 1, 1), (3, 1, 1)]))
write("jpeg-cmyk-16384.jpg", jpeg(0xC0, [(1, 1, 1), (2, 1, 1), (3, 1, 1), (4, 1, 1)], adobe=True))

# ---- GIF: a 16384 x 16384 screen with one 1 x 1 image ----

gif = b"GIF89a" + struct.pack("<HHBBB", 16384, 16384, 0xF7, 0, 0) + bytes(range(256)) * 3
gif += b"\x2C" + struct.pack("<HHHHB", 0, 0, 1, 1, 0)
codes = (256 | (0 << 9) | (257 << 18)).to_bytes(4, "little")  # clear, index 0, end at 9 bits
gif += b"\x08" + bytes([len(codes)]) + codes + b"\x00\x3B"
write("gif-screen-16384.gif", gif)

# ---- Icons: sixteen directory entries naming one 4096 x 4096 PNG ----

def png_chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


side = 4096
rows = (b"\x00" + b"\x00" * (side // 8)) * side  # 1-bit grey, all black
png = b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 1, 0, 0, 0, 0))
png += png_chunk(b"IDAT", zlib.compress(rows, 9)) + png_chunk(b"IEND", b"")

entries = 16
ico = struct.pack("<HHH", 0, 1, entries)
for _ in range(entries):
    ico += struct.pack("<BBBBHHII", 0, 0, 0, 0, 1, 32, len(png), 6 + 16 * entries)
ico += png
write("ico-16-same-png.ico", ico)

anih = struct.pack("<9I", 36, 1, 1, 0, 0, 0, 0, 10, 1)
frames = b"fram" + b"icon" + struct.pack("<I", len(ico)) + ico + (b"\x00" if len(ico) & 1 else b"")
ani = b"ACON" + b"anih" + struct.pack("<I", len(anih)) + anih + b"LIST" + struct.pack("<I", len(frames)) + frames
write("ani-16-same-png.ani", b"RIFF" + struct.pack("<I", len(ani)) + ani)


def pe_with_resources(resources):
    """A PE32+ image whose one section holds a resource tree of
    (type, id, bytes), one language each."""
    types = sorted({t for t, _, _ in resources})
    by_type = {t: [r for r in resources if r[0] == t] for t in types}
    pos = 16 + 8 * len(types)
    type_dir = {}
    for t in types:
        type_dir[t] = pos
        pos += 16 + 8 * len(by_type[t])
    lang_dir, data_entry, data_at = {}, {}, {}
    for r in resources:
        lang_dir[id(r)] = pos
        pos += 24
    for r in resources:
        data_entry[id(r)] = pos
        pos += 16
    for r in resources:
        data_at[id(r)] = pos
        pos += (len(r[2]) + 3) & ~3
    va, raw = 0x1000, 0x200
    section = bytearray(pos)

    def directory(at, count):
        struct.pack_into("<IIHHHH", section, at, 0, 0, 0, 0, 0, count)

    directory(0, len(types))
    for i, t in enumerate(types):
        struct.pack_into("<II", section, 16 + 8 * i, t, 0x80000000 | type_dir[t])
        directory(type_dir[t], len(by_type[t]))
        for j, r in enumerate(by_type[t]):
            struct.pack_into("<II", section, type_dir[t] + 16 + 8 * j, r[1], 0x80000000 | lang_dir[id(r)])
            directory(lang_dir[id(r)], 1)
            struct.pack_into("<II", section, lang_dir[id(r)] + 16, 0x409, data_entry[id(r)])
            struct.pack_into("<IIII", section, data_entry[id(r)], va + data_at[id(r)], len(r[2]), 0, 0)
            section[data_at[id(r)]:data_at[id(r)] + len(r[2])] = r[2]

    head = bytearray(raw)
    head[0:2] = b"MZ"
    struct.pack_into("<I", head, 0x3C, 0x40)
    head[0x40:0x44] = b"PE\0\0"
    struct.pack_into("<HHIIIHH", head, 0x44, 0x8664, 1, 0, 0, 0, 240, 0x22)
    optional = 0x58
    struct.pack_into("<H", head, optional, 0x20B)
    struct.pack_into("<I", head, optional + 108, 16)
    struct.pack_into("<II", head, optional + 112 + 16, va, len(section))
    sections = optional + 240
    head[sections:sections + 5] = b".rsrc"
    struct.pack_into("<IIII", head, sections + 8, len(section), va, len(section), raw)
    return bytes(head) + bytes(section)


group = struct.pack("<HHH", 0, 1, entries)
for _ in range(entries):
    group += struct.pack("<BBBBHHIH", 0, 0, 0, 0, 1, 32, len(png), 1)
write("exe-16-same-png.exe", pe_with_resources([(3, 1, png), (14, 1, group)]))

# ---- EMF: a 108-byte header of 16384 x 16384 pixels and no record after it ----

side_um = 16384 * 2540 // 96  # the frame, 0.01 mm at 96 dpi
emf = struct.pack("<II4i4iIIIIHHIIIii", 1, 108, 0, 0, 16383, 16383, 0, 0, side_um, side_um,
                  0x464D4520, 0x10000, 108, 1, 1, 0, 0, 0, 0, 1920, 1080)
emf += struct.pack("<iiIIIii", 508, 286, 0, 0, 0, 508000, 285750)
assert len(emf) == 108
write("emf-empty-16384.emf", emf)

# ---- WMF: a placeable header of 32767 x 32767 units at 96 an inch, no drawing ----

placeable = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, 32767, 32767, 96, 0)
checksum = 0
for (word,) in struct.iter_unpack("<H", placeable):
    checksum ^= word
placeable += struct.pack("<H", checksum)
end_record = struct.pack("<IH", 3, 0)
wmf_header = struct.pack("<HHHIHIH", 1, 9, 0x0300, (18 + len(end_record)) // 2, 0, 3, 0)
write("wmf-empty-32767.wmf", placeable + wmf_header + end_record)

# ---- BMP: 16384 x 16384 pixels over a few bytes ----

def bmp(bits, compression, pixel_bytes):
    palette = b"\x00\x00\x00\x00\xff\xff\xff\x00" if bits <= 8 else b""
    info = struct.pack("<IiiHHIIiiII", 40, 16384, 16384, 1, bits, compression, len(pixel_bytes), 2835, 2835, 0, 0)
    offset = 14 + len(info) + len(palette)
    return b"BM" + struct.pack("<IHHI", offset + len(pixel_bytes), 0, 0, offset) + info + palette + pixel_bytes


write("bmp-24bit-16384.bmp", bmp(24, 0, b"\x00" * 64))
write("bmp-rle8-16384.bmp", bmp(8, 1, b"\xff\x01" * 32 + b"\x00\x01"))
