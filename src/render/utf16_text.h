#ifndef KVRA2_UTF16_TEXT_H
#define KVRA2_UTF16_TEXT_H

#include <string>

// A text setting as the graphics platform takes it: converted from the
// calling thread's ANSI code page. Empty when the conversion fails.
std::u16string toPlatformText(const char* text);

#endif
