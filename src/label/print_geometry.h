// The geometry a print needs, settled before any data is read: whole dots
// for raster output (unless --exact), the quiet zone, the bar width
// reduction, and the lines that say where the request could not be met.
#ifndef KVRA2_PRINT_GEOMETRY_H
#define KVRA2_PRINT_GEOMETRY_H

#include "core/kvra2_core.h"
#include "label/findings.h"
#include "label/label_request.h"
#include "writers/page_style.h"

#include <string>

namespace kvra2 {

// A module width off the request by more than this is worth a warning.
inline constexpr double kNotableModuleChange = 0.05;

// Whether the output is laid out in whole dots at --dpi: raster formats by
// default, any format with --snap, none with --exact.
bool usesWholeDots(const LabelRequest& options);

// Whether format can hold the label as asked: ZPL only in whole dots at a
// printer's resolution, PBM and ZPL only black on white. False with the
// error that says why, with what to change in its hint.
bool formatCanHold(const LabelRequest& options, OutputFormat format, Diagnostic& error);

// How the bitmap of such output in format is drawn, in the colours asked for.
RasterOptions rasterOptionsFor(const LabelRequest& options, OutputFormat format);

// The turn and colours the vector writers apply.
PageStyle pageStyleFor(const LabelRequest& options);

// Settles request's geometry for the options; notes gets warnings (the
// colours' contrast among them). False, with the error that says why,
// for settings no symbol can honour.
bool settlePrintGeometry(const LabelRequest& options, SymbolRequest& request, Diagnostics& notes, Diagnostic& error);

}  // namespace kvra2

#endif
