#!/usr/bin/python3
"""Makes the editor's starter collections.

ICONS_XP: icons of the Tango icon theme (public domain), each made into one
.ico file with 16, 32 and 48 pixel images (the 16 and 32 pixel drawings of
the theme, the 48 pixel one rendered from its scalable drawing).
Ссылки: the picture catalog, pictures drawn here: BMP in 4, 8 and 24 bits,
JPEG, GIF, two WMF metafiles and an icon.

usage: make_collections.py TANGO_THEME_FOLDER OUTPUT_FOLDER STAMP
"""
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile

from PIL import Image, ImageDraw

ICONS = """
actions/document-new actions/document-open actions/document-save actions/document-print
actions/edit-copy actions/edit-cut actions/edit-paste actions/edit-undo actions/edit-redo
actions/edit-find actions/go-home actions/go-next actions/go-previous actions/view-refresh
actions/process-stop actions/system-search apps/accessories-calculator apps/accessories-text-editor
apps/help-browser apps/internet-web-browser apps/internet-mail apps/office-calendar
apps/preferences-desktop-wallpaper apps/system-file-manager apps/utilities-terminal
categories/applications-graphics categories/applications-games devices/camera-photo devices/computer
devices/drive-harddisk devices/input-keyboard devices/input-mouse devices/media-floppy devices/printer
emblems/emblem-favorite emblems/emblem-important emotes/face-smile emotes/face-wink emotes/face-surprise
mimetypes/image-x-generic places/folder places/user-home places/user-trash status/dialog-information
status/dialog-warning status/weather-clear status/weather-snow status/weather-storm
""".split()


