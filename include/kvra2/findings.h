/* What the library found while making a symbol or writing it: GS1 rules
   broken, settings it had to round, a text line that did not fit, why an
   output failed. A list the caller owns, read by index.

   Threads: a list may be read by any number of threads at once. */
#ifndef KVRA2_FINDINGS_H
#define KVRA2_FINDINGS_H

#include <kvra2/visibility.h>

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct kvra2_findings kvra2_findings;

/* What a finding is about. */
enum {
    KVRA2_FINDING_DATA = 1, /* the data yields no symbol */
    KVRA2_FINDING_GS1 = 2,  /* a GS1 rule for element strings */
    KVRA2_FINDING_GS1_SIZE =
        3, /* GS1's module width, bar height or quiet zone rules (alike for every label of a request) */
    KVRA2_FINDING_GS1_LENGTH = 4, /* GS1's symbol length rule */
    KVRA2_FINDING_GEOMETRY = 5,   /* the layout: whole dots, quiet zone, bar width reduction, format limits */
    KVRA2_FINDING_COLOUR = 6,     /* contrast scanners may not read */
    KVRA2_FINDING_TEXT = 7,       /* the text line: shrunk, cut, left out, not drawn */
    KVRA2_FINDING_RENDER = 8,     /* the bitmap could not be made */
    KVRA2_FINDING_OUTPUT = 9,     /* the output could not be written */
    /* a '~' in plain data that starts no escape of three digits (001 to
       127, or 999) and still takes the three bytes after it: a warning,
       the symbol is made as the escapes read (since 1.3) */
    KVRA2_FINDING_ESCAPE = 10
};

/* How much it matters. */
enum {
    KVRA2_SEVERITY_NOTE = 0,    /* told because it was asked for */
    KVRA2_SEVERITY_WARNING = 1, /* the label is made, but may not serve */
    KVRA2_SEVERITY_ERROR = 2    /* no label (or no output) because of it */
};

typedef struct kvra2_finding {
    int kind;            /* KVRA2_FINDING_... */
    int severity;        /* KVRA2_SEVERITY_... */
    const char* ai;      /* the GS1 application identifier, "01"; "" when none */
    long position;       /* byte offset in the data of what it is about; -1 when none */
    int system_error;    /* errno of a failed system call, else 0 */
    const char* message; /* one line of English, data bytes escaped (\x1b); no option named */
} kvra2_finding;

/* What a finding suggests changing, for a host to word in its own terms
   (the kvra2 tool names its options): the setting and a value for it.
   Since 1.3. */
enum {
    KVRA2_HINT_NONE = 0,    /* nothing to suggest */
    KVRA2_HINT_SET = 1,     /* give the setting value */
    KVRA2_HINT_AT_MOST = 2, /* give the setting value or less */
    KVRA2_HINT_AT_LEAST = 3 /* give the setting value or more */
};

/* The settings a hint names, each value in its setter's unit. */
enum {
    KVRA2_SETTING_NONE = 0,
    KVRA2_SETTING_DPI = 1,                 /* kvra2_request_set_dpi: dots per inch */
    KVRA2_SETTING_LAYOUT = 2,              /* kvra2_request_set_layout: a KVRA2_LAYOUT_... */
    KVRA2_SETTING_TEXT_SIZE = 3,           /* kvra2_request_set_text_size: points */
    KVRA2_SETTING_BAR_WIDTH_REDUCTION = 4, /* kvra2_request_set_bar_width_reduction: in KVRA2_UNIT_DOTS */
    KVRA2_SETTING_BAR_COLOUR = 5,          /* kvra2_request_set_colours' bars: 0xAARRGGBB */
    KVRA2_SETTING_GROUND_COLOUR = 6        /* kvra2_request_set_colours' ground: 0xAARRGGBB */
};

typedef struct kvra2_hint {
    int kind;     /* KVRA2_HINT_... */
    int setting;  /* KVRA2_SETTING_...; KVRA2_SETTING_NONE with KVRA2_HINT_NONE */
    double value; /* the value suggested; 0 with KVRA2_HINT_NONE */
} kvra2_hint;

/* How many findings the list holds; 0 for null. */
KVRA2_C_API size_t kvra2_findings_count(const kvra2_findings* findings);

/* The finding at index, or null past the end. It and its texts stay valid
   until the list is destroyed. */
KVRA2_C_API const kvra2_finding* kvra2_findings_at(const kvra2_findings* findings, size_t index);

/* The hint of the finding at index into *hint (KVRA2_HINT_NONE when it
   suggests nothing). KVRA2_ERROR_ARGUMENT, *hint untouched, for a null
   list or hint or an index past the end. Any number of threads at once.
   Since 1.3. */
KVRA2_C_API int kvra2_findings_hint(const kvra2_findings* findings, size_t index, kvra2_hint* hint);

/* Releases a list; null is ignored. */
KVRA2_C_API void kvra2_findings_destroy(kvra2_findings* findings);

/* length bytes as the messages quote data, so that they stay on one line
   and cannot drive a terminal: a control byte or a byte of 0x7F and above
   becomes an escape (\n, \r, \t, else \x1b), a backslash stays as it is.
   Writes at most out_size bytes into out, NUL-terminated when out_size > 0,
   and returns the length of the whole escaped text (without its NUL), as
   snprintf does: a result of out_size or more means it was cut (SIZE_MAX
   when the length is beyond PTRDIFF_MAX). Nothing is written when out is
   null. Any thread, any time. */
KVRA2_C_API size_t kvra2_printable_text(const char* bytes, size_t length, char* out, size_t out_size);

#ifdef __cplusplus
}
#endif

#endif
