#ifndef KVRA2_PLATFORM_STARTUP_H
#define KVRA2_PLATFORM_STARTUP_H

// Starts the graphics platform on the first call; it is never shut down.
void startGraphicsPlatformOnce();

#endif
