#ifndef KVRA2_PLAIN_PATH_H
#define KVRA2_PLAIN_PATH_H

// Module string of a text in plain notation, or null for a null or empty
// text, a prepared text that is empty or longer than 100 bytes, or no memory.
char* patternFromText(const char* text);

#endif
