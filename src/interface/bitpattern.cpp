#include "kvra2.h"

#include "core/module_pattern.h"

char* KVRA2bitpattern_code128(char* text) { return kvra2::patternFromText(text); }