def make_icons(theme, out):
    os.makedirs(out, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for icon in ICONS:
            name = os.path.basename(icon)
            big = os.path.join(tmp, name + "-48.png")
            subprocess.run(["rsvg-convert", "-w", "48", "-h", "48", "-o", big,
                            os.path.join(theme, "scalable", icon + ".svg")], check=True)
            images = [os.path.join(theme, "16x16", icon + ".png"), os.path.join(theme, "32x32", icon + ".png"), big]
            subprocess.run(["icotool", "-c", "-o", os.path.join(out, name + ".ico")] + images, check=True)


# --- the catalog -------------------------------------------------------------

def lerp(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def sunset():
    w, h = 480, 320
    img = Image.new("RGB", (w, h))
    d = ImageDraw.Draw(img)
    for y in range(h * 2 // 3):
        d.line([(0, y), (w, y)], fill=lerp((40, 30, 110), (250, 150, 60), y / (h * 2 / 3)))
    d.ellipse([w // 2 - 50, h * 2 // 3 - 50, w // 2 + 50, h * 2 // 3 + 50], fill=(255, 220, 90))
    for y in range(h * 2 // 3, h):
        d.line([(0, y), (w, y)], fill=lerp((30, 60, 120), (10, 20, 60), (y - h * 2 / 3) / (h / 3)))
    for i in range(12):
        y = h * 2 // 3 + 6 + i * 9
        d.line([(w // 2 - 70 + i * 4, y), (w // 2 + 70 - i * 4, y)], fill=(240, 190, 90), width=2)
    return img


def mountains():
    w, h = 640, 400
    img = Image.new("RGB", (w, h))
    d = ImageDraw.Draw(img)
    for y in range(h):
        d.line([(0, y), (w, y)], fill=lerp((120, 180, 240), (220, 240, 255), y / h))
    for base, colour, peaks in (((90, 100, 120)), (70, 80, 95), [(0, 250), (140, 90), (260, 220), (380, 60), (520, 200), (640, 120)]), \
                               (((60, 110, 70)), (40, 90, 50), [(0, 330), (120, 250), (300, 320), (450, 240), (640, 300)]):
        d.polygon(peaks + [(w, h), (0, h)], fill=base)
        for x, y in peaks:
            if y < 130:
                d.polygon([(x, y), (x - 30, y + 40), (x + 30, y + 40)], fill=(250, 250, 250))
    d.ellipse([500, 30, 560, 90], fill=(255, 250, 200))
    return img


def rainbow():
    w, h = 400, 300
    img = Image.new("RGB", (w, h), (170, 210, 250))
    d = ImageDraw.Draw(img)
    colours = [(230, 40, 40), (250, 140, 30), (250, 230, 40), (60, 180, 60), (40, 160, 230), (50, 60, 180), (130, 50, 170)]
    for i, c in enumerate(colours):
        r = 190 - i * 14
        d.ellipse([w // 2 - r, 260 - r, w // 2 + r, 260 + r], fill=c)
    d.ellipse([w // 2 - 92, 168, w // 2 + 92, 352], fill=(170, 210, 250))
    d.rectangle([0, 260, w, h], fill=(90, 170, 70))
    return img


def flower():
    w, h = 360, 360
    img = Image.new("RGB", (w, h), (235, 245, 225))
    d = ImageDraw.Draw(img)
    d.line([(180, 190), (180, 350)], fill=(40, 130, 40), width=8)
    d.ellipse([180, 260, 250, 290], fill=(60, 150, 60))
    for k in range(8):
        a = k * math.pi / 4
        cx, cy = 180 + 60 * math.cos(a), 150 + 60 * math.sin(a)
        d.ellipse([cx - 38, cy - 38, cx + 38, cy + 38], fill=(230, 90, 150), outline=(180, 50, 110))
    d.ellipse([140, 110, 220, 190], fill=(250, 200, 40))
    return img


def sea():
    w, h = 512, 320
    img = Image.new("RGB", (w, h), (150, 200, 240))
    d = ImageDraw.Draw(img)
    d.rectangle([0, 180, w, h], fill=(30, 100, 170))
    for row in range(6):
        for x in range(-20, w, 40):
            y = 190 + row * 22
            d.arc([x + (row % 2) * 20, y, x + 40 + (row % 2) * 20, y + 20], 200, 340, fill=(200, 230, 250), width=2)
    d.polygon([(200, 175), (330, 175), (310, 200), (220, 200)], fill=(120, 60, 30))
    d.line([(265, 175), (265, 80)], fill=(80, 50, 30), width=4)
    d.polygon([(268, 85), (268, 165), (320, 165)], fill=(250, 250, 245))
    return img


def checks():
    img = Image.new("RGB", (256, 256))
    d = ImageDraw.Draw(img)
    for y in range(8):
        for x in range(8):
            d.rectangle([x * 32, y * 32, x * 32 + 31, y * 32 + 31], fill=(240, 230, 200) if (x + y) % 2 else (120, 70, 40))
    return img.quantize(colors=256, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)


def ornament():
    img = Image.new("P", (240, 240), 15)
    img.putpalette([0, 0, 0, 128, 0, 0, 0, 128, 0, 128, 128, 0, 0, 0, 128, 128, 0, 128, 0, 128, 128, 192, 192, 192,
                    128, 128, 128, 255, 0, 0, 0, 255, 0, 255, 255, 0, 0, 0, 255, 255, 0, 255, 0, 255, 255, 255, 255, 255])
    d = ImageDraw.Draw(img)
    for i in range(0, 120, 12):
        d.rectangle([i, i, 239 - i, 239 - i], outline=(i // 12) % 6 + 9, width=4)
    d.ellipse([90, 90, 150, 150], fill=12)
    return img


def save_bmp4(img, path):
    """PIL writes indexed pictures with 8 bits; this one keeps 4."""
    w, h = img.size
    palette = img.getpalette()[:48]
    stride = ((w + 1) // 2 + 3) & ~3
    rows = []
    for y in range(h - 1, -1, -1):
        px = [img.getpixel((x, y)) & 15 for x in range(w)] + [0]
        row = bytes(px[x] << 4 | px[x + 1] for x in range(0, w, 2))
        rows.append(row + b"\0" * (stride - len(row)))
    table = b"".join(bytes((palette[i * 3 + 2], palette[i * 3 + 1], palette[i * 3], 0)) for i in range(16))
    offset = 14 + 40 + len(table)
    with open(path, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", offset + stride * h, 0, 0, offset))
        f.write(struct.pack("<IiiHHIIiiII", 40, w, h, 1, 4, 0, stride * h, 3780, 3780, 16, 0))
        f.write(table + b"".join(rows))


def boat_bmp():
    img = sea().resize((256, 160), Image.Resampling.LANCZOS)
    return img


def mosaic():
    img = Image.new("RGB", (300, 200))
    d = ImageDraw.Draw(img)
    for y in range(0, 200, 20):
        for x in range(0, 300, 20):
            d.rectangle([x, y, x + 18, y + 18], fill=((x * 7 + y * 3) % 256, (x * 2 + 100) % 256, (y * 5 + 60) % 256))
    return img.quantize(colors=64)


def smiley(size):
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    s = size / 48
    d.ellipse([2 * s, 2 * s, 46 * s - 1, 46 * s - 1], fill=(255, 210, 40, 255), outline=(170, 110, 0, 255))
    d.ellipse([15 * s, 14 * s, 20 * s, 22 * s], fill=(40, 30, 0, 255))
    d.ellipse([28 * s, 14 * s, 33 * s, 22 * s], fill=(40, 30, 0, 255))
    d.arc([11 * s, 16 * s, 37 * s, 38 * s], 20, 160, fill=(120, 40, 0, 255), width=max(1, int(3 * s)))
    return img


class Wmf:
    """A placeable Windows metafile of pens, brushes and figures."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.records = []
        self.objects = 0
        self.record(0x020B, 0, 0)             # SetWindowOrg
        self.record(0x020C, height, width)    # SetWindowExt

    def record(self, function, *words):
        self.records.append(struct.pack("<IH", 3 + len(words), function) + struct.pack("<%dH" % len(words), *(w & 0xFFFF for w in words)))

    def figure(self, pen, brush, function, *words):
        r, g, b = pen
        self.record(0x02FA, 0, 2, 0, r | g << 8, b)           # CreatePenIndirect: solid, width 2
        br, bg, bb = brush
        self.record(0x02FC, 0, br | bg << 8, bb, 0)           # CreateBrushIndirect: solid
        self.record(0x012D, 0)                                # SelectObject pen
        self.record(0x012D, 1)                                # SelectObject brush
        self.record(function, *words)
        self.record(0x01F0, 0)                                # DeleteObject
        self.record(0x01F0, 1)
        self.objects = 2

    def rectangle(self, pen, brush, l, t, r, b):
        self.figure(pen, brush, 0x041B, b, r, t, l)

    def ellipse(self, pen, brush, l, t, r, b):
        self.figure(pen, brush, 0x0418, b, r, t, l)

    def polygon(self, pen, brush, points):
        words = [len(points)] + [c for p in points for c in p]
        self.figure(pen, brush, 0x0324, *words)

    def data(self):
        body = b"".join(self.records) + struct.pack("<IH", 3, 0)
        words = (18 + len(body)) // 2
        largest = max(len(r) for r in self.records) // 2
        header = struct.pack("<HHHIHIH", 1, 9, 0x0300, words, self.objects, largest, 0)
        place = struct.pack("<IhhhhhH", 0x9AC6CDD7, 0, 0, 0, self.width, self.height, 96)
        checksum = 0
        for (w,) in struct.iter_unpack("<H", place + b"\0\0\0\0"):
            checksum ^= w
        return place + struct.pack("<IH", 0, checksum) + header + body


def house():
    m = Wmf(320, 240)
    m.rectangle((0, 0, 0), (170, 215, 250), 0, 0, 320, 240)
    m.rectangle((0, 90, 0), (90, 180, 80), 0, 190, 320, 240)
    m.rectangle((90, 40, 20), (220, 170, 110), 80, 110, 220, 200)
    m.polygon((110, 30, 20), (190, 60, 40), [(70, 112), (150, 50), (230, 112)])
    m.rectangle((60, 40, 20), (120, 70, 40), 135, 145, 165, 200)
    m.rectangle((40, 40, 90), (250, 240, 150), 95, 130, 125, 160)
    m.ellipse((200, 150, 0), (255, 230, 60), 250, 20, 300, 70)
    return m.data()


def star():
    m = Wmf(240, 240)
    m.rectangle((20, 20, 80), (30, 30, 90), 0, 0, 240, 240)
    points = []
    for k in range(10):
        r = 110 if k % 2 == 0 else 45
        a = -math.pi / 2 + k * math.pi / 5
        points.append((int(round(120 + r * math.cos(a))), int(round(124 + r * math.sin(a)))))
    m.polygon((200, 140, 0), (255, 215, 40), points)
    m.ellipse((255, 255, 255), (255, 255, 255), 30, 30, 40, 40)
    m.ellipse((255, 255, 255), (255, 255, 255), 190, 200, 198, 208)
    return m.data()


def make_catalog(out):
    os.makedirs(out, exist_ok=True)
    sunset().save(os.path.join(out, "Закат.bmp"))
    boat_bmp().save(os.path.join(out, "Кораблик.bmp"))
    checks().save(os.path.join(out, "Шахматы.bmp"))
    save_bmp4(ornament(), os.path.join(out, "Орнамент.bmp"))
    mountains().save(os.path.join(out, "Горы.jpg"), quality=90)
    rainbow().save(os.path.join(out, "Радуга.jpg"), quality=90)
    flower().save(os.path.join(out, "Цветок.jpg"), quality=90)
    sea().save(os.path.join(out, "Море.jpg"), quality=90)
    mosaic().save(os.path.join(out, "Мозаика.gif"))
    with open(os.path.join(out, "Домик.wmf"), "wb") as f:
        f.write(house())
    with open(os.path.join(out, "Звезда.wmf"), "wb") as f:
        f.write(star())
    with tempfile.TemporaryDirectory() as tmp:
        sizes = []
        for size in (16, 32, 48):
            path = os.path.join(tmp, "smiley%d.png" % size)
            smiley(size).save(path)
            sizes.append(path)
        subprocess.run(["icotool", "-c", "-o", os.path.join(out, "Смайлик.ico")] + sizes, check=True)


def main():
    theme, out, stamp = sys.argv[1:4]
    for folder in ("ICONS_XP", "Ссылки"):
        shutil.rmtree(os.path.join(out, folder), ignore_errors=True)
    make_icons(theme, os.path.join(out, "ICONS_XP"))
    make_catalog(os.path.join(out, "Ссылки"))
    with open(stamp, "w") as f:
        f.write("made\n")


if __name__ == "__main__":
    main()
