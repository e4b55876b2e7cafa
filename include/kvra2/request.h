/* A label request: the data and how its symbol is to be laid out and
   drawn. A request is a value the caller owns: create it, set what differs
   from the defaults, hand it to kvra2_symbol_create() or kvra2_encode() as
   often as wanted, destroy it.

   Threads: a request may be read by any number of threads at once (every
   call that takes a const request); a setter needs the request to itself.
   Distinct requests share nothing.

   Every setter returns KVRA2_OK, or KVRA2_ERROR_ARGUMENT (the request
   unchanged) for a null request or a value outside the range it names;
   the setters that copy a text may also return KVRA2_ERROR_NO_MEMORY. */
#ifndef KVRA2_REQUEST_H
#define KVRA2_REQUEST_H

#include <kvra2/visibility.h>

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct kvra2_request kvra2_request;

/* The longest data text and font name, in bytes. */
#define KVRA2_LONGEST_DATA 99
#define KVRA2_LONGEST_FONT_NAME 31

/* Output formats. */
enum {
    KVRA2_FORMAT_PNG = 1, /* the smallest lossless layout, 1-bit grey for black and white */
    KVRA2_FORMAT_SVG = 2, /* millimetres, one rectangle per bar, the line as text */
    KVRA2_FORMAT_PBM = 3, /* bilevel P4 */
    KVRA2_FORMAT_ZPL = 4, /* ZPL II graphic field for label printers */
    KVRA2_FORMAT_PDF = 5  /* one page the symbol's size, through cairo */
};

/* Formats for print shops, through cairo as PDF is. */
enum {
    KVRA2_FORMAT_EPS = 6, /* Encapsulated PostScript: one label, its bounding box the symbol */
    KVRA2_FORMAT_PS = 7   /* PostScript: pages and sheets as PDF's */
};

/* How lengths meet the pixel grid. */
enum {
    /* Whole dots at the request's dpi for raster formats (PNG, PBM, ZPL)
       and PDF, millimetres as given for SVG. The default. */
    KVRA2_LAYOUT_AUTO = 0,
    /* Whole dots for every format, SVG included. */
    KVRA2_LAYOUT_WHOLE_DOTS = 1,
    /* Millimetres as given for every format; edges blended below 300 dpi. */
    KVRA2_LAYOUT_EXACT = 2
};

/* Units of a bar width reduction. */
enum { KVRA2_UNIT_MM = 0, KVRA2_UNIT_DOTS = 1 };

/* A new request with the defaults: data "Code 128", plain, escapes on;
   module 0.5 mm, bars 25 mm (with GS1 on, unless set: GS1's minimum for
   logistics labels, 31.75 mm, rounded up to whole dots, and a module of
   whole dots GS1 allows where 0.5 mm would round far off or below it),
   margins 5 mm (and at least ten modules left
   and right), no bar width reduction; text line shown, 12 pt Helvetica,
   centred under the bars 1 mm below them, shrunk to fit; 300 dpi, PNG,
   whole dots; upright, black on white; GS1 findings are errors; the
   fewest symbol characters; ZPL native where ^BC draws the label, else a
   Z64 graphic field, at 0,0; SVG in millimetres; PDF on a page the
   symbol's size. These are the kvra2 tool's defaults too (since 1.3; the
   legacy exports keep their own rules). *request receives it (null on failure).
   KVRA2_ERROR_ARGUMENT for a null request, KVRA2_ERROR_NO_MEMORY.
   Release it with kvra2_request_destroy(). */
KVRA2_C_API int kvra2_request_create(kvra2_request** request);

/* A new request equal to source. */
KVRA2_C_API int kvra2_request_copy(const kvra2_request* source, kvra2_request** copy);

/* Releases a request; null is ignored. */
KVRA2_C_API void kvra2_request_destroy(kvra2_request* request);

/* The data: length bytes (up to KVRA2_LONGEST_DATA, no NUL among them),
   copied. In plain mode "~ddd" escapes stand for a byte (001-127) or FNC1
   (999) unless escapes are off; in GS1 mode the data is GS1's bracketed
   notation or the form kvra2_request_set_gs1_input() names. */
