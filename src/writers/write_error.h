// Why an output could not be written: the message, and errno's value when
// a system call failed (0 otherwise).
#ifndef KVRA2_WRITE_ERROR_H
#define KVRA2_WRITE_ERROR_H

#include <string>

namespace kvra2 {

struct WriteError {
    std::string reason;
    int code = 0;
};

// The reason as errno's text for code.
WriteError systemError(int code);

}  // namespace kvra2

#endif
