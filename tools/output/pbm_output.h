// Bilevel PBM (P4) files: a pixel darker than middle grey is black.
#ifndef KVRA2_TOOL_PBM_OUTPUT_H
#define KVRA2_TOOL_PBM_OUTPUT_H

#include "output/write_error.h"

#include <cstdio>

namespace Gdiplus {
class Bitmap;
}

bool writePbm(Gdiplus::Bitmap& bitmap, std::FILE* out, WriteError& error);

#endif
