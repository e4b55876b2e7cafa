// The library's reentrant core, under the label logic and the C interface:
// a request in, a symbol described in millimetres out, and the bitmap of a
// description at a resolution. Nothing here touches the
// exports' settings record, so any number of threads may run it at once.
#ifndef KVRA2_CORE_H
#define KVRA2_CORE_H

#include "core/describe_symbol.h"
#include "core/pixel_size.h"
#include "core/symbol_description.h"
#include "core/symbol_layout.h"
#include "core/symbol_request.h"
#include "core/units.h"
#include "encoder/symbol_bytes.h"
#include "render/symbol_bitmap.h"

namespace kvra2 {

// The most bytes one symbol encodes once escapes or brackets are read.
inline constexpr int kLongestEncodedText = kMaxPreparedLength;

}  // namespace kvra2

#endif
