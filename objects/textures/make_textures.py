#!/usr/bin/python3
"""Draws the textures offered by the texture fill: small tiles that repeat
without a seam.

usage: make_textures.py OUTPUT_FOLDER
"""
import math
import os
import random
import sys

from PIL import Image, ImageDraw

SIZE = 64


def bricks():
    img = Image.new("RGB", (SIZE, SIZE), (190, 190, 180))
    d = ImageDraw.Draw(img)
    for row in range(4):
        y = row * 16
        shift = 0 if row % 2 == 0 else 16
        for col in range(-1, 2):
            x = col * 32 + shift
            d.rectangle([x + 1, y + 1, x + 30, y + 14], fill=(160, 60 + 8 * row, 40))
    return img


def checks():
    img = Image.new("RGB", (SIZE, SIZE), (255, 255, 255))
    d = ImageDraw.Draw(img)
    for y in range(0, SIZE, 16):
        for x in range(0, SIZE, 16):
            if (x // 16 + y // 16) % 2 == 0:
                d.rectangle([x, y, x + 15, y + 15], fill=(40, 90, 160))
    return img


def waves():
    img = Image.new("RGB", (SIZE, SIZE))
    px = img.load()
    for y in range(SIZE):
        for x in range(SIZE):
            v = math.sin(2 * math.pi * (x / SIZE + 2 * y / SIZE)) + math.sin(2 * math.pi * 3 * x / SIZE)
            t = (v + 2) / 4
            px[x, y] = (int(30 + 60 * t), int(110 + 90 * t), int(170 + 80 * t))
    return img


def sand():
    rnd = random.Random(7)  # the same grains in every build
    img = Image.new("RGB", (SIZE, SIZE))
    px = img.load()
    for y in range(SIZE):
        for x in range(SIZE):
            g = rnd.randint(-25, 25)
            px[x, y] = (214 + g // 2, 190 + g // 2, 140 + g)
    return img


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    os.makedirs(sys.argv[1], exist_ok=True)
    for name, draw in (("bricks", bricks), ("checks", checks), ("waves", waves), ("sand", sand)):
        draw().save(os.path.join(sys.argv[1], name + ".bmp"))


if __name__ == "__main__":
    main()
