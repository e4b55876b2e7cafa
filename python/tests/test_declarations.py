"""The ctypes declarations, constants and structs are the headers' own: a
type, order or value typed wrong here would pass arguments the library
reads as something else, silently."""

import ctypes
import re

import pytest

import c_headers
import kvra2
from kvra2 import _library, constants

SCALARS = {
    "int": ctypes.c_int,
    "long": ctypes.c_long,
    "size_t": ctypes.c_size_t,
    "float": ctypes.c_float,
    "double": ctypes.c_double,
    "uint32_t": ctypes.c_uint32,
}
# Each struct a caller reads, with its ctypes Structure.
STRUCTS = {
    "kvra2_finding": _library.Finding,
    "kvra2_hint": _library.Hint,
    "kvra2_description": _library.Description,
    "kvra2_bar": _library.Bar,
    "kvra2_text_line": _library.TextLine,
    "kvra2_scan_line": _library.ScanLine,
    "kvra2_print_fault": _library.PrintFault,
}
CALLBACKS = {"kvra2_write_callback": _library.WriteCallback}
# Each enum's prefix, with its Python enumeration (the longest prefix wins;
# "KVRA2_" alone is KVRA2_OK's).
ENUMS = {
    "KVRA2_": constants.Status,
    "KVRA2_ERROR_": constants.Status,
    "KVRA2_FORMAT_": constants.Format,
    "KVRA2_LAYOUT_": constants.Layout,
    "KVRA2_UNIT_": constants.Unit,
    "KVRA2_TEXT_": constants.TextAlign,
    "KVRA2_GS1_INPUT_": constants.Gs1Input,
    "KVRA2_CODE_SETS_": constants.CodeSets,
    "KVRA2_PAGE_": constants.Page,
    "KVRA2_ZPL_": constants.ZplForm,
    "KVRA2_PIXELS_": constants.PixelLayout,
    "KVRA2_FINDING_": constants.FindingKind,
    "KVRA2_SEVERITY_": constants.Severity,
    "KVRA2_HINT_": constants.HintKind,
    "KVRA2_SETTING_": constants.Setting,
    "KVRA2_VERIFY_REPORT_": constants.ReportFormat,
    "KVRA2_VERIFY_": constants.Outcome,
}
# Each #define with the Python value it must equal; None for those Python
# has no use for, with the reason.
DEFINES = {
    "KVRA2_LONGEST_DATA": constants.LONGEST_DATA,
    "KVRA2_LONGEST_FONT_NAME": constants.LONGEST_FONT_NAME,
    "KVRA2_VERSION_STRING": kvra2.__version__,
    # The version a C program was compiled against; a Python program asks
    # the library it loaded: kvra2.library_version_number().
    "KVRA2_VERSION_MAJOR": None,
    "KVRA2_VERSION_MINOR": None,
    "KVRA2_VERSION_PATCH": None,
    "KVRA2_VERSION_NUMBER": None,
}

FUNCTIONS = c_headers.functions()


def ctypes_types(c_type: str) -> tuple:
    """The ctypes types that pass a C type unchanged (first: the usual one)."""
    bare = " ".join(re.sub(r"\s*\*\s*", "*", re.sub(r"\bconst\b", " ", c_type)).split())
    if bare == "void":
        return (None,)
    if bare in SCALARS:
        return (SCALARS[bare],)
    if bare in CALLBACKS:
        return (CALLBACKS[bare],)
    base, stars = bare.rstrip("*"), len(bare) - len(bare.rstrip("*"))
    if stars >= 2:
        return (ctypes.POINTER(ctypes.c_void_p),)  # an out pointer or an array of pointers
    if stars == 1:
        if base in ("char", "unsigned char"):
            return (ctypes.c_char_p, ctypes.c_void_p)  # c_void_p where the text holds NULs
        if base in SCALARS:
            return (ctypes.POINTER(SCALARS[base]),)
        if base in STRUCTS:
            return (ctypes.POINTER(STRUCTS[base]),)
        if base == "void" or base.startswith("kvra2_"):
            return (ctypes.c_void_p,)  # an opaque object
    raise AssertionError(f"no ctypes type is known for the C type {c_type!r}: add it to test_declarations.py")


def test_the_headers_are_read_whole():
    # A declaration the parser misses is no declaration checked.
    assert sorted(f.name for f in FUNCTIONS) == sorted(c_headers.declared_names())
    assert len(FUNCTIONS) > 80 and len(c_headers.structs()) == len(STRUCTS)


def test_every_function_is_declared_and_none_that_is_not():
    declared = {f.name for f in FUNCTIONS}
    assert sorted(declared - set(_library._PROTOTYPES)) == [], "C functions without a ctypes declaration"
    assert sorted(set(_library._PROTOTYPES) - declared) == [], "ctypes declarations of no C function"


@pytest.mark.parametrize("function", FUNCTIONS, ids=lambda f: f.name)
def test_the_declaration_is_the_headers(function):
    if function.name not in _library._PROTOTYPES:
        pytest.fail(f"{function.name} ({function.header}): no ctypes declaration in kvra2/_library.py")
    result, arguments = _library._PROTOTYPES[function.name]
    assert result in ctypes_types(function.result), f"{function.name}: result {result} for {function.result}"
    assert len(arguments) == len(function.parameters), f"{function.name}: {len(arguments)} arguments"
    for index, (given, c_type) in enumerate(zip(arguments, function.parameters)):
        assert given in ctypes_types(c_type), f"{function.name}: argument {index} is {given}, the C type {c_type}"
    loaded = getattr(_library.lib, function.name)
    assert (loaded.restype, list(loaded.argtypes)) == (result, list(arguments))


@pytest.mark.parametrize("name, fields", sorted(c_headers.structs().items()))
def test_every_struct_is_the_headers(name, fields):
    assert name in STRUCTS, f"no ctypes Structure for {name}: add it to _library.py and STRUCTS"
    structure = STRUCTS[name]
    expected = [(field, ctypes_types(c_type)[0]) for field, c_type in fields]
    assert [(field, kind) for field, kind in structure._fields_] == expected


def _enum_of(constant: str):
    prefix = max((p for p in ENUMS if constant.startswith(p)), key=len)
    return ENUMS[prefix], constant[len(prefix):]


@pytest.mark.parametrize("constant, value", sorted(c_headers.enum_constants().items()))
def test_every_enum_constant_is_a_member(constant, value):
    enumeration, member = _enum_of(constant)
    assert member in enumeration.__members__, (
        f"{constant} = {value}: kvra2.{enumeration.__name__} has no {member} (a new enum? its prefix goes in ENUMS)")
    assert enumeration[member] == value


@pytest.mark.parametrize("enumeration", sorted(set(ENUMS.values()), key=lambda e: e.__name__))
def test_every_member_is_a_constant(enumeration):
    constants_of = {name for name in c_headers.enum_constants() if _enum_of(name)[0] is enumeration}
    members = {_enum_of(name)[1] for name in constants_of}
    assert sorted(set(enumeration.__members__) - members) == [], f"kvra2.{enumeration.__name__}: not in the headers"


@pytest.mark.parametrize("name, value", sorted(c_headers.defines().items()))
def test_every_define_is_known(name, value):
    assert name in DEFINES, f"#define {name} {value}: add it to DEFINES (with its Python value, or None and why)"
    if DEFINES[name] is not None:
        assert str(DEFINES[name]) == value.strip('"')
