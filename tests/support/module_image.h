#ifndef KVRA2_TEST_MODULE_IMAGE_H
#define KVRA2_TEST_MODULE_IMAGE_H

#include "decoders.h"

#include <string>

// Draws a module string ('1' bar, '0' space) as a grey image with a quiet
// zone of ten modules on each side.
GreyImage imageFromModules(const std::string& modules, int pixelsPerModule = 2, int height = 20);

#endif
