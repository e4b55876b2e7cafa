/* Verification: how well a printed Code 128 or GS1-128 symbol scans, from
   a scan or a photograph, graded as the print quality test for linear
   symbols grades it (ten scan lines, each parameter A to F, the symbol's
   grade their mean: "3.2/10/660"), with GS1's size rules when the image's
   resolution is known, the decoded data checked, and the likely causes.

     kvra2_verification* verification;
     int status = kvra2_verify_file("label.png", NULL, &verification);
     if (status == KVRA2_OK && kvra2_verification_found(verification))
         printf("%s\n", kvra2_verification_grade_text(verification));
     kvra2_verification_destroy(verification);

   Threads: distinct verifications may run at once on any threads; a
   finished verification (and an options value no call is changing) may be
   read by any number of threads at once. */
#ifndef KVRA2_VERIFY_H
#define KVRA2_VERIFY_H

#include <kvra2/status.h>
#include <kvra2/visibility.h>

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct kvra2_verify_options kvra2_verify_options;
typedef struct kvra2_verification kvra2_verification;

/* Options: the resolution (0, the default, takes the image's own, from PNG's
   pHYs, JPEG's JFIF density or TIFF's tags, brought within 1 to 100000 dpi
   with a size finding saying so) and the data the label is meant to carry.
   Whatever the image, a verification's work is bounded: an image too large
   to search or sample whole is searched and sampled reduced (see
   docs/c-api.md). *options is the caller's, freed with kvra2_verify_options_destroy;
   KVRA2_ERROR_ARGUMENT for null, KVRA2_ERROR_NO_MEMORY. */
KVRA2_C_API int kvra2_verify_options_create(kvra2_verify_options** options);
KVRA2_C_API void kvra2_verify_options_destroy(kvra2_verify_options* options);
/* Dots per inch, 0 or 1 to 100000; KVRA2_ERROR_ARGUMENT otherwise. */
KVRA2_C_API int kvra2_verify_options_set_dpi(kvra2_verify_options* options, double dpi);
/* The data meant: for GS1-128 in bracketed notation ("(01)09501101530003"),
   otherwise the bytes as transmitted. length bytes are copied; null data
   clears it. KVRA2_ERROR_ARGUMENT for null options or a length above
   PTRDIFF_MAX, KVRA2_ERROR_NO_MEMORY (the options unchanged). */
KVRA2_C_API int kvra2_verify_options_set_expected(kvra2_verify_options* options, const char* data, size_t length);

/* Verifies the image in the file at path (PNG, PBM/PGM/PPM, JPEG turned
   as its Exif orientation says, TIFF, WebP; the red channel of a colour
   image). options may be null (the defaults).
   *verification is the caller's in every case where it is set, freed with
   kvra2_verification_destroy. KVRA2_OK when the image was read, whether or
   not a symbol was found in it (kvra2_verification_found);
   KVRA2_ERROR_DATA when the file cannot be read as an image, with
   *verification set and kvra2_verification_problem saying why: one that is
   not a regular file (a folder, device or FIFO) or is over 256 MB, an image
   over 2^28 pixels or declaring more pixels than its data can hold, or
   data that ends early or is corrupt (never graded in part);
   KVRA2_ERROR_ARGUMENT for a null path or verification;
   KVRA2_ERROR_NO_MEMORY (nothing is set then). */
KVRA2_C_API int kvra2_verify_file(const char* path, const kvra2_verify_options* options,
                                  kvra2_verification** verification);

/* The same over the caller's 8-bit greyscale pixels (0 black, 255 white):
   height rows of width bytes, each stride bytes after the one before,
   copied before the call returns (only those bytes are read). Returns
   KVRA2_OK whether or not a symbol was found, or:
   - KVRA2_ERROR_ARGUMENT (*verification null): a null pixels or
     verification, a width or height below 1, a stride below width, rows
     spanning more than PTRDIFF_MAX bytes (stride * (height - 1) + width,
     counted without wrapping), or more than 2^28 pixels;
   - KVRA2_ERROR_NO_MEMORY (*verification null). */
KVRA2_C_API int kvra2_verify_grey(const unsigned char* pixels, int width, int height, size_t stride,
                                  const kvra2_verify_options* options, kvra2_verification** verification);

KVRA2_C_API void kvra2_verification_destroy(kvra2_verification* verification);

/* Non-zero when a symbol was found and graded; 0 for null. */
KVRA2_C_API int kvra2_verification_found(const kvra2_verification* verification);
/* Why nothing was graded ("no Code 128 symbol found", an unreadable file);
   "" when graded. Valid while the verification lives; "" for null. */
KVRA2_C_API const char* kvra2_verification_problem(const kvra2_verification* verification);
/* The symbol grade, 0.0 to 4.0 (the mean of the scan line grades); 0 when
   none. */
KVRA2_C_API double kvra2_verification_grade(const kvra2_verification* verification);
/* The grade as written with its aperture and wavelength, "3.2/10/660";
   the aperture is "0.8X" when the resolution is unknown. "" when none. */
KVRA2_C_API const char* kvra2_verification_grade_text(const kvra2_verification* verification);
/* The data as transmitted (FNC1 after the first as byte 29), *length its
   bytes when length is not null; for GS1-128 *gs1 (when not null) is set
   non-zero. Valid while the verification lives; "" when none, as for a
   symbol found and graded that no scan line decodes. */
KVRA2_C_API const char* kvra2_verification_data(const kvra2_verification* verification, size_t* length, int* gs1);
/* -1 when no data was expected, 1 when the label carries it, 0 when not. */
KVRA2_C_API int kvra2_verification_expected(const kvra2_verification* verification);

