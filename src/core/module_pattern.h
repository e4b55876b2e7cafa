// Module strings straight from a text: the input step, then the encoder.
#ifndef KVRA2_MODULE_PATTERN_H
#define KVRA2_MODULE_PATTERN_H

// Module string of a text in plain notation, or null for a null or empty
// text, a prepared text that is empty or longer than 100 bytes, or no memory.
char* patternFromText(const char* text);

// GS1-128 module string of a data text in bracketed notation, or null.
char* patternFromGs1Data(const char* dataText);

#endif
