/* How the C interface's functions are marked for export. */
#ifndef KVRA2_VISIBILITY_H
#define KVRA2_VISIBILITY_H

#if defined(_WIN32)
#define KVRA2_C_API __declspec(dllexport)
#elif defined(__GNUC__)
#define KVRA2_C_API __attribute__((visibility("default")))
#else
#define KVRA2_C_API
#endif

#endif
