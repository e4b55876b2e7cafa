#include "render/platform_startup.h"

#include <gdiplus.h>

#include <mutex>

namespace kvra2 {

void startGraphicsPlatformOnce() {
    static std::once_flag started;
    std::call_once(started, [] {
        Gdiplus::GdiplusStartupInput input;  // version 1, no debug callback
        ULONG_PTR token = 0;
        // The status is not examined: a platform that did not start refuses
        // every later operation, which rendering already tolerates.
        Gdiplus::GdiplusStartup(&token, &input, nullptr);
    });
}

}  // namespace kvra2