KVRA2_C_API int kvra2_request_set_data(kvra2_request* request, const char* data, size_t length);

/* The request's data (not NUL-terminated) and its length in *length;
   valid until the request changes or is destroyed. Null for null. */
KVRA2_C_API const char* kvra2_request_data(const kvra2_request* request, size_t* length);

/* Non-zero: the data is GS1 element strings in brackets, encoded as
   GS1-128 and checked by GS1's rules. */
KVRA2_C_API int kvra2_request_set_gs1(kvra2_request* request, int gs1);

/* Zero: plain data is taken byte for byte, '~' included. */
KVRA2_C_API int kvra2_request_set_escapes(kvra2_request* request, int escapes);

/* Non-zero (the default): GS1 findings are errors, and kvra2_symbol_create()
   makes no symbol; zero: they are warnings. Either way data that names no
   element strings, or whose symbol would scan as other element strings
   than those checked, is an error (KVRA2_ERROR_GS1). */
KVRA2_C_API int kvra2_request_set_gs1_check(kvra2_request* request, int errors);

/* Lengths in millimetres: finite and positive (margins: zero or more). */
KVRA2_C_API int kvra2_request_set_module_width(kvra2_request* request, float mm);
KVRA2_C_API int kvra2_request_set_bar_height(kvra2_request* request, float mm);
/* The margin left and right of the bars, the quiet zone; it replaces any
   quiet zone in modules. */
KVRA2_C_API int kvra2_request_set_margin_x(kvra2_request* request, float mm);
KVRA2_C_API int kvra2_request_set_margin_y(kvra2_request* request, float mm);
/* The quiet zone left and right in modules (zero or more); ignored once a
   margin in millimetres is set. */
KVRA2_C_API int kvra2_request_set_quiet_zone(kvra2_request* request, float modules);

/* Taken off the right of every bar so that print gain brings it back;
   negative widens the bars. unit is KVRA2_UNIT_MM or KVRA2_UNIT_DOTS. */
KVRA2_C_API int kvra2_request_set_bar_width_reduction(kvra2_request* request, float value, int unit);

/* The line of text under the bars: shown or not, its size in points
   (finite, positive), its font family (a NUL-terminated name of up to
   KVRA2_LONGEST_FONT_NAME bytes; fontconfig finds the face, falling back
   to sans-serif). Without a family (the default) the line is in the face
   built into the library, DejaVu Sans (Latin-1), which is the same on
   every machine and in every format, and no font is looked up. */
KVRA2_C_API int kvra2_request_set_text(kvra2_request* request, int shown);
KVRA2_C_API int kvra2_request_set_text_size(kvra2_request* request, float points);
KVRA2_C_API int kvra2_request_set_text_font(kvra2_request* request, const char* family);
/* Non-zero (the default): a line whose ink comes nearer than one module
   to either outer edge of the quiet zones is shrunk half a point at a
   time, down to 6 pt, with a warning that names the size drawn (and, as
   its hint, the largest size that fits), then left out with a warning.
   Zero: the size is kept and a line that is too wide is cut, with a
   warning. The line shows what a scanner reads: the bytes of the escapes,
   GS1 in brackets, no control characters (a run of them between two
   characters leaves one space). */
KVRA2_C_API int kvra2_request_set_text_fit(kvra2_request* request, int fit);

/* Where the text line lies under the bars. */
enum {
    KVRA2_TEXT_CENTRE = 0, /* centred under the bars; the default */
    KVRA2_TEXT_LEFT = 1,   /* from the first bar's left edge */
    KVRA2_TEXT_RIGHT = 2   /* ending at the last bar's right edge */
};

/* KVRA2_TEXT_CENTRE, _LEFT or _RIGHT. The fit keeps the line's ink within
   the symbol's width, quiet zones included. */
KVRA2_C_API int kvra2_request_set_text_align(kvra2_request* request, int align);

/* Non-zero: the line in its family's bold face (fontconfig's nearest
   when the family has none); zero, the default: regular. */
KVRA2_C_API int kvra2_request_set_text_bold(kvra2_request* request, int bold);

