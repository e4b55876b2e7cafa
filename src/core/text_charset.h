// How the text line's bytes are read as characters when it is drawn.
#ifndef KVRA2_TEXT_CHARSET_H
#define KVRA2_TEXT_CHARSET_H

namespace kvra2 {

enum class TextCharset : unsigned char {
    // The calling thread's ANSI code page, as the exports read a host's texts.
    ThreadCodePage,
    // ISO/IEC 8859-1, whose characters Code 128's bytes stand for: what a
    // scanner reads back, whatever the locale of the drawing process.
    Latin1,
};

}  // namespace kvra2

#endif
