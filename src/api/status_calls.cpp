// kvra2_status_text, kvra2_version: constant answers.
#include <kvra2/status.h>
#include <kvra2/version.h>

const char* kvra2_status_text(int status) {
    switch (status) {
    case KVRA2_OK: return "success";
    case KVRA2_ERROR_ARGUMENT: return "invalid argument";
    case KVRA2_ERROR_NO_MEMORY: return "out of memory";
    case KVRA2_ERROR_DATA: return "the data yields no symbol";
    case KVRA2_ERROR_GS1: return "the GS1 data breaks GS1's rules";
    case KVRA2_ERROR_GEOMETRY: return "no symbol can honour these settings";
    case KVRA2_ERROR_RENDER: return "the bitmap could not be drawn";
    case KVRA2_ERROR_WRITE: return "the output could not be written";
    case KVRA2_ERROR_UNSUPPORTED: return "the format cannot be written here";
    case KVRA2_ERROR_BUFFER: return "the buffer is too small";
    default: return "unknown status";
    }
}

int kvra2_version(void) { return KVRA2_VERSION_NUMBER; }

const char* kvra2_version_string(void) { return KVRA2_VERSION_STRING; }