/* The gap between the bars and the top of the text line in millimetres,
   zero or more (default 1); the symbol grows by as much as it exceeds 1,
   so the margin below stays. */
KVRA2_C_API int kvra2_request_set_text_gap(kvra2_request* request, float mm);

/* The resolution every pixel size and whole dot is counted at: finite and
   positive. */
KVRA2_C_API int kvra2_request_set_dpi(kvra2_request* request, float dpi);

/* KVRA2_LAYOUT_AUTO, _WHOLE_DOTS or _EXACT. */
KVRA2_C_API int kvra2_request_set_layout(kvra2_request* request, int layout);

/* The format the label is meant for (KVRA2_FORMAT_...): with
   KVRA2_LAYOUT_AUTO it decides whole dots, and ZPL and PBM check their
   limits (printer resolutions, black and white) when the symbol is made.
   Any format can still be written from the symbol. */
KVRA2_C_API int kvra2_request_set_format(kvra2_request* request, int format);

/* The format set by kvra2_request_set_format() (KVRA2_FORMAT_PNG unless
   set); 0 for a null request. */
KVRA2_C_API int kvra2_request_format(const kvra2_request* request);

/* A quarter turn clockwise: 0, 90, 180 or 270 degrees. */
KVRA2_C_API int kvra2_request_set_rotation(kvra2_request* request, int degrees);

/* Forms of GS1 data (kvra2_request_set_gs1_input). Each is read into the
   element strings the symbol carries, and GS1's check reads those. */
enum {
    /* GS1's bracketed notation: "(01)09501101530003(10)A\(B", where "\("
       is a literal '(' in a value and any other '(' must open an AI; the
       notation "[01]09501101530003[10]A(B" is read too. The default. */
    KVRA2_GS1_INPUT_BRACKETS = 0,
    /* Element strings as a scanner reports them, FNC1 written as '^' or GS
       (0x1D): "0109501101530003^10AB"; "]C1" may stand first. */
    KVRA2_GS1_INPUT_SCANNED = 1,
    /* A GS1 Digital Link URI: primary key and key qualifiers in the path,
       data attributes in the query, as GS1's rules place them:
       "https://id.gs1.org/01/09501101530003/10/AB12?17=261231". */
    KVRA2_GS1_INPUT_DIGITAL_LINK = 2
};

/* The form of GS1 data: KVRA2_GS1_INPUT_BRACKETS, _SCANNED or
   _DIGITAL_LINK. Data that names no element strings in its form is an
   error finding (KVRA2_FINDING_GS1, kvra2_symbol_create() fails with
   KVRA2_ERROR_GS1) even when GS1 findings are warnings. */
KVRA2_C_API int kvra2_request_set_gs1_input(kvra2_request* request, int form);

/* Non-zero: the value of an AI that ends in a GS1 mod-10 check digit
   ((00), (01), (02), (03), (410)-(417), (8017), (8018)) that is one digit
   short gets its check digit, with a finding of KVRA2_SEVERITY_NOTE saying
   so. Zero (the default): a missing or wrong digit is a GS1 finding. */
KVRA2_C_API int kvra2_request_set_gs1_check_digits(kvra2_request* request, int complete);

/* Colours as 0xAARRGGBB: the bars and text, and the ground (alpha 0 leaves
   it transparent). Contrast that scanners may not read is a warning. */
KVRA2_C_API int kvra2_request_set_colours(kvra2_request* request, uint32_t bars, uint32_t ground);

/* How the symbol's code sets are chosen. */
enum {
    /* Look-ahead rules, the symbols of the legacy exports. */
    KVRA2_CODE_SETS_RULES = 0,
    /* The fewest symbol characters: a shortest path over code sets A, B
       and C with SHIFT and FNC4; never longer than the rules' symbol. The
       default (since 1.3; before, the rules). */
    KVRA2_CODE_SETS_SHORTEST = 1
};

/* KVRA2_CODE_SETS_RULES or _SHORTEST. */
KVRA2_C_API int kvra2_request_set_code_sets(kvra2_request* request, int choice);

