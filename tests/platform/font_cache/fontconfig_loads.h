// How often fontconfig loaded a configuration in this program: the program
// stands in front of FcInitLoadConfigAndFonts, counts, and passes the call on.
#ifndef KVRA2_TESTS_FONT_CACHE_FONTCONFIG_LOADS_H
#define KVRA2_TESTS_FONT_CACHE_FONTCONFIG_LOADS_H

int fontconfigLoads();
void resetFontconfigLoads();

#endif
