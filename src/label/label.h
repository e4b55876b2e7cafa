// One label from one request: the settled geometry, the data and GS1
// checks, the symbol's description with its text line fitted, and the
// bitmap and file of each format. Reentrant: reads nothing but its
// arguments, so any number of threads may make labels at once.
#ifndef KVRA2_LABEL_H
#define KVRA2_LABEL_H

#include "core/kvra2_core.h"
#include "label/findings.h"
#include "label/label_request.h"
#include "label/status.h"
#include "render/alike_rows.h"
#include "writers/output_format.h"

#include <cstdio>
#include <memory>

namespace Gdiplus {
class Bitmap;
}

namespace kvra2 {

struct Label {
    LabelRequest request;
    SymbolDescription symbol;
};

// The request's geometry settled for its dpi, layout and format, with what
// every label of it shares (rounding, contrast, GS1's size rules) in
// findings; Status::Geometry, the error last in findings, for settings no
// symbol can honour.
Status checkLabelRequest(const LabelRequest& request, Diagnostics& findings);

// The module string of the request's data, after the data and GS1 checks.
Status encodeLabel(const LabelRequest& request, ModuleString& modules, Diagnostics& findings);

// The whole label: the findings of checkLabelRequest, then the data's.
Status makeLabel(const LabelRequest& request, Label& label, Diagnostics& findings);

// The size of the label's bitmap before any turn: with an exact layout,
// the whole pixels that cover its millimetres.
PixelSize labelPixelSize(const Label& label);

// The label's bitmap for a raster format, turned and in its colours;
// alike, when given, receives the rows its drawing made alike (none when
// a quarter turn made rows of its columns).
Status labelBitmap(const Label& label, OutputFormat format, std::unique_ptr<Gdiplus::Bitmap>& bitmap,
                   Diagnostics& findings, AlikeRows* alike = nullptr);

// The label's file in format written to out (not flushed).
Status writeLabel(const Label& label, OutputFormat format, std::FILE* out, Diagnostics& findings);

// Labels as one PDF, on the first label's sheet or each on its own page,
// in the first label's turn and colours.
Status writePdfOfLabels(const Label* const* labels, std::size_t count, std::FILE* out, Diagnostics& findings);

}  // namespace kvra2

#endif
