#ifndef KVRA2_GS1_DATA_H
#define KVRA2_GS1_DATA_H

// Prepared text of a data text in GS1 bracketed notation: identifiers of
// up to four bytes lose their parentheses, FNC1 follows each variable-length
// field that another element follows. Null when no memory can be had.
char* parseGs1Data(const char* dataText);

#endif
