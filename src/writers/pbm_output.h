// Bilevel PBM (P4) files: a pixel darker than middle grey is black.
#ifndef KVRA2_PBM_OUTPUT_H
#define KVRA2_PBM_OUTPUT_H

#include "render/alike_rows.h"
#include "writers/write_error.h"

#include <cstdio>

namespace Gdiplus {
class Bitmap;
}

namespace kvra2 {

bool writePbm(Gdiplus::Bitmap& bitmap, std::FILE* out, WriteError& error, const AlikeRows& alike = AlikeRows());

}  // namespace kvra2

#endif