/* Non-zero: SVG for screens, its page in CSS pixels (96 an inch) and its
   drawing in whole dots at the request's dpi (with KVRA2_LAYOUT_AUTO the
   symbol is laid out in whole dots for SVG too): at dpi 96 every edge is
   a whole CSS pixel at 1x zoom, at 192 at 2x. Zero (the default): the
   page and drawing in millimetres. */
KVRA2_C_API int kvra2_request_set_svg_pixels(kvra2_request* request, int pixels);

/* Non-zero: SVG writes a line in the built-in face as a <text> element in
   its family ("DejaVu Sans, sans-serif"), for editing; the viewer's font
   then decides how it looks. Zero (the default): the glyphs' outlines as
   one path, placed as the PNG places them, which every viewer shows alike.
   A line in a named family is always <text>. */
KVRA2_C_API int kvra2_request_set_svg_text(kvra2_request* request, int text);

/* The page of a PDF. */
enum {
    KVRA2_PAGE_SYMBOL = 0, /* a page the symbol's size; the default */
    KVRA2_PAGE_A4 = 1,     /* 210 x 297 mm, labels in a grid */
    KVRA2_PAGE_LETTER = 2  /* 8.5 x 11 inches, labels in a grid */
};

/* KVRA2_PAGE_SYMBOL, _A4 or _LETTER. On a sheet each label's corner lies
   on a whole dot at the request's dpi, and kvra2_symbol_create() warns
   (KVRA2_FINDING_GEOMETRY) when that dpi is none an office printer prints
   at (300, 600, 1200 and their divisors). */
KVRA2_C_API int kvra2_request_set_pdf_page(kvra2_request* request, int page);

/* The sheet's grid: columns and rows, each 0 (as many as fit, the
   default) to 100. */
KVRA2_C_API int kvra2_request_set_pdf_grid(kvra2_request* request, int columns, int rows);

/* The sheet's margin from the paper's edges and the gap between labels in
   millimetres, zero or more (defaults 10 and 0). */
KVRA2_C_API int kvra2_request_set_pdf_spacing(kvra2_request* request, float margin_mm, float gap_mm);

/* How a ZPL label carries its symbol. */
enum {
    /* The bitmap as one ^GFA graphic field in ASCII hex, pixel for dot. */
    KVRA2_ZPL_GRAPHIC_HEX = 0,
    /* The same bitmap zlib-compressed in Base64 with its CRC (:Z64:). */
    KVRA2_ZPL_GRAPHIC_Z64 = 1,
    /* A ^BC field of the symbol's own characters (subset invocation codes,
       FNC1 for GS1), ^BY of the module in dots: the printer draws the bars.
       The text line is the printer's own line under ^BC; a GS1 label's is
       a font 0 field of its own (^A0 in a ^FB) with the element
       strings in brackets, at the line's place and size. Writing fails
       with KVRA2_ERROR_GEOMETRY where ^BC cannot draw the label as asked:
       a module of more than 10 dots, a bar width reduction, a quarter
       turn, a symbol with a SHIFT (the ZPL manual gives no form for the
       shifted character), a GS1 line of other than printable ASCII. */
    KVRA2_ZPL_NATIVE = 2,
    /* KVRA2_ZPL_NATIVE where it can draw the label, else _GRAPHIC_Z64.
       The default (since 1.3; before, _GRAPHIC_HEX). */
    KVRA2_ZPL_NATIVE_OR_Z64 = 3
};

/* KVRA2_ZPL_GRAPHIC_HEX, _GRAPHIC_Z64, _NATIVE or _NATIVE_OR_Z64. */
KVRA2_C_API int kvra2_request_set_zpl_form(kvra2_request* request, int form);

/* Where a ZPL label lies on the printer's page: the upper-left corner in
   dots (^FO), zero to 32000 each; 0,0 by default. */
KVRA2_C_API int kvra2_request_set_zpl_origin(kvra2_request* request, int x, int y);

/* Non-zero: the ZPL fields alone, without ^XA, ^PW, ^LL, ^LH and ^XZ, to
   go into a label format of the caller's (a template). */
KVRA2_C_API int kvra2_request_set_zpl_fragment(kvra2_request* request, int fragment);

#ifdef __cplusplus
}
#endif

#endif
