#!/usr/bin/env python3
"""Draws the window program's pictures that have no source elsewhere and writes them beside
this script: hand.cur (a 32 x 32 monochrome pointing hand, hot spot at the fingertip, 6, 0) and
compare.avi (the run's animation: 48 x 50 pixels, 64 colours, 23 frames at 7 frames per second,
each frame an RLE8-compressed key frame: a scan line passing over two folders). The icon and the
banner come from res/ through make-pictures.sh."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

# --- Cursor ---------------------------------------------------------------------------------------
# X black, . white, anything else transparent; row 0 is the top.
HAND = [
    "     XX",
    "    X..X",
    "    X..X",
    "    X..X",
    "    X..X",
    "    X..XXX",
    "    X..X..XXX",
    "    X..X..X..XX",
    " XX X..X..X..X.X",
    "X..XX........X..X",
    "X...X...........X",
    " X..X...........X",
    "  X.............X",
    "  X.............X",
    "   X............X",
    "   X...........X",
    "    X..........X",
    "    X.........X",
    "     X........X",
    "     X........X",
    "     XXXXXXXXXX",
]


def cursor_bytes():
    size = 32
    xor_rows, and_rows = [], []
    for y in range(size):
        line = HAND[y] if y < len(HAND) else ""
        xor_bits, and_bits = 0, 0
        for x in range(size):
            ch = line[x] if x < len(line) else " "
            xor_bits <<= 1
            and_bits <<= 1
            if ch == ".":
                xor_bits |= 1
            elif ch != "X":
                and_bits |= 1
        xor_rows.append(struct.pack(">I", xor_bits))
        and_rows.append(struct.pack(">I", and_bits))
    # DIB rows go bottom-up.
    image = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 1, 0, 0, 0, 0, 2, 0)
    image += struct.pack("<II", 0x000000, 0xFFFFFF)
    image += b"".join(reversed(xor_rows)) + b"".join(reversed(and_rows))
    header = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", size, size, 2, 0, 6, 0, len(image), 6 + 16)
    return header + entry + image


# --- Animation ------------------------------------------------------------------------------------
WIDTH, HEIGHT, FRAMES, COLOURS = 48, 50, 23, 64
MICROSECONDS_PER_FRAME = 142857


def palette():
    # 0 background (the transparent colour: the first pixel), then the pictures' colours; the
    # rest grey steps, so that the clip has 64 colours.
    base = [(0xF0, 0xF0, 0xF0), (0x40, 0x40, 0x40), (0xF2, 0xC1, 0x4E), (0x8A, 0x64, 0x12),
            (0x9F, 0xD3, 0xF5), (0x2C, 0x5D, 0x8F), (0xD0, 0x20, 0x20), (0xFF, 0xFF, 0xFF)]
    greys = [(g, g, g) for g in range(0, 256, 256 // (COLOURS - len(base)))]
    colours = (base + greys)[:COLOURS]
    return b"".join(struct.pack("BBBB", b, g, r, 0) for (r, g, b) in colours)


def frame_pixels(n):
    px = [[0] * WIDTH for _ in range(HEIGHT)]

    def rect(x0, y0, x1, y1, fill, edge):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                px[y][x] = edge if x in (x0, x1) or y in (y0, y1) else fill

    # Two folders, each with its tab; the left one yellow, the right one blue.
    rect(2, 14, 20, 34, 2, 3)
    rect(2, 10, 9, 14, 2, 3)
    rect(27, 14, 45, 34, 4, 5)
    rect(27, 10, 34, 14, 4, 5)
    # Lines joining them, one lit per frame in turn.
    for i, y in enumerate((18, 24, 30)):
        for x in range(21, 27):
            px[y][x] = 6 if (n // 3) % 3 == i else 1
    # The scan line moving down over both folders and back up.
    step = n if n < 12 else 22 - n
    y = 12 + step * 2
    for x in range(2, 46):
        if px[y][x] in (2, 4):
            px[y][x] = 7
    # A progress row of dots at the bottom.
    for i in range(FRAMES):
        x = 1 + i * 2
        px[44][x] = 5 if i <= n else 1
    return px


def rle8_frame(px):
    out = bytearray()
    # DIB rows go bottom-up; each row ends with an end-of-line mark, the frame with end of bitmap.
    for row in reversed(px):
        x = 0
        while x < WIDTH:
            run = 1
            while x + run < WIDTH and row[x + run] == row[x] and run < 255:
                run += 1
            out += bytes((run, row[x]))
            x += run
        out += b"\x00\x00"
    out[-2:] = b"\x00\x01"
    return bytes(out)


def chunk(fourcc, data):
    pad = b"\x00" if len(data) % 2 else b""
    return fourcc + struct.pack("<I", len(data)) + data + pad


def riff_list(kind, fourcc, data):
    return kind + struct.pack("<I", len(data) + 4) + fourcc + data


def avi_bytes():
    frames = [rle8_frame(frame_pixels(n)) for n in range(FRAMES)]
    biggest = max(len(f) for f in frames)
    avih = struct.pack("<IIIIIIIIII4I", MICROSECONDS_PER_FRAME, biggest * 7, 0, 0x10, FRAMES, 0, 1,
                       biggest, WIDTH, HEIGHT, 0, 0, 0, 0)
    strh = struct.pack("<4s4sIHHIIIIIIIIhhhh", b"vids", b"\x00\x00\x00\x00", 0, 0, 0, 0,
                       MICROSECONDS_PER_FRAME, 1000000, 0, FRAMES, biggest, 0xFFFFFFFF, 0, 0, 0,
                       WIDTH, HEIGHT)
    strf = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 8, 1, biggest, 0, 0, COLOURS,
                       COLOURS) + palette()
    hdrl = riff_list(b"LIST", b"hdrl",
                     chunk(b"avih", avih) +
                     riff_list(b"LIST", b"strl", chunk(b"strh", strh) + chunk(b"strf", strf)))
    movi_data = b""
    index = b""
    for f in frames:
        # Offsets count from the 'movi' word of the list.
        index += struct.pack("<4sIII", b"00dc", 0x10, 4 + len(movi_data), len(f))
        movi_data += chunk(b"00dc", f)
    movi = riff_list(b"LIST", b"movi", movi_data)
    return riff_list(b"RIFF", b"AVI ", hdrl + movi + chunk(b"idx1", index))


if __name__ == "__main__":
    with open(os.path.join(HERE, "hand.cur"), "wb") as f:
        f.write(cursor_bytes())
    with open(os.path.join(HERE, "compare.avi"), "wb") as f:
        f.write(avi_bytes())
