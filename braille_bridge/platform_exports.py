#!/usr/bin/env python3
"""The export lists of KanavoBraille.dll under the platform compiler's names.

A host built with the platform's usual C++ compiler calls the members of
CWrapperBraille by the decorated names of that compiler's ABI
("?LoadPinCtrlDll@CWrapperBraille@@QAEHXZ" on x86, with this in ecx).  The
DLL is built by the GNU compiler, whose names differ
("_ZN15CWrapperBraille14LoadPinCtrlDllEv"); its calling conventions for
members match the platform's.  The module-definition file written here
exports every member under its platform name as well, bound to the GNU
symbol; the GNU names stay exported through the class's dllexport.

Both sets of names come from clang reading KanavoBraille.h:
  --target=i686-pc-windows-msvc / x86_64-pc-windows-msvc   platform names
  --target=i686-w64-windows-gnu / x86_64-w64-windows-gnu   GNU names
Two names need more than the declaration:
  - the destructor: clang's declaration dump gives the complete-object
    variant ("??_D", only called for classes with virtual bases), so the name
    is read from a compiled call of the destructor ("??1");
  - the constructor: the platform's constructor hands the object back in the
    result register and the GNU one does not, so its platform name is bound
    to the adapter KanavoBrailleConstructForHost (wrapper_braille.cpp).

Usage:
  platform_exports.py write x86|x64 DEF_FILE [--clang CLANG]
  platform_exports.py check x86|x64 DEF_FILE [--clang CLANG]
check exits 1 when DEF_FILE differs from what clang gives now (with a diff)
and 77 when clang is missing.
"""

import argparse
import difflib
import json
import os
import re
import shutil
import subprocess
import sys

HEADER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "KanavoBraille.h")
CLASS = "CWrapperBraille"
LIBRARY = "KanavoBraille.dll"
CONSTRUCTOR_ADAPTER = "KanavoBrailleConstructForHost"
SKIPPED = 77

TARGETS = {
    "x86": {"platform": "i686-pc-windows-msvc", "gnu": "i686-w64-windows-gnu"},
    "x64": {"platform": "x86_64-pc-windows-msvc", "gnu": "x86_64-w64-windows-gnu"},
}
MEMBER_KINDS = ("CXXConstructorDecl", "CXXDestructorDecl", "CXXMethodDecl")


def run_clang(clang, target, extra, source=None):
    command = [clang, "-x", "c++", "-std=c++20", "--target=" + target] + extra
    result = subprocess.run(command, input=source, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit("clang --target=%s failed:\n%s" % (target, result.stderr))
    return result.stdout


def declared_members(clang, target):
    """[(kind, name, mangled name)] of the class's own members, in header order."""
    dump = json.loads(run_clang(clang, target, ["-fsyntax-only", "-Xclang", "-ast-dump=json", HEADER]))
    for node in dump.get("inner", []):
        if node.get("kind") == "CXXRecordDecl" and node.get("name") == CLASS and node.get("completeDefinition"):
            return [(m["kind"], m["name"], m["mangledName"])
                    for m in node.get("inner", [])
                    if m.get("kind") in MEMBER_KINDS and not m.get("isImplicit")]
    sys.exit("no definition of %s in %s" % (CLASS, HEADER))


def called_destructor(clang, target):
    """The name a caller of the destructor uses (through the import table)."""
    probe = '#include "%s"\nvoid probe(%s* p) { p->~%s(); }\n' % (HEADER, CLASS, CLASS)
    assembly = run_clang(clang, target, ["-S", "-o", "-", "-"], probe)
    found = re.search(r'__imp_(\?\?1%s@@[^"\s]+)' % CLASS, assembly)
    if not found:
        sys.exit("no destructor call in clang's output for %s" % target)
    return found.group(1)


def export_list(arch, clang):
    targets = TARGETS[arch]
    platform = declared_members(clang, targets["platform"])
    gnu = declared_members(clang, targets["gnu"])
    if [m[:2] for m in platform] != [m[:2] for m in gnu]:
        sys.exit("the two targets see different members")
    lines = [
        "; %s (%s): the members of %s under the decorated names" % (LIBRARY, arch, CLASS),
        "; of the platform's C++ compiler, each bound to the member that the GNU",
        "; compiler built.",
        "; Written by braille_bridge/platform_exports.py from KanavoBraille.h; do not",
        "; edit (the test braille_exports_current compares it with clang's names).",
        "LIBRARY %s" % LIBRARY,
        "EXPORTS",
    ]
    for (kind, _, platform_name), (_, _, gnu_name) in zip(platform, gnu):
        if kind == "CXXConstructorDecl":
            target = CONSTRUCTOR_ADAPTER
        else:
            if kind == "CXXDestructorDecl":
                platform_name = called_destructor(clang, targets["platform"])
            # On x86 clang prints the symbol with the C prefix "_", which the
            # linker adds itself to the names of a module-definition file.
            target = gnu_name[1:] if arch == "x86" else gnu_name
        lines.append('    "%s" = %s' % (platform_name, target))
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("action", choices=("write", "check"))
    parser.add_argument("arch", choices=sorted(TARGETS))
    parser.add_argument("def_file")
    parser.add_argument("--clang", default="clang")
    args = parser.parse_args()

    clang = shutil.which(args.clang)
    if clang is None:
        print("%s not found: the export list is not checked" % args.clang)
        return SKIPPED
    wanted = export_list(args.arch, clang)
    if args.action == "write":
        with open(args.def_file, "w", newline="\n") as out:
            out.write(wanted)
        return 0
    with open(args.def_file) as current:
        have = current.read()
    if have == wanted:
        print("%s matches clang's names" % args.def_file)
        return 0
    sys.stdout.writelines(difflib.unified_diff(have.splitlines(True), wanted.splitlines(True),
                                               args.def_file, "clang"))
    print("regenerate with: %s write %s %s" % (sys.argv[0], args.arch, args.def_file))
    return 1


if __name__ == "__main__":
    sys.exit(main())
