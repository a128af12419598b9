#!/usr/bin/env python3
"""Writes the Windows icon of the programs, packaging/windows/nerio-config.ico.

It holds the program's own 16 x 16 and 32 x 32 icons in 16 colours, as
4-bit bitmaps with a transparency mask (src/window/desktop, drawn by
scripts/draw-icon.py), and the theme's 48 and 256 pixel icons as PNG images
(packaging/icons), which Windows reads from an icon since Vista.

Usage: scripts/make-windows-icon.py [output file]
Only the Python standard library is needed.
"""
import struct
import sys
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent


def png_chunks(data):
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError('not a PNG file')
    at = 8
    while at < len(data):
        length, kind = struct.unpack('>I4s', data[at:at + 8])
        yield kind, data[at + 8:at + 8 + length]
        at += 12 + length


def indexed_pixels(data):
    """Size, palette (RGBA) and rows of palette indices of a 4-bit indexed PNG."""
    chunks = list(png_chunks(data))
    header = dict(chunks)[b'IHDR']
    width, height, depth, colour_type, _, _, interlace = struct.unpack('>IIBBBBB', header)
    if (depth, colour_type, interlace) != (4, 3, 0):
        raise ValueError('expected a 4-bit indexed PNG without interlacing')
    rgb = dict(chunks)[b'PLTE']
    alpha = dict(chunks).get(b'tRNS', b'')
    palette = [(*rgb[i:i + 3], alpha[i // 3] if i // 3 < len(alpha) else 255) for i in range(0, len(rgb), 3)]
    raw = zlib.decompress(b''.join(body for kind, body in chunks if kind == b'IDAT'))
    stride = (width * depth + 7) // 8
    rows, previous = [], bytes(stride)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, line = line[0], bytearray(line[1:])
        for x in range(stride):
            left = line[x - 1] if x else 0
            up, up_left = previous[x], previous[x - 1] if x else 0
            if kind == 1:
                line[x] = (line[x] + left) & 0xFF
            elif kind == 2:
                line[x] = (line[x] + up) & 0xFF
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 0xFF
            elif kind == 4:
                guess = left + up - up_left
                nearest = min((abs(guess - left), 0, left), (abs(guess - up), 1, up), (abs(guess - up_left), 2, up_left))
                line[x] = (line[x] + nearest[2]) & 0xFF
        previous = bytes(line)
        rows.append([(line[x // 2] >> (4 - 4 * (x % 2))) & 0xF for x in range(width)])
    return width, height, palette, rows


def padded(row_bytes):
    return row_bytes + bytes(-len(row_bytes) % 4)


def bitmap_entry(png):
    """A 4-bit icon bitmap: header, 16-colour table, colours and mask, bottom row first."""
    width, height, palette, rows = indexed_pixels(png)
    if len(palette) > 16:
        raise ValueError('more than 16 colours')
    palette += [(0, 0, 0, 0)] * (16 - len(palette))
    # Clear pixels are black in the colour plane, as the mask asks.
    table = b''.join(bytes((b, g, r, 0)) if a else bytes(4) for r, g, b, a in palette)
    colours = mask = b''
    for row in reversed(rows):
        colours += padded(bytes((row[x] << 4) | (row[x + 1] if x + 1 < width else 0) for x in range(0, width, 2)))
        bits = [1 if palette[index][3] == 0 else 0 for index in row]
        mask += padded(bytes(sum(bit << (7 - i) for i, bit in enumerate(bits[x:x + 8])) for x in range(0, width, 8)))
    header = struct.pack('<IiiHHIIiiII', 40, width, 2 * height, 1, 4, 0, len(colours) + len(mask), 0, 0, 16, 0)
    return width, 16, 4, header + table + colours + mask


def png_entry(png):
    width, _, depth, colour_type = struct.unpack('>IIBB', dict(png_chunks(png))[b'IHDR'][:10])
    if (depth, colour_type) != (8, 6):
        raise ValueError('expected an 8-bit RGBA PNG')
    return width, 0, 32, png


def icon(entries):
    directory = struct.pack('<HHH', 0, 1, len(entries))
    offset = len(directory) + 16 * len(entries)
    images = b''
    for size, colours, bits, image in entries:
        # A size of 256 is written as 0.
        directory += struct.pack('<BBBBHHII', size % 256, size % 256, colours, 0, 1, bits, len(image), offset + len(images))
        images += image
    return directory + images


def main():
    target = Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / 'packaging/windows/nerio-config.ico'
    entries = [bitmap_entry((ROOT / f'src/window/desktop/nerio-config-{size}.png').read_bytes()) for size in (16, 32)]
    entries += [png_entry((ROOT / f'packaging/icons/nerio-config-{size}.png').read_bytes()) for size in (48, 256)]
    target.write_bytes(icon(entries))


if __name__ == '__main__':
    main()
