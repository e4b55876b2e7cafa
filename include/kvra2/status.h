/* Every call of the C interface that can fail returns one of these as an
   int: 0 for success, a positive number for each kind of failure. */
#ifndef KVRA2_STATUS_H
#define KVRA2_STATUS_H

#include <kvra2/visibility.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    KVRA2_OK = 0,
    /* A null pointer where an object or text is needed, a value outside
       its range, or an unknown constant. */
    KVRA2_ERROR_ARGUMENT = 1,
    /* Memory could not be had; nothing was made and nothing leaked. */
    KVRA2_ERROR_NO_MEMORY = 2,
    /* The data yields no symbol: empty, too long, nothing left to encode. */
    KVRA2_ERROR_DATA = 3,
    /* GS1 data that breaks GS1's rules, with the check on (the default). */
    KVRA2_ERROR_GS1 = 4,
    /* Settings that no symbol can honour at the request's resolution and
       format (a module narrower than half a dot, a bar width reduction
       that leaves no bar, colours a bilevel format cannot hold). */
    KVRA2_ERROR_GEOMETRY = 5,
    /* The graphics platform could not draw the bitmap or its text line. */
    KVRA2_ERROR_RENDER = 6,
    /* The output refused bytes: the callback failed, the descriptor's
       write failed (the finding carries errno). */
    KVRA2_ERROR_WRITE = 7,
    /* The format cannot be written here (its writer cannot be loaded). */
    KVRA2_ERROR_UNSUPPORTED = 8,
    /* The caller's buffer is too small for the pixels asked for. */
    KVRA2_ERROR_BUFFER = 9
};

/* A short English text for a status, such as "out of memory"; "unknown
   status" for a number that is none. Static, never freed; any thread. */
KVRA2_C_API const char* kvra2_status_text(int status);

#ifdef __cplusplus
}
#endif

#endif
