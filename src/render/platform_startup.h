#ifndef KVRA2_PLATFORM_STARTUP_H
#define KVRA2_PLATFORM_STARTUP_H

namespace kvra2 {

// Starts the graphics platform on the first call; it is never shut down.
void startGraphicsPlatformOnce();

}  // namespace kvra2

#endif
