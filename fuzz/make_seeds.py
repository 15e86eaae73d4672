#!/usr/bin/env python3
"""Writes the fuzz targets' seed inputs into fuzz/corpus/<target>/.

Each seed is a small file of the kind that broke decoders of the time: runs past the end of a
line or of the picture, sizes in the header larger than the data, zero, huge or reversed sizes,
data cut short, a palette missing or short, a marker of any value, C0h bytes, clips placed or
sized past the end of their bank, lengths that wrap when the clip header is taken off, text
fields without their terminator, a last record cut short. fuzz_program's seeds are the input
scripts of the end-to-end tests (tests/e2e/*.cpp), as script text, and a few lists of actions.
fuzz_arj's are ARJ archives of stored and fastest-method members written here, and three that
Debian's arj made (methods 1 and 4, a link member), kept as they are.

    fuzz/make_seeds.py [corpus_dir]     (default: the corpus/ beside this script)
"""
import glob
import json
import os
import random
import re
import struct
import sys
import zlib

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "corpus")


def put(target, name, data):
    d = os.path.join(OUT, target)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, name), "wb") as f:
        f.write(bytes(data))


# --- catalog files: a 147-byte header, records of 1259 bytes -------------------------------

def header(records, name=b"DEMO", comment=b"CATALOGO"):
    return (name.ljust(70, b"\0") + comment.ljust(70, b"\0") + bytes([1, 0, 0]) +
            struct.pack("<i", records))


def record(nombre, lines=(), img=b"", dirp=b"", typo=0, alt=0, inst=b"", exe=b"", pad=b"\0"):
    r = bytes([typo]) + nombre.ljust(27, pad)[:27]
    body = list(lines) + [b""] * (32 - len(lines))
    r += b"".join(l.ljust(36, pad)[:36] for l in body)
    r += img.ljust(9, pad)[:9] + dirp.ljust(51, pad)[:51] + bytes([alt])
    r += inst.ljust(9, pad)[:9] + exe.ljust(9, pad)[:9]
    assert len(r) == 1259
    return r


def catalog_seeds():
    # Every field filled to its end with no terminator, the picture, run and install flags on.
    full = record(b"N" * 27, [bytes([0x41 + k % 26]) * 36 for k in range(32)], b"I" * 9,
                  b"D" * 51, typo=0x0F, alt=0x01, inst=b"S" * 9, exe=b"E" * 9, pad=b"X")
    put("catalog", "unterminated_fields.dat", header(0) + full)
    # A count far past the records there are, and a last record cut short.
    ok = record(b"PROGRAMA", [b"linea uno", b"linea dos"], b"FOTO", b"\\JUEGOS\\PROG", typo=0x09)
    put("catalog", "partial_last_record.dat", header(0x7FFFFFFF) + ok + ok[:300])
    # The lowest count, with the first record cut short.
    put("catalog", "short_first_record.dat", header(-0x80000000) + ok[:10])
    # A header cut short.
    put("catalog", "short_header.dat", header(3)[:100])


# --- the options file: the header, then the option word -------------------------------------

def options_seeds():
    h = header(0, b"\r\n\x07 - ZUMBEL - ", b"QX & ZUMBEL \r\n\x07\x1a")
    put("options", "valid.cfg", h + struct.pack("<H", 0x000D))
    put("options", "header_only.cfg", h)
    put("options", "one_byte_short.cfg", h + b"\x3f")
    put("options", "longer.cfg", h + struct.pack("<H", 0xFFFF) + b"\xAA" * 40)
    put("options", "empty.cfg", b"")


# --- PCX pictures ----------------------------------------------------------------------------

def pcx_header(xmin, ymin, xmax, ymax, bits, planes=1, bytes_line=640, first=0x0A, pal16=None):
    h = bytearray(128)
    h[0], h[1], h[2], h[3] = first, 5, 1, bits
    struct.pack_into("<HHHH", h, 4, xmin & 0xFFFF, ymin & 0xFFFF, xmax & 0xFFFF, ymax & 0xFFFF)
    if pal16 is not None:
        h[16:64] = pal16
    h[65] = planes
    struct.pack_into("<H", h, 66, bytes_line)
    return bytes(h)


