#!/usr/bin/env python3
"""Writes the small damaged index and data files the safety tests open.

Run from this folder: python3 make_damaged.py. Each file is named after its
fault; the tests list what each must give."""
import struct

K = 7
E = K + 5
M = 509 // E


def header(root=1, count=1, free=0, next_node=2, k=K, m=M, sig=b"*"):
    h = sig + struct.pack("<H", root) + struct.pack("<I", count)[:3] + struct.pack("<HH", free, next_node)
    h += bytes([k, m])
    block = bytearray(512)
    block[: len(h)] = h
    return bytes(block)


def node(entries, p0=0, count=None):
    """entries: (key bytes, record, right pointer)"""
    b = bytearray(512)
    b[0] = len(entries) if count is None else count
    b[1:3] = struct.pack("<H", p0)
    at = 3
    for key, rec, right in entries:
        b[at : at + K] = key.ljust(K, b" ")
        b[at + K : at + K + 3] = struct.pack("<I", rec)[:3]
        b[at + K + 3 : at + E] = struct.pack("<H", right)
        at += E
    return bytes(b)


SENTINEL = (bytes(K), 0, 0)


def data_header(length=20, live=0, free=0, next_rec=1, sig=b"S"):
    h = sig + struct.pack("<H", length)
    for v in (live, free, next_rec):
        h += struct.pack("<I", v)[:3]
    return h.ljust(32, b"\0")


files = {
    "truncated_header.ndx": b"*\x01\x00\x01\x00",
    "bad_signature.ndx": b"X" + header()[1:] + node([SENTINEL]),
    "key_length_0.ndx": header(k=0, m=100) + node([SENTINEL]),
    "key_length_65.ndx": header(k=65, m=7) + node([SENTINEL]),
    "capacity_0.ndx": header(m=0) + node([SENTINEL]),
    "capacity_past_node.ndx": header(m=43) + node([SENTINEL]),
    "count_over_capacity.ndx": header(count=3) + node([SENTINEL, (b"A", 1, 0)], count=200),
    "pointer_above_65534.ndx": header(count=3) + node([SENTINEL, (b"B", 1, 0xFFFF)]),
    "pointer_beyond_nodes.ndx": header(count=3) + node([SENTINEL, (b"B", 1, 40)]),
    "truncated_node.ndx": header(root=2, count=3, next_node=3) + node([SENTINEL]),
    "cycle.ndx": header(root=2, count=4, next_node=3)
    + node([SENTINEL])
    + node([(b"M", 1, 2)], p0=1),
    "deep.ndx": header(root=13, count=13, next_node=14)
    + node([SENTINEL])
    + b"".join(node([(bytes([ord("A") + n]), 0, 0)], p0=n) for n in range(1, 13)),
    "free_cycle.ndx": header(count=2, free=2, next_node=3) + node([SENTINEL, (b"A", 0, 0)]) + b"\x02" + bytes(511),
    "record_beyond_data.ndx": header(count=2) + node([SENTINEL, (b"A", 50, 0)]),
    "bad_signature.dat": b"T" + data_header()[1:],
    "record_length_2.dat": data_header(length=2),
    "record_length_5000.dat": data_header(length=5000),
    "truncated_records.dat": data_header(live=10, next_rec=11) + bytes(40),
    "free_beyond_records.dat": data_header(live=1, free=99, next_rec=3) + bytes(40),
    "free_link_beyond_records.dat": data_header(live=1, free=1, next_rec=3) + b"\x63\0\0" + bytes(17) + b"B" * 20,
    "free_cycle.dat": data_header(live=0, free=1, next_rec=3) + b"\x02\0\0" + bytes(17) + b"\x01\0\0" + bytes(17),
}

for name, content in files.items():
    with open(name, "wb") as f:
        f.write(content)
