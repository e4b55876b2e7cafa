#include "output/write_error.h"

#include <cerrno>
#include <cstring>

WriteError systemError(int code) { return WriteError{std::strerror(code), code}; }

bool isStorageFailure(const WriteError& error) {
    if (error.ofFolder) {
        switch (error.code) {
        case ENOENT:
        case ENOTDIR:
        case EACCES:
        case EPERM: return true;
        default: break;
        }
    }
    switch (error.code) {
    case ENOSPC:
    case EDQUOT:
    case EROFS:
    case EIO: return true;
    default: return false;
    }
}
