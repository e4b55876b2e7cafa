#ifndef KVRA2_PREPARED_TEXT_H
#define KVRA2_PREPARED_TEXT_H

// Hands a prepared text of 1 to 100 bytes to the encoder and returns its
// module string; frees any other prepared text and returns null.
char* encodePreparedText(char* preparedText, bool gs1);

#endif
