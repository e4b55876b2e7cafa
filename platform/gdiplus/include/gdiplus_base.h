// What every wrapper class shares: its memory comes from the platform's
// allocator (GdiplusBase), and it keeps the status of its last failed call
// (LastStatus).
#ifndef KVRA2_PLATFORM_GDIPLUS_BASE_H
#define KVRA2_PLATFORM_GDIPLUS_BASE_H

#include <cstddef>

#include "gdiplus_flat.h"

namespace Gdiplus {

// Wrapper objects live in the platform's memory. When none can be had, new
// gives null (the allocation functions do not throw), and no constructor runs.
class GdiplusBase {
public:
    void* operator new(std::size_t size) noexcept { return DllExports::GdipAlloc(size); }
    void* operator new[](std::size_t size) noexcept { return DllExports::GdipAlloc(size); }
    void operator delete(void* object) { DllExports::GdipFree(object); }
    void operator delete[](void* object) { DllExports::GdipFree(object); }
};

namespace Detail {

// A wrapper's last failure. Inherited as a protected base: the classes make
// GetLastStatus public themselves, and a host cannot convert to this.
class LastStatus {
public:
    // The status of the last failed call, which the call resets to Ok.
    Status GetLastStatus() const {
        Status status = lastResult;
        lastResult = Ok;
        return status;
    }

protected:
    explicit LastStatus(Status status = Ok) : lastResult(status) {}

    // Passes the status through, remembering it when it is a failure.
    Status SetStatus(Status status) const {
        if (status != Ok) lastResult = status;
        return status;
    }

    mutable Status lastResult;
};

}  // namespace Detail
}  // namespace Gdiplus

#endif
