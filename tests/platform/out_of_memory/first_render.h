// A process's first label with a text line, drawn through the wrapper
// classes and the flat API as the barcode library draws it: start-up, a
// bitmap at a resolution, white and black brushes, bars, a missing family
// with the generic sans-serif one as fallback and an installed one, texts
// converted and drawn, the bitmap saved as PNG, everything released,
// shut-down.
#ifndef KVRA2_TESTS_OUT_OF_MEMORY_FIRST_RENDER_H
#define KVRA2_TESTS_OUT_OF_MEMORY_FIRST_RENDER_H

// What went wrong in a way that must never happen (empty: nothing): a
// status outside GDI+'s set, or, with mustSucceed, any failure at all.
// Allocates nothing of its own while it runs, so that every failed
// allocation is one of the platform's or of a library it calls.
struct RenderFault {
    char text[128] = {};
    bool any() const { return text[0] != '\0'; }
};
RenderFault firstRender(const char16_t* pngPath, bool mustSucceed);

#endif
