#!/usr/bin/env python3
"""Composes the atlas sheets of assets/armatures/sheets.json from the part pictures.

    python3 tools/layoutgen/sheets.py --assets build/default/assets [--out DIR]

Each sheet is a transparent RGBA picture of the listed size with every part picture pasted
unscaled at its top-left corner (x, y). The part pictures come from tools/assetgen's output
(--assets, normally build/<preset>/assets); the sheets are written there too unless --out names
another folder. This is the reference for the picture generator, which owns the pictures and
makes the same sheets in the build (tools/assetgen --sheets).

Standard library only: PNG is read (8-bit greyscale, RGB, RGBA, grey+alpha; not interlaced) and
written by hand.
"""

import argparse
import json
import os
import struct
import sys
import zlib


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def read_png(path):
    """(width, height, RGBA bytearray) of a PNG file."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("%s is not a PNG" % path)
    pos, idat, ihdr = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            ihdr = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
        pos += 12 + length
    width, height, depth, colour, _comp, _filt, interlace = ihdr
    channels = {0: 1, 2: 3, 4: 2, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace:
        raise ValueError("%s: only 8-bit, non-interlaced grey/RGB/RGBA pictures are read" % path)
    raw = zlib.decompress(b"".join(idat))
    stride = width * channels
    out = bytearray(width * height * 4)
    prev = bytearray(stride)
    for y in range(height):
        base = y * (stride + 1)
        ftype = raw[base]
        line = bytearray(raw[base + 1:base + 1 + stride])
        if ftype == 1:
            for i in range(channels, stride):
                line[i] = (line[i] + line[i - channels]) & 255
        elif ftype == 2:
            for i in range(stride):
                line[i] = (line[i] + prev[i]) & 255
        elif ftype == 3:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 255
        elif ftype == 4:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                upleft = prev[i - channels] if i >= channels else 0
                line[i] = (line[i] + _paeth(left, prev[i], upleft)) & 255
        row = y * width * 4
        if channels == 4:
            out[row:row + width * 4] = line
        else:
            for x in range(width):
                px = line[x * channels:(x + 1) * channels]
                if channels == 3:
                    r, g, b, a = px[0], px[1], px[2], 255
                elif channels == 2:
                    r = g = b = px[0]
                    a = px[1]
                else:
                    r = g = b = px[0]
                    a = 255
                out[row + 4 * x:row + 4 * x + 4] = bytes((r, g, b, a))
        prev = line
    return width, height, out


def write_png(path, width, height, rgba):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff)

    raw = bytearray()
    for y in range(height):
        raw.append(0)
        raw += rgba[y * width * 4:(y + 1) * width * 4]
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def compose(sheet, assets):
    w, h = sheet["width"], sheet["height"]
    canvas = bytearray(w * h * 4)
    for part in sheet["parts"]:
        pw, ph, pix = read_png(os.path.join(assets, part["picture"]))
        x0, y0 = part["x"], part["y"]
        if x0 + pw > w or y0 + ph > h:
            raise ValueError("%s does not fit its place on %s" % (part["picture"], sheet["picture"]))
        for y in range(ph):
            dst = ((y0 + y) * w + x0) * 4
            canvas[dst:dst + pw * 4] = pix[y * pw * 4:(y + 1) * pw * 4]
    return w, h, canvas


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--assets", required=True, help="folder holding the part pictures and armatures/sheets.json")
    ap.add_argument("--out", help="where to write the sheets (default: the --assets folder)")
    args = ap.parse_args(argv)
    out = args.out or args.assets
    with open(os.path.join(args.assets, "armatures", "sheets.json"), encoding="utf-8") as f:
        sheets = json.load(f)["sheets"]
    for sheet in sheets:
        w, h, canvas = compose(sheet, args.assets)
        write_png(os.path.join(out, sheet["picture"]), w, h, canvas)
    print("sheets: %d written to %s" % (len(sheets), out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