def runs(pixels, value_of):
    """pixels pixels in runs of 63 (values from value_of(run number)), whatever the rows."""
    out = bytearray()
    n = 0
    while pixels > 0:
        k = min(63, pixels)
        out += bytes([0xC0 | k, value_of(n) & 0xFF])
        pixels -= k
        n += 1
    return bytes(out)


def palette(n=768):
    return bytes((i * 7) & 0xFF for i in range(n))


PAL16 = bytes((16 * (i // 3) + 40 * (i % 3)) & 0xFF for i in range(48))


def background_seeds():
    # The smallest whole picture (runs of 63 that run on across every row), marker and palette.
    body = runs(640 * 480, lambda n: n // 11)
    put("background", "whole_picture.pcx",
        pcx_header(0, 0, 639, 479, 8) + body + b"\x0C" + palette())
    # Runs over the end of a row, C0h bytes as plain pixels, runs of one, then the data ends.
    row = bytes([0xFF, 7]) * 11 + bytes([0xC0, 0xC0, 0xC1, 0xC0, 0xC1, 0xFF]) + bytes([0xE3, 9])
    put("background", "runs_past_row_end_cut_short.pcx", pcx_header(0, 0, 639, 479, 8) + row * 6)
    # Sizes the loader refuses: reversed, huge, zero; not 8 bits; not a PCX at all.
    put("background", "xmax_below_xmin.pcx", pcx_header(640, 0, 1, 479, 8) + row)
    put("background", "huge_sizes.pcx", pcx_header(0, 0, 0xFFFE, 0xFFFE, 8) + row)
    put("background", "zero_width.pcx", pcx_header(1, 0, 0, 479, 8) + row)
    put("background", "four_bits.pcx", pcx_header(0, 0, 639, 479, 4, 4, 80) + row)
    put("background", "not_pcx.pcx", pcx_header(0, 0, 639, 479, 8, first=0x0B))
    put("background", "header_cut_short.pcx", pcx_header(0, 0, 639, 479, 8)[:9])


def viewer_seeds():
    # 16 colours, 640 x 400, every byte there (odd length: shown with its music, these bytes).
    body = runs(128000, lambda n: (n * 37) % 251)
    data = pcx_header(0, 0, 639, 399, 1, 4, 80, pal16=PAL16) + body
    if len(data) % 2 == 0:
        data += b"\x0C"
    put("viewer", "sixteen_400_whole.pcx", data)
    # 16 colours, 640 x 480, runs across rows and C0h bytes, then cut short (even length).
    part = (bytes([0xFF, 0x55]) * 3 + bytes([0xC0, 0xC0, 0x12, 0xC1, 0xC0])) * 20
    put("viewer", "sixteen_480_cut_short.pcx",
        pcx_header(0, 0, 639, 479, 1, 4, 80, pal16=PAL16) + part + b"\x00")
    # The 256-colour path, cut short, then with a palette marker right after the header.
    put("viewer", "colour256_cut_short.pcx", pcx_header(0, 0, 639, 479, 8) + part)
    put("viewer", "colour256_400_marker_only.pcx",
        pcx_header(0, 0, 639, 399, 8) + b"\x0C" + palette(300))
    # Sizes other than the viewer's: two columns of 480 rows, 320 x 200, zero, huge, reversed.
    put("viewer", "narrow_480.pcx", pcx_header(0, 0, 1, 479, 1, 4, 1, pal16=PAL16) + part)
    put("viewer", "small_256.pcx", pcx_header(0, 0, 319, 199, 8) + part)
    put("viewer", "zero_width.pcx", pcx_header(0, 0, 0xFFFF, 479, 1, 4, 80) + part)
    put("viewer", "huge.pcx", pcx_header(0, 0, 0xFFFE, 0xFFFE, 1, 4, 80) + part)
    put("viewer", "xmax_below_xmin.pcx", pcx_header(639, 0, 0, 479, 1, 4, 80) + part[:40])
    put("viewer", "header_cut_short.pcx", pcx_header(0, 0, 639, 479, 1)[:20])


def icons_seeds():
    # The whole 320 x 200 sheet in runs that cross the rows, the marker and the palette.
    body = runs(320 * 200, lambda n: 240 + n % 16)
    put("icons", "whole_sheet.img", pcx_header(0, 0, 319, 199, 8) + body + b"\x0C" + palette())
    # The same size with its palette missing, the data cut short halfway.
    put("icons", "no_palette_cut_short.img", pcx_header(0, 0, 319, 199, 8) + body[:1000])
    # C0h bytes and runs past the end of a small sheet's rows and of the sheet itself.
    small = bytes([0xC0, 0xC0, 0xFF, 3, 0xC1, 0xC0]) * 30
    put("icons", "runs_past_small_sheet.img",
        pcx_header(0, 0, 7, 3, 8) + small + b"\x55" + palette(10))
    put("icons", "huge_width.img", pcx_header(0, 0, 0xFFFE, 2, 8) + small)
    put("icons", "xmax_below_xmin.img", pcx_header(300, 300, 0, 0, 8) + small)
    put("icons", "zero_size.img", pcx_header(5, 5, 4, 4, 8) + small[:12])
    put("icons", "not_pcx.img", b"\x0B" + pcx_header(0, 0, 319, 199, 8)[1:])
    put("icons", "header_cut_short.img", pcx_header(0, 0, 319, 199, 8)[:7])


# --- the sound bank: header, 19 entries (name, id, position, length), then the clips -----------

def clip(samples, rate):
    h = bytearray(32)
    struct.pack_into("<H", h, 24, rate)
    return bytes(h) + bytes((128 + (i * 13) % 97 - 48) & 0xFF for i in range(samples))


def bank(entries, clips):
    d = b""
    for k, (pos, ln) in enumerate(entries):
        d += (b"EFECTO%02d.WAV" % k)[:13].ljust(13, b"\0") + bytes([k]) + struct.pack(
            "<II", pos & 0xFFFFFFFF, ln & 0xFFFFFFFF)
    return header(18, b"ZUMBEL SONIDOS") + d + clips


def sndbank_seeds():
    dir_end = 147 + 19 * 22
    # Real clips: short ones, the third long enough to stream in more than one block.
    clips, entries, pos = b"", [], dir_end
    for k in range(19):
        c = clip(4096 + 300 if k == 2 else 40, 22050 if k == 2 else 11025)
        entries.append((pos, len(c)))
        clips += c
        pos += len(c)
    put("sndbank", "clips.snd", bank(entries, clips))
    # Positions and lengths that do not fit the bank: past its end, lengths below the clip header,
    # lengths that wrap when the header's 32 bytes are taken off, the whole file (-1), a
    # position that reads as negative, a rate of 0 and the highest rate.
    c = clip(64, 0) + clip(64, 0xFFFF)
    odd = [(dir_end, 96), (dir_end + 96, 96), (dir_end, 0x80000000), (dir_end, 0x8000001F),
           (dir_end, 0xFFFFFFFF), (dir_end, 0), (dir_end, 31), (dir_end, 32), (dir_end, 33),
           (0x7FFFFFFF, 100), (0xFFFFFFF0, 100), (dir_end + 150, 1000), (10**6, 64),
           (dir_end, 0x7FFFFFFF), (0, 0xFFFFFFE0), (dir_end + 191, 64), (dir_end, 0x80000010),
           (dir_end - 40, 96), (dir_end, 192)]
    put("sndbank", "bad_positions_and_lengths.snd", bank(odd, c))
    # A directory cut short.
    put("sndbank", "short_directory.snd", bank(entries, b"")[:200])


# --- the input script --------------------------------------------------------------------------

def script_seeds():
    put("script", "every_line.txt",
        b"# a comment\nkey enter\nkey alt+s\nkey ctrl+f1\ntype hola # not a comment\n"
        b"type  two blanks\nclick 10 20\nclick 5 6 right\npress 1 2\nrelease\nmove 639 479\n"
        b"wait 0\nwait 250\nscreenshot shot.png\nduring-sound key esc\n"
        b"during-sound screenshot s.png\n\n   \t\n")
    put("script", "refused.txt", b"key nosuchkey\n")
    put("script", "huge_numbers.txt",
        b"wait 99999999999\nclick 99999999999 -99999999999\nkey ctrl+f4294967301\n")
    put("script", "utf8_and_signs.txt",
        "type \u00f1and\u00fa \u20ac\nclick - 5\nmove -3 -4\nwait -1\n".encode())
    put("script", "nested.txt", b"during-sound during-sound key a\nduring-sound wait 5\n")


# --- zumbel-cd's catalog JSON -------------------------------------------------------------------

def catalog_json_seeds():
    doc = {
        "Cabecera": {"Nombre_del_Programa": "Demo", "Comentario_Inicial": "Juegos", "VerHi": 1,
                     "VerLow": 0, "Reservado": 0},
        "Programas": [{
            "Nombre": "Programa \u00d1",
            "Typo": {"T_Dibujo": True, "DOS_WINDOWS": False, "Install": True,
                     "Ejecutable": True, "Tipo_de_Programa": 3},
            "Comentario": ["l\u00ednea uno", "", "tres"],
            "N_Img": "FOTO", "Dir_P": "\\JUEGOS\\PROG",
            "Alt_Install": {"Usar_VGA_COPY": False, "Usar_ARJ": True, "Usar_ZIP": False,
                            "Usar_LHA": False, "Usar_XCopy": False, "Usar_Install_P": False,
                            "Manual_Automatico": True, "Reservado": False},
            "N_Install": "INSTALA", "N_Exe": "JUEGO.EXE"}, {"Nombre": "Segundo"}]}
    put("catalog_json", "valid.json", json.dumps(doc, ensure_ascii=False).encode())
    put("catalog_json", "records_count.json",
        b'{"Cabecera":{"Records":2147483647},"Programas":[{"Nombre":"A"}]}')
    put("catalog_json", "wrong_kinds.json",
        b'{"Cabecera":{"VerHi":256,"Records":18446744073709551615},'
        b'"Programas":[{"Nombre":5,"Comentario":"x","Typo":{"Install":1}}]}')
    put("catalog_json", "too_long.json",
        ('{"Programas":[{"Nombre":"' + "x" * 27 + '","N_Exe":"\u20ac","Dir_P":"a\\u0000b"}]}')
        .encode())
    put("catalog_json", "not_json.json", b'{"Programas":[{"Nombre":"A"}')
    put("catalog_json", "binary.dat", header(1) + record(b"BIN")[:400])


# --- PNG pictures ------------------------------------------------------------------------------

def png(w, h, color_type, bit_depth, rows, plte=None, trns=None, idat=None):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(
            ">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, bit_depth,
                                                            color_type, 0, 0, 0))
    if plte is not None:
        out += chunk(b"PLTE", plte)
    if trns is not None:
        out += chunk(b"tRNS", trns)
    raw = b"".join(b"\0" + r for r in rows)
    out += chunk(b"IDAT", idat if idat is not None else zlib.compress(raw))
    return out + chunk(b"IEND", b"")


def png_seeds():
    put("png", "rgba_2x2.png", png(2, 2, 6, 8, [b"\xff\0\0\xff\0\xff\0\x80", b"\0\0\xff\0" * 2]))
    put("png", "palette_3x2.png",
        png(3, 2, 3, 8, [b"\0\1\2", b"\2\1\0"], plte=b"\xff\0\0\0\xff\0\0\0\xff", trns=b"\x80"))
    put("png", "palette_index_past_plte.png", png(2, 1, 3, 4, [b"\x1f"], plte=b"\0\0\0"))
    put("png", "gray16_1x1.png", png(1, 1, 0, 16, [b"\x12\x34"]))
    put("png", "huge_declared.png", png(100000, 100000, 2, 8, [b"\0\0\0"]))
    put("png", "zero_width.png", png(0, 5, 2, 8, [b""] * 5))
    put("png", "idat_cut_short.png", png(8, 8, 2, 8, [], idat=zlib.compress(b"\0" * 200)[:9]))


# --- the whole program: the end-to-end tests' scripts ---------------------------------------

SCRIPT_VERBS = {"key", "type", "click", "press", "release", "move", "wait", "pad", "during-sound"}
C_STRING = re.compile(r'"((?:[^"\\\n]|\\.)*)"')


# --- ARJ archives: a main header, members' headers each with its bytes, an end mark ------------


def arj_header(flags, method, ftype, packed, size, crc, name, first=30, ext=b""):
    basic = (bytes([first, 11, 1, 0, flags, method, ftype, 0]) +
             struct.pack("<IIIIHH", 0x5A210000, packed, size, crc, 0, 0x20) + b"\0\0" +
             b"\0" * (first - 30) + name + b"\0\0")
    out = b"\x60\xea" + struct.pack("<H", len(basic)) + basic + struct.pack("<I", zlib.crc32(basic))
    if ext:
        out += struct.pack("<H", len(ext)) + ext + struct.pack("<I", zlib.crc32(ext))
    return out + b"\0\0"


def arj(members, main_flags=0):
    """members: (name, data, flags, method, type, packed bytes or None for data stored)."""
    out = arj_header(main_flags, 0, 2, 0, 0, 0, b"A.ARJ")
    for name, data, flags, method, ftype, packed in members:
        packed = data if packed is None else packed
        out += arj_header(flags, method, ftype, len(packed), len(data), zlib.crc32(data), name) + packed
    return out + b"\x60\xea\0\0"


def arj_fastest(data):
    """Method 4: a literal each byte, or a match of the bytes 5 back when they repeat."""
    bits = []

    def ranged(v, start, stop):
        width, plus, power = start, 0, 1 << start
        while width < stop and v >= plus + power:
            bits.append(1)
            plus, power, width = plus + power, power << 1, width + 1
        if width < stop:
            bits.append(0)
        bits.extend((v - plus) >> (width - 1 - i) & 1 for i in range(width))

    i = 0
    while i < len(data):
        n = 0
        while i >= 5 and i + n < len(data) and n < 256 and data[i + n] == data[i + n - 5]:
            n += 1
        if n >= 3:
            ranged(n - 2, 0, 7)
            ranged(4, 9, 13)
            i += n
        else:
            ranged(0, 0, 7)
            bits.extend(data[i] >> (7 - k) & 1 for k in range(8))
            i += 1
    bits += [0] * (-len(bits) % 8)
    return bytes(int("".join(map(str, bits[k:k + 8])), 2) for k in range(0, len(bits), 8))


def arj_seeds():
    hola = b"hola hola hola hola\r\n"
    put("arj", "stored.arj", arj([(b"DATOS", b"", 0, 0, 3, None), (b"DATOS/F.TXT", hola, 0, 0, 0, None)]))
    put("arj", "fastest.arj", arj([(b"F.TXT", hola * 4, 0, 4, 0, arj_fastest(hola * 4))]))
    put("arj", "fastest_cut.arj", arj([(b"F.TXT", hola * 4, 0, 4, 0, arj_fastest(hola * 4)[:7])]))
    put("arj", "after_stub.exe", b"MZ" + b"\0" * 510 + arj([(b"F.TXT", hola, 0, 0, 0, None)]))
    put("arj", "climbs.arj", arj([(b"..\\..\\EVIL.TXT", hola, 0, 0, 0, None)]))
    put("arj", "garbled.arj", arj([(b"F.TXT", hola, 1, 1, 0, None)], main_flags=1))
    put("arj", "volume.arj", arj([(b"F.TXT", hola, 4, 0, 0, None)], main_flags=4))
    put("arj", "method7.arj", arj([(b"F.TXT", hola, 0, 7, 0, None)]))
    put("arj", "method1_garbage.arj", arj([(b"F.TXT", hola, 0, 1, 0, b"\xff" * 40)]))
    put("arj", "huge_size.arj", arj_header(0, 0, 2, 0, 0, 0, b"A.ARJ") +
        arj_header(0, 4, 0, 4, 0xFFFFFFF0, 0, b"F.TXT") + b"\x20\x12\x48\xff" + b"\x60\xea\0\0")
    put("arj", "link.arj", arj_header(0, 0, 2, 0, 0, 0, b"A.ARJ") +
        arj_header(0, 0, 6, 0, 0, 0, b"LNK", ext=b"U\0\x45A.TXT") + b"\x60\xea\0\0")
    put("arj", "no_end.arj", arj([(b"F.TXT", hola, 0, 0, 0, None)])[:-4])


def c_unescape(s):
    out, i = [], 0
    while i < len(s):
        if s[i] == "\\" and i + 1 < len(s):
            n = s[i + 1]
            i += 2
            if n == "x":
                m = re.match(r"[0-9a-fA-F]+", s[i:])
                out.append(chr(int(m.group(), 16)))
                i += m.end()
            else:
                out.append({"n": "\n", "t": "\t", "r": "\r", "0": "\0"}.get(n, n))
        else:
            out.append(s[i])
            i += 1
    return "".join(out)


def string_chains(code):
    """The texts of the string literals of code, those joined by + or nothing into one."""
    chains, cur, last = [], "", None
    for m in C_STRING.finditer(code):
        if last is not None and re.search(r"[,;{}]", code[last:m.start()]):
            chains.append(cur)
            cur = ""
        cur += c_unescape(m.group(1))
        last = m.end()
    if last is not None:
        chains.append(cur)
    return chains


def script_lines(text):
    lines = []
    for line in text.split("\n"):
        w = line.split()
        if not w or w[0] not in SCRIPT_VERBS:
            continue
        if (w[1] if w[0] == "during-sound" and len(w) > 1 else w[0]) != "screenshot":
            lines.append(line)
    return lines


def program_seeds():
    # Each test's longest script, with the background its file asks for (-1 when none); the
    # target drops what it cannot use (screenshots, long waits, lines a variable completed).
    seen = set()
    for path in sorted(glob.glob(os.path.join(os.path.dirname(__file__), "..", "tests", "e2e",
                                              "*.cpp"))):
        src = re.sub(r"//[^\n]*", "", open(path, encoding="utf-8").read())
        background = re.search(r'"(-[0-9])"', src)
        args = background.group(1) if background else "-1"
        for test in re.split(r"\n(?=TEST(?:_F)?\()", src)[1:]:
            name = re.match(r"TEST(?:_F)?\(\w+,\s*(\w+)\)", test).group(1)
            lines = max((script_lines(c) for c in string_chains(test)), key=len, default=[])
            script = "\n".join(lines) + "\n"
            if not lines or script in seen:
                continue
            seen.add(script)
            base = os.path.basename(path)[:-len("_test.cpp")]
            put("program", "%s_%s.txt" % (base, name), ("#! %s\n%s" % (args, script)).encode())
    # The demo CD's own installs, which the tests' CD trees do not have: Batalla Naval (ARJ), La
    # Serpiente (PKUNZIP), Tres en Raya (its own installer), rows 7, 6 and 8 of the first list.
    for name, row, target in (("arj", 7, "C:\\NAVAL"), ("zip", 6, "C:\\SERP"), ("own", 8, "")):
        dialog = ("type %s\nkey esc\n" % target) if target else ""
        put("program", "demo_install_%s.txt" % name,
            ("#! -1\nkey alt+f%d\nkey alt+i\n%skey alt+a\nkey alt+s\n" % (row, dialog)).encode())
    # Lists of actions, bytes as the fuzzer makes them (program_input.h).
    rng = random.Random(1)
    for k in range(4):
        put("program", "actions_%d.bin" % k, rng.randbytes(48 + 48 * k))


catalog_seeds()
options_seeds()
background_seeds()
viewer_seeds()
icons_seeds()
sndbank_seeds()
script_seeds()
catalog_json_seeds()
png_seeds()
arj_seeds()
program_seeds()
