/* A symbol: the request's data encoded, checked, laid out and fitted, ready
   to be read as a description, drawn into pixels or written as a file.

   Calls that can report more than a status take kvra2_findings** findings:
   pass null to ignore them, else *findings receives a new list (possibly
   empty) that the caller releases with kvra2_findings_destroy(), or null
   when even the list could not be had (KVRA2_ERROR_NO_MEMORY).

   Threads: a symbol may be read, drawn and written by any number of threads
   at once; distinct symbols and requests share nothing. */
#ifndef KVRA2_SYMBOL_H
#define KVRA2_SYMBOL_H

#include <kvra2/findings.h>
#include <kvra2/request.h>
#include <kvra2/visibility.h>

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct kvra2_symbol kvra2_symbol;

/* Encodes, checks and lays out the request's symbol. *symbol receives it,
   or null on failure:
   - KVRA2_ERROR_ARGUMENT: a null request or symbol pointer;
   - KVRA2_ERROR_DATA: the data yields no symbol;
   - KVRA2_ERROR_GS1: GS1 findings while the GS1 check makes them errors;
   - KVRA2_ERROR_GEOMETRY: settings no symbol can honour;
   - KVRA2_ERROR_NO_MEMORY.
   Warnings (GS1 findings with the check off, GS1's size and length rules,
   rounding to whole dots, the text line's fit) come with KVRA2_OK.
   Release the symbol with kvra2_symbol_destroy(). */
KVRA2_C_API int kvra2_symbol_create(const kvra2_request* request, kvra2_symbol** symbol, kvra2_findings** findings);

/* Releases a symbol; null is ignored. */
KVRA2_C_API void kvra2_symbol_destroy(kvra2_symbol* symbol);

/* Findings about the request alone, before any data: the settings that no
   symbol can honour (KVRA2_ERROR_GEOMETRY) and the warnings every label of
   the request shares (rounding, contrast, GS1's size rules). */
KVRA2_C_API int kvra2_request_check(const kvra2_request* request, kvra2_findings** findings);

/* The module string alone, with the data and GS1 checks but no layout:
   '1' for a bar module, '0' for a space, start to stop, no quiet zones.
   *modules receives a NUL-terminated text to release with kvra2_free().
   Statuses as kvra2_symbol_create() but for KVRA2_ERROR_GEOMETRY. */
KVRA2_C_API int kvra2_encode(const kvra2_request* request, char** modules, kvra2_findings** findings);

/* The symbol's layout in millimetres (before any rotation) and its image
   size in pixels at the request's dpi (after it). */
typedef struct kvra2_description {
    double width_mm;
    double height_mm;
    double module_width_mm; /* as laid out: whole dots unless exact */
    double bar_height_mm;
    double margin_x_mm; /* left and right: the quiet zone */
    double margin_y_mm; /* top and bottom */
    double bar_width_reduction_mm;
    float dpi;
    int whole_dots; /* non-zero when every length is whole dots at dpi */
    int rotation;   /* degrees clockwise */
    int width_px;   /* the image, turned; 0 when no int holds it (or it is */
    int height_px;  /* under a pixel): no raster image can then be made */
    size_t module_count;
    size_t bar_count;
} kvra2_description;

/* A run of bar modules drawn as one rectangle, in millimetres from the
   symbol's upper-left corner, before any rotation. */
typedef struct kvra2_bar {
    double x_mm;
    double y_mm;
    double width_mm;
    double height_mm;
    size_t first_module;
    size_t module_count;
} kvra2_bar;

/* The text line under the bars: its upper-left corner in millimetres, its
   size in points, the band of one em it takes, its bytes (Latin-1: what a
   scanner reads, the escapes as the bytes they make, GS1 in brackets, no
   control characters) and the family asked for. shown is zero when there
   is no line (left out, or did not fit); the other fields are then zero or
   empty. */
typedef struct kvra2_text_line {
    int shown;
    double x_mm;
    double y_mm;
    double size_pt;
    double band_mm;
    const char* text;
    const char* font;
} kvra2_text_line;

/* Fills *description; KVRA2_ERROR_ARGUMENT for a null pointer. A symbol
   too large for pixels at its dpi (a vector format at a huge dpi) is
   still described, in millimetres, with KVRA2_OK: width_px or height_px
   is then 0, and kvra2_symbol_pixels() and the raster writers fail. */
KVRA2_C_API int kvra2_symbol_describe(const kvra2_symbol* symbol, kvra2_description* description);

/* The module string, valid while the symbol lives; null for null. */
KVRA2_C_API const char* kvra2_symbol_modules(const kvra2_symbol* symbol);

/* Bar index (0 to bar_count - 1, left to right) into *bar;
   KVRA2_ERROR_ARGUMENT for a null pointer or an index past the last bar. */
KVRA2_C_API int kvra2_symbol_bar(const kvra2_symbol* symbol, size_t index, kvra2_bar* bar);

/* The text line into *line; its texts stay valid while the symbol lives.
   KVRA2_ERROR_ARGUMENT for a null pointer. */
KVRA2_C_API int kvra2_symbol_text_line(const kvra2_symbol* symbol, kvra2_text_line* line);

/* Pixel layouts. */
enum {
    /* One bit a pixel, most significant first, 1 for a dark pixel (darker
       than middle grey on white paper). */
    KVRA2_PIXELS_BILEVEL = 1,
    /* One byte a pixel, 0 black to 255 white, laid on white paper. */
    KVRA2_PIXELS_GREY8 = 2,
    /* One uint32_t a pixel, 0xAARRGGBB in the machine's byte order, not
       premultiplied: the colours and transparency as asked for. */
    KVRA2_PIXELS_ARGB32 = 3
};

/* Draws the symbol at the request's dpi, turned and coloured, into the
   caller's buffer: height_px rows of width_px pixels (kvra2_symbol_describe),
   each row starting stride bytes after the one above; buffer_size bytes in
   all, which the rows need stride * (height_px - 1) + a row's bytes of.
   Returns KVRA2_OK, or:
   - KVRA2_ERROR_ARGUMENT: a null symbol or buffer, an unknown layout, or a
     buffer_size above PTRDIFF_MAX (no buffer is that large);
   - KVRA2_ERROR_BUFFER: a stride below a row's bytes, or rows that need
     more than buffer_size bytes, or more than any buffer could hold (the
     size is counted without wrapping, whatever the stride);
   - KVRA2_ERROR_RENDER: the platform cannot draw it (width_px or height_px
     0 among them);
   - KVRA2_ERROR_NO_MEMORY.
   With KVRA2_ERROR_ARGUMENT or _BUFFER nothing is written; in any case
   nothing outside the rows' pixels is (padding bits of a bilevel row are
   0). */
KVRA2_C_API int kvra2_symbol_pixels(const kvra2_symbol* symbol, int layout, void* buffer, size_t stride,
                                    size_t buffer_size, kvra2_findings** findings);

/* Releases memory the library handed over (kvra2_encode's modules,
   kvra2_write_memory's bytes); null is ignored. */
KVRA2_C_API void kvra2_free(void* memory);

#ifdef __cplusplus
}
#endif

#endif
