#include "kvra2.h"

// Rendering lands with the graphics platform; until then nothing is made.
Gdiplus::Bitmap* KVRA2createCode(float) { return nullptr; }
