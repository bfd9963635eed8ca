#!/usr/bin/env python3
"""Makes the game's icon, packaging/linux/outposts.png, from a frame of the game itself:
the player's base of the first conquest map as `outposts shot` draws it, cut out, scaled
down and given round corners.

    tools/icon.py [--outposts PATH]      # shoots the frame and writes the icon
    tools/icon.py --from FRAME.png       # cuts the icon from a frame shot before

Python 3, standard library only; the shot needs a display (xvfb-run -a tools/icon.py)."""
import argparse
import os
import struct
import subprocess
import tempfile
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
ICON = os.path.join(ROOT, "packaging", "linux", "outposts.png")
# The frame: scene11 at 2560x1440 after 30 frames; the player's base is centred at
# (343, 1078) with a radius of about 137 pixels. The cut shows it with a little of its roads.
SHOT = ["shot", "--scene", "scene11", "--frames", "30", "--window", "2560x1440"]
CENTRE, CUT, SIZE = (343, 1078), 352, 256


def read_png(path):
    """Width, height and rows of RGBA bytes of an 8-bit RGBA PNG without interlace."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour == 6 and interlace == 0, "only 8-bit RGBA without interlace"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride, rows, prev = width * 4, [], bytearray(width * 4)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b, c = prev[i], prev[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, rows


def write_png(path, width, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    header = struct.pack(">IIBBBBB", width, len(rows), 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
                chunk(b"IEND", b""))


def icon(rows):
    """The cut, scaled to SIZE by averaging, with round corners see-through."""
    x0, y0 = CENTRE[0] - CUT // 2, CENTRE[1] - CUT // 2
    out, corner = [], SIZE * 0.16
    for y in range(SIZE):
        line = bytearray()
        for x in range(SIZE):
            sx0, sx1 = x0 + x * CUT // SIZE, x0 + (x + 1) * CUT // SIZE
            sy0, sy1 = y0 + y * CUT // SIZE, y0 + (y + 1) * CUT // SIZE
            total, count = [0, 0, 0], 0
            for sy in range(sy0, max(sy1, sy0 + 1)):
                for sx in range(sx0, max(sx1, sx0 + 1)):
                    for k in range(3):
                        total[k] += rows[sy][sx * 4 + k]
                    count += 1
            dx = max(corner - x - 0.5, x + 0.5 - (SIZE - corner), 0)
            dy = max(corner - y - 0.5, y + 0.5 - (SIZE - corner), 0)
            alpha = max(0.0, min(1.0, corner - (dx * dx + dy * dy) ** 0.5 + 0.5)) if dx and dy else 1.0
            line += bytes([total[0] // count, total[1] // count, total[2] // count, round(alpha * 255)])
        out.append(line)
    return out


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--outposts", default=os.path.join(ROOT, "build", "release", "outposts"))
    parser.add_argument("--from", dest="frame")
    args = parser.parse_args()
    frame = args.frame
    if not frame:
        frame = os.path.join(tempfile.mkdtemp(), "frame.png")
        subprocess.run([args.outposts] + SHOT + ["--out", frame], check=True, stdout=subprocess.DEVNULL)
    width, height, rows = read_png(frame)
    assert (width, height) == (2560, 1440), "the frame must be 2560x1440"
    write_png(ICON, SIZE, icon(rows))
    print(os.path.relpath(ICON, ROOT))


if __name__ == "__main__":
    main()