/* What a verification comes to, as kvra2 verify's exit status says it (the
   same numbers), for a script or a print line to act on:
   - KVRA2_VERIFY_MET: graded, the grade as written (to one decimal) at or
     above minimum_grade, and the expected data there if any was set;
   - KVRA2_VERIFY_BELOW: graded below minimum_grade (F included, a symbol
     seen but not decoded among them) or without the expected data;
   - KVRA2_VERIFY_NOT_FOUND: the image was read, no symbol found in it;
   - KVRA2_VERIFY_UNREADABLE: the file could not be read as an image
     (kvra2_verify_file returned KVRA2_ERROR_DATA; the problem says why).
   minimum_grade is 0 to 4 (C is 1.5, B 2.5, A 3.5). Sets *outcome and
   returns KVRA2_OK; KVRA2_ERROR_ARGUMENT for a null verification or
   outcome or a grade outside 0 to 4 (NaN too), *outcome unchanged. */
enum { KVRA2_VERIFY_MET = 0, KVRA2_VERIFY_BELOW = 1, KVRA2_VERIFY_NOT_FOUND = 3, KVRA2_VERIFY_UNREADABLE = 4 };
KVRA2_C_API int kvra2_verification_outcome(const kvra2_verification* verification, double minimum_grade, int* outcome);

/* One scan line's values (reflectances and ratios 0 to 1, quiet zones in X)
   and grades (4 A to 0 F). */
typedef struct kvra2_scan_line {
    int grade; /* the lowest of the grades below */
    int decoded;
    double symbol_contrast;
    double minimum_reflectance;
    double maximum_reflectance;
    double minimum_edge_contrast;
    double modulation;
    double defects;
    double decodability;
    double quiet_zone_left;
    double quiet_zone_right;
    int grade_decode;
    int grade_symbol_contrast;
    int grade_minimum_reflectance;
    int grade_minimum_edge_contrast;
    int grade_modulation;
    int grade_defects;
    int grade_decodability;
    int grade_quiet_zones;
} kvra2_scan_line;

/* Scan lines graded: 10 when found, else 0. */
KVRA2_C_API size_t kvra2_verification_line_count(const kvra2_verification* verification);
/* Line index (in the order taken, from one end of the bars to the other)
   into *line; KVRA2_ERROR_ARGUMENT for null or an index past the count. */
KVRA2_C_API int kvra2_verification_line(const kvra2_verification* verification, size_t index, kvra2_scan_line* line);

/* Sizes, when the resolution is known: X, bar height and the symbol's
   length with both quiet zones, in mm. 0 from the call, KVRA2_ERROR_DATA
   when the resolution is unknown or nothing was graded. */
KVRA2_C_API int kvra2_verification_size(const kvra2_verification* verification, double* module_mm,
                                        double* bar_height_mm, double* length_mm);

/* Print-line faults, found whether or not a scan line crosses them: a thin
   line through the whole symbol, along the bars or across every bar, that
   is white (a dead element of a thermal print head, or a dot row not
   printed) or lighter than the bars elsewhere (a weak element, banding).
   A head's elements each print one line along the label's travel: across
   the bars of a label printed ladder (bars square to the travel), along
   them when picket fence. Positions count from 0 at the image's top edge
   for a line nearer horizontal, else its left edge (see docs/c-api.md). */
typedef struct kvra2_print_fault {
    int white;              /* 1 no ink on the line, 0 lighter than the bars */
    int along_bars;         /* 1 along the bars, 0 across them */
    int from_top;           /* 1 counted from the image's top edge, 0 its left edge */
    double position;        /* the line's middle, pixels from that edge */
    int dot;                /* the pixel row or column it lies in: the dot at the image's resolution */
    double width;           /* pixels */
    double head_dpi;        /* the print head's resolution taken; 0 when the image's is unknown */
    int element;            /* the head element under the line, from 0 at the same edge; -1 when unknown */
    double reflectance;     /* the bars' mean on the line, 0 to 1 */
    double bar_reflectance; /* and elsewhere */
} kvra2_print_fault;

/* Faults found: 0 when none or nothing was graded (0 for null). */
KVRA2_C_API size_t kvra2_verification_print_fault_count(const kvra2_verification* verification);
/* Fault index into *fault; KVRA2_ERROR_ARGUMENT for null or an index past
   the count. */
KVRA2_C_API int kvra2_verification_print_fault(const kvra2_verification* verification, size_t index,
                                               kvra2_print_fault* fault);

/* Reports. */
enum {
    KVRA2_VERIFY_REPORT_TEXT = 1, /* lines of English for a person */
    KVRA2_VERIFY_REPORT_JSON = 2  /* one JSON object */
};
/* The report, terminated, valid while the verification lives; null for null
   or an unknown format. */
KVRA2_C_API const char* kvra2_verification_report(const kvra2_verification* verification, int format);
/* The likely causes, in plain words ("bars 0.07 mm too wide: ink spread;
   use --bwr 0.07"): how many, and one by index (null past the count). */
KVRA2_C_API size_t kvra2_verification_cause_count(const kvra2_verification* verification);
KVRA2_C_API const char* kvra2_verification_cause(const kvra2_verification* verification, size_t index);

/* The report picture as PNG bytes: the image with the scan lines coloured
   by grade, the worst line's scan reflectance profile with its threshold,
   edges and worst defect. *png is the caller's, freed with kvra2_free.
   KVRA2_ERROR_ARGUMENT for null, KVRA2_ERROR_UNSUPPORTED when it cannot be
   drawn (the drawing module cannot be loaded, cairo fails),
   KVRA2_ERROR_NO_MEMORY. */
KVRA2_C_API int kvra2_verification_picture(const kvra2_verification* verification, unsigned char** png, size_t* length);

#ifdef __cplusplus
}
#endif

#endif
