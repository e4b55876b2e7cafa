// How a ZPL label carries its symbol, and where it lies on the printer's
// page; numbered as the C interface numbers them (kvra2/request.h).
#ifndef KVRA2_ZPL_FORM_H
#define KVRA2_ZPL_FORM_H

namespace kvra2 {

enum class ZplForm {
    GraphicHex = 0,   // the bitmap as one ^GFA field in ASCII hex
    GraphicZ64 = 1,   // the bitmap zlib-compressed, Base64 with its CRC
    Native = 2,       // a ^BC field the printer draws on its own dot grid
    NativeOrZ64 = 3,  // Native where ^BC can draw the label as asked, else GraphicZ64
};

// The line under the bars of a native label. ^BC prints its own line of
// the characters it encodes; a GS1 label's line shows the element strings
// in brackets instead, as a text field of its own where the other formats
// draw it: ^FB's justification over the bars, L, C or R.
struct ZplTextLine {
    bool ownField = false;
    char justification = 'C';
};

struct ZplPlacement {
    int originX = 0;  // dots, the ^FO of the label's upper-left corner
    int originY = 0;
    bool fragment = false;  // the fields only: no ^XA, ^PW, ^LL, ^LH or ^XZ
};

}  // namespace kvra2

#endif
