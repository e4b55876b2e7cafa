// The human-readable line as SVG character data: the bytes read in the
// same character set the library draws them in, then UTF-8 and escaped.
#ifndef KVRA2_SVG_TEXT_H
#define KVRA2_SVG_TEXT_H

#include "core/kvra2_core.h"

#include <string>

namespace kvra2 {

// Characters XML cannot carry or discourages (controls, lone surrogates,
// non-characters such as U+FFFE) become U+FFFD.
std::string svgCharacterData(const char* text, TextCharset charset = TextCharset::ThreadCodePage);

}  // namespace kvra2

#endif
