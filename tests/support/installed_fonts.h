// What fontconfig says is installed, asked through a configuration of the
// caller's own that is released again, so that tests leave nothing behind.
#ifndef KVRA2_TEST_INSTALLED_FONTS_H
#define KVRA2_TEST_INSTALLED_FONTS_H

#include <string>

bool fontFamilyInstalled(const char* family);

// The family fontconfig matches best for "sans-serif"; empty when none.
std::string bestSansSerifFamily();

#endif
