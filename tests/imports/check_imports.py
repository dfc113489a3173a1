#!/usr/bin/env python3
"""Fails when a program would not start on 64-bit Windows 7 SP1: it reads the exe's
import tables (the plain one, which the loader resolves before the program runs, and
the delay-load one) and the lists of functions the build loads on first use (the
.def files of src/CMakeLists.txt), and reports every DLL that Windows 7 does not
have and every function of later_than_windows7.txt, which lists what later systems
added to the DLLs this code uses. It also checks the subsystem version in the
header, which Windows 7 refuses above 6.1.

  check_imports.py [--delay-def FILE ...] [--expect DLL!FUNCTION ...] EXE ...

With --expect the run succeeds only when exactly those offences are found (the
check's own test, on a program made to import later functions)."""
import argparse
import struct
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent

# The system DLLs of Windows 7 SP1 that a program like this one may import. A DLL not
# listed is reported: add it only after checking that Windows 7 SP1 has it.
WINDOWS7_DLLS = {
    "advapi32.dll", "comctl32.dll", "comdlg32.dll", "crypt32.dll", "dwmapi.dll", "gdi32.dll", "gdiplus.dll",
    "imm32.dll", "iphlpapi.dll", "kernel32.dll", "msimg32.dll", "msvcrt.dll", "ntdll.dll", "ole32.dll",
    "oleaut32.dll", "psapi.dll", "rpcrt4.dll", "secur32.dll", "shell32.dll", "shlwapi.dll", "user32.dll",
    "uxtheme.dll", "version.dll", "winhttp.dll", "wininet.dll", "winmm.dll", "ws2_32.dll",
}


def later_functions(path: Path) -> dict[tuple[str, str], str]:
    """(dll, function) -> the first system that has it, from lines `DLL FUNCTION SYSTEM`."""
    functions = {}
    for number, line in enumerate(path.read_text().splitlines(), 1):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        parts = line.split(None, 2)
        if len(parts) != 3:
            raise SystemExit(f"{path}:{number}: expected `DLL FUNCTION SYSTEM`, got {line!r}")
        functions[(parts[0].lower(), parts[1])] = parts[2]
    return functions


class Image:
    """The parts of a PE file that the loader reads to resolve imports."""

    def __init__(self, path: Path):
        self.path = path
        self.data = path.read_bytes()
        if self.data[:2] != b"MZ":
            raise SystemExit(f"{path}: not a Windows program")
        pe = self.u32(0x3C)
        if self.data[pe:pe + 4] != b"PE\0\0":
            raise SystemExit(f"{path}: no PE header")
        sections, optional_size = struct.unpack_from("<H12xH", self.data, pe + 6)
        optional = pe + 24
        magic = self.u16(optional)
        if magic not in (0x10B, 0x20B):
            raise SystemExit(f"{path}: unknown optional header {magic:#x}")
        self.wide = magic == 0x20B
        self.subsystem_version = (self.u16(optional + 48), self.u16(optional + 50))
        directories = optional + (112 if self.wide else 96)
        count = self.u32(directories - 4)
        self.directories = [struct.unpack_from("<II", self.data, directories + 8 * i) for i in range(count)]
        self.sections = []
        table = optional + optional_size
        for i in range(sections):
            size, address, raw_size, raw = struct.unpack_from("<IIII", self.data, table + 40 * i + 8)
            self.sections.append((address, max(size, raw_size), raw))

    def u16(self, offset: int) -> int:
        return struct.unpack_from("<H", self.data, offset)[0]

    def u32(self, offset: int) -> int:
        return struct.unpack_from("<I", self.data, offset)[0]

    def offset(self, rva: int) -> int:
        for address, size, raw in self.sections:
            if address <= rva < address + size:
                return rva - address + raw
        raise SystemExit(f"{self.path}: address {rva:#x} lies in no section")

    def text(self, rva: int) -> str:
        start = self.offset(rva)
        return self.data[start:self.data.index(b"\0", start)].decode("ascii")

    def names(self, table_rva: int) -> list[str]:
        """The functions of an import name table (by name, or #ordinal)."""
        names = []
        step, ordinal_flag = (8, 1 << 63) if self.wide else (4, 1 << 31)
        at = self.offset(table_rva)
        while True:
            entry = struct.unpack_from("<Q" if self.wide else "<I", self.data, at)[0]
            if entry == 0:
                return names
            names.append(f"#{entry & 0xFFFF}" if entry & ordinal_flag else self.text((entry & 0x7FFFFFFF) + 2))
            at += step

    def imports(self) -> dict[str, list[str]]:
        """DLL -> functions, from the import and the delay-load import directories."""
        found: dict[str, list[str]] = {}
        if len(self.directories) > 1 and self.directories[1][0]:
            at = self.offset(self.directories[1][0])
            while True:
                lookup, _, _, name, thunks = struct.unpack_from("<IIIII", self.data, at)
                if name == 0:
                    break
                found.setdefault(self.text(name), []).extend(self.names(lookup or thunks))
                at += 20
        if len(self.directories) > 13 and self.directories[13][0]:
            at = self.offset(self.directories[13][0])
            while True:
                _, name, _, _, lookup = struct.unpack_from("<IIIII", self.data, at)
                if name == 0:
                    break
                found.setdefault(self.text(name), []).extend(self.names(lookup))
                at += 32
        return found


