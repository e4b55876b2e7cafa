// Start-up and shut-down of the platform.
#include <atomic>

#include "font_catalog.h"
#include "gdiplus.h"
#include "platform_state.h"

namespace {

std::atomic<int> startupCount{0};
std::atomic<ULONG_PTR> lastToken{0};

// No background thread runs, so the hooks have nothing to do.
Gdiplus::Status hookNotification(ULONG_PTR* token) {
    if (token == nullptr) return Gdiplus::InvalidParameter;
    *token = 1;
    return Gdiplus::Ok;
}
void unhookNotification(ULONG_PTR) {}

}  // namespace

namespace standin {

bool platformStarted() { return startupCount.load() > 0; }

}  // namespace standin

namespace Gdiplus {

extern "C" Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output) {
    if (token == nullptr || input == nullptr) return InvalidParameter;
    if (input->GdiplusVersion < 1 || input->GdiplusVersion > 3) return UnsupportedGdiplusVersion;
    if (input->SuppressBackgroundThread && output == nullptr) return InvalidParameter;
    if (output != nullptr) {
        output->NotificationHook = hookNotification;
        output->NotificationUnhook = unhookNotification;
    }
    startupCount.fetch_add(1);
    *token = lastToken.fetch_add(1) + 1;
    return Ok;
}

extern "C" void GdiplusShutdown(ULONG_PTR) {
    int expected = startupCount.load();
    while (expected > 0 && !startupCount.compare_exchange_weak(expected, expected - 1)) {}
    if (expected == 1) standin::releaseFontCatalog();
}

}  // namespace Gdiplus
