// Whether GdiplusStartup has been called (and not undone by the last
// GdiplusShutdown): object creation needs a started platform.
#ifndef KVRA2_PLATFORM_STATE_H
#define KVRA2_PLATFORM_STATE_H

namespace standin {

bool platformStarted();

}  // namespace standin

#endif
