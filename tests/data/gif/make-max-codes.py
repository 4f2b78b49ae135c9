#!/usr/bin/env python3
# Writes max-codes-11.gif: 100 x 100 pixels of a 256-colour table coded with
# an LZW minimum code size of 11, so that every code is 12 bits wide and the
# code table fills to its last code (4095) and goes on without a clear code.
# Pixel (x, y) has index ((31x + 17y) ^ xy) & 255; colour i is (i, 255 - i, 5i & 255).
#   make-max-codes.py OUT.gif
import struct, sys
W = H = 100
MIN = 11
def index(x, y): return ((x * 31 + y * 17) ^ (x * y)) & 255
pixels = [index(x, y) for y in range(H) for x in range(W)]
clear, end = 1 << MIN, (1 << MIN) + 1
codes = [clear]
table = {}
nxt = end + 1
cur = None
added = 0
for p in pixels:
    if cur is None:
        cur = (p,); continue
    cand = cur + (p,)
    if cand in table or len(cand) == 1:
        cur = cand; continue
    codes.append(table[cur] if len(cur) > 1 else cur[0])
    if nxt < 4096:
        table[cand] = nxt; nxt += 1
    cur = (p,)
codes.append(table[cur] if len(cur) > 1 else cur[0])
codes.append(end)
# pack: width is MIN+1 = 12 throughout (it never grows past 12)
bits = 0; acc = 0; data = bytearray()
for c in codes:
    acc |= c << bits; bits += 12
    while bits >= 8:
        data.append(acc & 255); acc >>= 8; bits -= 8
if bits: data.append(acc & 255)
out = bytearray(b'GIF89a') + struct.pack('<HHBBB', W, H, 0xF7, 0, 0)
for i in range(256): out += bytes((i, 255 - i, (i * 5) & 255))
out += b'\x2c' + struct.pack('<HHHHB', 0, 0, W, H, 0) + bytes((MIN,))
for i in range(0, len(data), 255):
    blk = data[i:i + 255]; out += bytes((len(blk),)) + blk
out += b'\x00\x3b'
open(sys.argv[1], 'wb').write(out)
print(len(out), 'bytes,', len(codes), 'codes, table full:', nxt == 4096)
