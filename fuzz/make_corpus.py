#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpora into fuzz/corpus/<target>/.

The seeds are committed; run this again only to change them. Each is
small and made here from the formats' own rules, so what a seed holds can
be read in this file.
"""
import hashlib
import pathlib
import shutil
import struct

HERE = pathlib.Path(__file__).resolve().parent
CORPUS = HERE / "corpus"


def write(target, name, data):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data if isinstance(data, bytes) else data.encode("latin-1"))


# --- results_file: 26 records of 40 bytes, then seven totals of 10 -------------

def results(records, totals, size=1110):
    image = bytearray(b" " * 1110)
    for k, (name, result, elapsed) in enumerate(records):
        at = k * 40
        for offset, text, width in ((0, name, 20), (20, result, 10), (30, elapsed, 10)):
            raw = text.encode("latin-1")[:width]
            image[at + offset:at + offset + len(raw)] = raw
    for i, text in enumerate(totals):
        raw = text.encode("latin-1")[:10]
        image[1040 + 10 * i:1040 + 10 * i + len(raw)] = raw
    data = bytes(image)
    return data[:size] if size <= 1110 else data + b"x" * (size - 1110)


three = [("FU1 Blown", "Correct", "00:01:12"), ("R1.2 Welded Shut", "Incorrect", "00:04:30"),
         ("Valve Spool Stuck", "Correct", "00:02:05")]
write("results_file", "three_problems.vtr", results(three, ["3", "3", "2", "66", "00:07:47", "00:02:35", "1"]))
names = ["FU2 Blown", "PB1 Welded Shut", "PB2 Poor Contacts", "R1.1 Poor Contacts", "R2.3 Welded Shut",
         "Sol A Defective Coil", "R2.2 Welded Shut"]
full = [(names[k % len(names)], "Correct" if k % 3 else "Incorrect", "00:00:%02d" % k) for k in range(26)]
write("results_file", "all_26.vtr", results(full, ["26", "26", "17", "65", "00:12:00", "00:00:27", "0"]))
write("results_file", "blank.vtr", results([], []))
write("results_file", "cut_in_the_totals.vtr", results(three, ["3", "3", "2", "66"], size=1072))
write("results_file", "longer_than_1110.vtr", results(three, ["3", "3", "3", "100"], size=1300))
write("results_file", "count_past_26.vtr", results(three, ["999", "3", "1", "33"]))
write("results_file", "count_with_fraction.vtr", results(three, [" +2.75", "2", "2", "100"]))
write("results_file", "negative_count.vtr", results(three, ["-3", "3", "2", "66"]))
write("results_file", "empty.vtr", b"")


# --- password_line: "pbkdf2-sha256:<work>:<salt>:<hash>" or the scrambled hex --

def hashed(password, salt, work):
    digest = hashlib.pbkdf2_hmac("sha256", password.encode("utf-8"), salt, work, 32)
    return "pbkdf2-sha256:%d:%s:%s" % (work, salt.hex(), digest.hex())


salt = bytes(range(0x10, 0x20))
line = hashed("relay-R1", salt, 600000)
write("password_line", "hashed_lf.txt", line + "\n")
write("password_line", "hashed_crlf.txt", line + "\r\n")
write("password_line", "hashed_upper_hex.txt", line[:21] + line[21:].upper())
write("password_line", "hashed_floor.txt", hashed("Wägner", bytes(16), 100000))
write("password_line", "hashed_ceiling.txt", line.replace(":600000:", ":1000000:"))
write("password_line", "work_past_ceiling.txt", line.replace(":600000:", ":1000001:"))
write("password_line", "work_leading_zero.txt", line.replace(":600000:", ":0600000:"))
write("password_line", "fifth_field.txt", line + ":00\n")
write("password_line", "scrambled.txt", bytes(b ^ 0x5A for b in "Test Master".encode("latin-1")).hex())
write("password_line", "scrambled_latin1.txt", bytes(b ^ 0x5A for b in "Grüße €".encode("cp1252")).hex().upper())
write("password_line", "scrambled_odd.txt", "0e3f290")
write("password_line", "blank.txt", " \t\r\n")
write("password_line", "past_4096_bytes.txt", "0e" * 2049)


# --- circuit_description: four bytes of header, then the text --------------------
# The target also cuts the whole input as it is; the header puts a run of
# blanks of the first 16 bits' length at the place of the next 16 bits.

ABBR = "Abreviation Definitions:"
IN = "Circuit Logic: Direction = IN"
STOP = "Circuit Logic: STOP"
OUT = "Circuit Logic: Direction = OUT"
REACH = 32767


def padded(text, before_marker, begins_at):
    """The header that makes `before_marker` begin at 0-based `begins_at`."""
    at = text.index(before_marker)
    return struct.pack("<HH", begins_at - at, at) + text.encode("latin-1")


small = ("Gear shifter\r\n" + ABBR + " PB = push button\r\n" + IN + " R1 pulls in\r\n" +
         STOP + " all drops out\r\n" + OUT + " R2 pulls in\r\n")
write("circuit_description", "in_order.txt", struct.pack("<HH", 0, 0) + small.encode("latin-1"))
# The last marker begins at the 32767th character (inside the reach) and at the 32768th (past it).
write("circuit_description", "out_at_reach.txt", padded(small, OUT, REACH - 1))
write("circuit_description", "out_past_reach.txt", padded(small, OUT, REACH))
# The Stop marker just inside, so the Out marker is past: nothing is cut.
write("circuit_description", "stop_at_reach.txt", padded(small, STOP, REACH - 1))
# The abbreviations begin just inside and just past the reach.
write("circuit_description", "abbreviations_at_reach.txt", padded(small, ABBR, REACH - 1))
write("circuit_description", "abbreviations_past_reach.txt", padded(small, ABBR, REACH))
write("circuit_description", "out_missing.txt",
      struct.pack("<HH", 0, 0) + small.replace(OUT, "Circuit Logic: Direction = 0UT").encode("latin-1"))
write("circuit_description", "stop_before_in.txt",
      struct.pack("<HH", 0, 0) + (ABBR + " x\r\n" + STOP + " y\r\n" + IN + " z\r\n" + OUT + "\r\n").encode("latin-1"))
write("circuit_description", "marker_in_introduction.txt",
      struct.pack("<HH", 0, 0) + ("See " + OUT + " below.\r\n" + small + "\x93quoted\x94 \x80\r\n").encode("latin-1"))
shutil.copyfile(HERE.parent / "help" / "Circuit Description.txt",
                CORPUS / "circuit_description" / "delivered.txt")


# --- wizard_entry: the value box's text comes first, up to a backslash ---------

for i, text in enumerate(["32767", "32768", "55555", "0", "", "5a", "000001"]):
    tail = bytes((7 * i + 13 * k) % 256 for k in range(48))
    write("wizard_entry", "box_%d.bin" % i, text.encode() + b"\\\x01" + tail)


# --- applicant_name: the name as typed ------------------------------------------

for i, name in enumerate(["Jane Doe", "O'Brien, Pat", "../outside", "a/b", "half:time", "Zoë Ångström",
                          "already.vtr", ".hidden", "-rf", " blanks ", "with\x00nul", "x" * 251, "x" * 252]):
    write("applicant_name", "name_%02d.txt" % i, name.encode("utf-8"))
