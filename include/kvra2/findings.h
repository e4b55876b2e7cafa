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
    KVRA2_FINDING_OUTPUT = 9      /* the output could not be written */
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
    const char* message; /* one line of English, data bytes escaped (\x1b) */
} kvra2_finding;

/* How many findings the list holds; 0 for null. */
KVRA2_C_API size_t kvra2_findings_count(const kvra2_findings* findings);

/* The finding at index, or null past the end. It and its texts stay valid
   until the list is destroyed. */
KVRA2_C_API const kvra2_finding* kvra2_findings_at(const kvra2_findings* findings, size_t index);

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
