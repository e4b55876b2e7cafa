// The native ZPL form: a ^BC field of the very symbol characters the
// encoder chose, written with ZPL's subset invocation codes, so that the
// printer draws the bars on its own dot grid from some 60 bytes.
#ifndef KVRA2_ZPL_NATIVE_H
#define KVRA2_ZPL_NATIVE_H

#include "core/symbol_description.h"
#include "writers/zpl_form.h"

#include <optional>
#include <string>

namespace kvra2 {

// The widest module ^BY takes, in dots.
constexpr int kLargestZplModuleDots = 10;

// The ^FD data of a module string: its start and data characters (the
// printer adds the check character and the stop) in the forms the ZPL
// manual's table of invocation codes gives; nothing for a module string
// that is no Code 128 symbol, and for one with a SHIFT, whose shifted
// character the manual gives no form for.
std::optional<std::string> zplFieldData(const char* modules, int moduleCount);

// Why ^BC cannot draw the symbol as laid out at dpi (modules outside 1 to
// 10 dots, a bar width reduction, a quarter turn, a SHIFT, a line of its
// own with other than printable ASCII); empty when it can.
std::string whyNotNative(const SymbolDescription& symbol, float dpi, int rotation, const ZplTextLine& line);

// The label: ^BY of the module width in dots, ^BC of the bar height at
// the quiet zone and top margin from the placement's origin, and the line
// when the symbol shows one: ^BC's own, or a field of font 0 at the line's
// place and size in the line's justification.
std::string zplNativeLabel(const SymbolDescription& symbol, float dpi, const ZplPlacement& placement,
                           const ZplTextLine& line);

}  // namespace kvra2

#endif
