// PNG files through the platform's image encoder; the bitmap's resolution
// is recorded in the file.
#ifndef KVRA2_TOOL_PNG_OUTPUT_H
#define KVRA2_TOOL_PNG_OUTPUT_H

#include <string>

namespace Gdiplus {
class Bitmap;
}

bool writePng(Gdiplus::Bitmap& bitmap, const std::string& path, std::string& error);

#endif
