// --snap: a module width of a whole number of printer dots.
#ifndef KVRA2_TOOL_SNAP_H
#define KVRA2_TOOL_SNAP_H

struct SnappedWidth {
    double dots;         // at least 1
    float moduleWidth;   // mm
};

// The nearest width of whole dots at dpi, so that every module, and so every
// bar, covers the same number of dots.
SnappedWidth snapModuleWidth(float moduleWidth, float dpi);

#endif
