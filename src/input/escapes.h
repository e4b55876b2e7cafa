#ifndef KVRA2_ESCAPES_H
#define KVRA2_ESCAPES_H

// Expands tilde escapes ('~' and three bytes read as a decimal number:
// 1 to 127 a byte, 999 FNC1, anything else nothing) into a newly malloc'ed
// prepared text, or null when no memory can be had.
char* expandEscapes(const char* text);

#endif
