#include "kvra2.h"

#include "input/plain_path.h"

char* KVRA2bitpattern_code128(char* text) { return patternFromText(text); }