def delay_loaded(def_file: Path) -> dict[str, list[str]]:
    """DLL -> functions of a module-definition file (LIBRARY x.dll, EXPORTS, names)."""
    dll, functions, exports = None, [], False
    for line in def_file.read_text().splitlines():
        words = line.split()
        if not words:
            continue
        if words[0] == "LIBRARY":
            dll = words[1]
        elif words[0] == "EXPORTS":
            exports = True
        elif exports:
            functions.append(words[0])
    if dll is None:
        raise SystemExit(f"{def_file}: no LIBRARY line")
    return {dll: functions}


def offences(dll_functions: dict[str, list[str]], later: dict[tuple[str, str], str], source: str) -> list[str]:
    found = []
    for dll, functions in dll_functions.items():
        name = dll.lower()
        if name not in WINDOWS7_DLLS:
            found.append((f"{dll}!", f"{source}: {dll} is not a DLL of Windows 7 SP1"))
            continue
        for function in functions:
            if (name, function) in later:
                found.append((f"{dll}!{function}",
                              f"{source}: {dll} {function} needs {later[(name, function)]}; look it up at run "
                              f"time with GetProcAddress and fall back on what Windows 7 has"))
    return found


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("exe", nargs="+", type=Path)
    parser.add_argument("--delay-def", action="append", default=[], type=Path)
    parser.add_argument("--later", type=Path, default=HERE / "later_than_windows7.txt")
    parser.add_argument("--expect", action="append")
    args = parser.parse_args()
    later = later_functions(args.later)

    found = []
    counted = 0
    for exe in args.exe:
        image = Image(exe)
        if image.subsystem_version > (6, 1):
            found.append(("subsystem", f"{exe}: subsystem version {image.subsystem_version[0]}."
                                       f"{image.subsystem_version[1]}, above Windows 7's 6.1"))
        imports = image.imports()
        counted += sum(len(functions) for functions in imports.values())
        found += offences(imports, later, str(exe))
    for def_file in args.delay_def:
        loaded = delay_loaded(def_file)
        counted += sum(len(functions) for functions in loaded.values())
        found += offences(loaded, later, f"{def_file} (loaded on first use)")
    if counted == 0:
        print("no imports read: the check would pass anything", file=sys.stderr)
        return 1

    for _, message in found:
        print(message)
    if args.expect is not None:
        keys = sorted({key.lower() for key, _ in found})
        expected = sorted(key.lower() for key in args.expect)
        if keys != expected:
            print(f"expected the offences {expected}, found {keys}", file=sys.stderr)
            return 1
        print(f"the {len(expected)} expected offences were found")
        return 0
    if found:
        return 1
    print(f"{counted} imported functions of {len(args.exe)} program(s) and {len(args.delay_def)} delay-load "
          f"list(s): all on Windows 7 SP1")
    return 0


if __name__ == "__main__":
    sys.exit(main())
