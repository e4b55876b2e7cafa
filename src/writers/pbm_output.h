// Bilevel PBM (P4) files: a pixel darker than middle grey is black.
#ifndef KVRA2_PBM_OUTPUT_H
#define KVRA2_PBM_OUTPUT_H

#include "writers/write_error.h"

#include <cstdio>

namespace Gdiplus {
class Bitmap;
}

namespace kvra2 {

bool writePbm(Gdiplus::Bitmap& bitmap, std::FILE* out, WriteError& error);

}  // namespace kvra2

#endif
