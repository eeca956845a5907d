#!/usr/bin/env python3
"""Fails unless the exe carries its application manifest (resource type 24,
in its .rsrc section) asking to run as the invoker, naming Windows 7 to 11
as supported, and saying it is DPI aware per monitor (v2, with the older
declaration for older systems): without it, a 32-bit program is virtualised
by UAC (its settings land in the VirtualStore) and stretched into a blur at
high DPI, or on a second monitor of another DPI.

Usage: check_manifest.py player.exe
"""
import struct
import sys

REQUIRED = [
    b'requestedExecutionLevel level="asInvoker"',
    b">true/pm</dpiAware>",
    b">PerMonitorV2, PerMonitor</dpiAwareness>",
    b"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  # Windows 7
    b"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  # Windows 10 and 11
]
RT_MANIFEST = 24


def resource_section(image):
    pe = struct.unpack_from("<I", image, 0x3C)[0]
    if image[pe:pe + 4] != b"PE\0\0":
        raise ValueError("not a PE file")
    sections, optional_size = struct.unpack_from("<H", image, pe + 6)[0], struct.unpack_from("<H", image, pe + 20)[0]
    table = pe + 24 + optional_size
    for i in range(sections):
        name, _, virtual, size, raw = struct.unpack_from("<8sIIII", image, table + 40 * i)
        if name.rstrip(b"\0") == b".rsrc":
            return image[raw:raw + size], virtual
    raise ValueError("no resources")


def manifests(image):
    """The data of every resource of type 24."""
    section, base = resource_section(image)

    def entries(offset):
        named, numbered = struct.unpack_from("<HH", section, offset + 12)
        for i in range(named + numbered):
            ident, target = struct.unpack_from("<II", section, offset + 16 + 8 * i)
            yield ident, target

    for ident, target in entries(0):
        if ident != RT_MANIFEST or not target & 0x80000000:
            continue
        for _, language_dir in entries(target & 0x7FFFFFFF):
            for _, leaf in entries(language_dir & 0x7FFFFFFF):
                rva, size = struct.unpack_from("<II", section, leaf)
                yield section[rva - base:rva - base + size]


def main():
    image = open(sys.argv[1], "rb").read()
    found = list(manifests(image))
    if not found:
        sys.exit(f"{sys.argv[1]}: no application manifest")
    missing = [r.decode() for r in REQUIRED if not any(r in m for m in found)]
    if missing:
        sys.exit(f"{sys.argv[1]}: the manifest lacks " + ", ".join(missing))
    print(f"{sys.argv[1]}: manifest asks to run as the invoker on Windows 7 to 11, DPI aware per monitor")


if __name__ == "__main__":
    main()
