// The geometry a print needs, settled before any data is read: whole dots
// for raster output (unless --exact), the quiet zone, the bar width
// reduction, and the lines that say where the request could not be met.
#ifndef KVRA2_TOOL_PRINT_GEOMETRY_H
#define KVRA2_TOOL_PRINT_GEOMETRY_H

#include "cli/tool_options.h"
#include "core/kvra2_core.h"
#include "job/diagnostics.h"
#include "output/page_style.h"

#include <string>

// Whether the output is laid out in whole dots at --dpi: raster formats by
// default, any format with --snap, none with --exact.
bool usesWholeDots(const ToolOptions& options);

// How the bitmap of such output is drawn, in the colours asked for.
RasterOptions rasterOptionsFor(const ToolOptions& options);

// The turn and colours the vector writers apply.
PageStyle pageStyleFor(const ToolOptions& options);

// Settles request's geometry for the options; notes gets warnings (the
// colours' contrast among them). False, with the one line to print in
// error, for settings no symbol can honour (a usage error).
bool settlePrintGeometry(const ToolOptions& options, SymbolRequest& request, Diagnostics& notes, std::string& error);

#endif
