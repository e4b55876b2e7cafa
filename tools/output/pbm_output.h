// Bilevel PBM (P4) files: a pixel darker than middle grey is black.
#ifndef KVRA2_TOOL_PBM_OUTPUT_H
#define KVRA2_TOOL_PBM_OUTPUT_H

#include <string>

namespace Gdiplus {
class Bitmap;
}

bool writePbm(Gdiplus::Bitmap& bitmap, const std::string& path, std::string& error);

#endif
