// Why a step of the label failed, numbered as the C interface numbers its
// statuses (kvra2/status.h).
#ifndef KVRA2_LABEL_STATUS_H
#define KVRA2_LABEL_STATUS_H

namespace kvra2 {

enum class Status {
    Ok = 0,
    Argument = 1,
    NoMemory = 2,
    Data = 3,
    Gs1 = 4,
    Geometry = 5,
    Render = 6,
    Write = 7,
    Unsupported = 8,
    Buffer = 9,
};

}  // namespace kvra2

#endif
