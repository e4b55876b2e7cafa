#include "writers/write_error.h"

#include <cstring>

namespace kvra2 {

WriteError systemError(int code) { return WriteError{std::strerror(code), code}; }

}  // namespace kvra2
