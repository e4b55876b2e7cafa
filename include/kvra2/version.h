/* kvra2's version: the macros say which headers a program was built
   against, kvra2_version() which library it runs with. The major version
   changes only when a program built against an older header could break. */
#ifndef KVRA2_VERSION_H
#define KVRA2_VERSION_H

#include <kvra2/visibility.h>

#define KVRA2_VERSION_MAJOR 1
#define KVRA2_VERSION_MINOR 3
#define KVRA2_VERSION_PATCH 0
#define KVRA2_VERSION_STRING "1.3.0"
/* One number that grows with every release: 10300 for 1.3.0. */
#define KVRA2_VERSION_NUMBER (KVRA2_VERSION_MAJOR * 10000 + KVRA2_VERSION_MINOR * 100 + KVRA2_VERSION_PATCH)

#ifdef __cplusplus
extern "C" {
#endif

/* KVRA2_VERSION_NUMBER of the library in use. Any thread, any time. */
KVRA2_C_API int kvra2_version(void);

/* "1.3.0": a static text, never freed. Any thread, any time. */
KVRA2_C_API const char* kvra2_version_string(void);

#ifdef __cplusplus
}
#endif

#endif
