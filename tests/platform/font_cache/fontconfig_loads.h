// How often the platform listed the fonts with fontconfig in this program:
// the program stands in front of the calls that end a load
// (FcConfigBuildFonts, FcInitLoadConfigAndFonts), counts, and passes each
// call on. A listing loads the configuration twice (the second
// load is its witness), and counts once.
#ifndef KVRA2_TESTS_FONT_CACHE_FONTCONFIG_LOADS_H
#define KVRA2_TESTS_FONT_CACHE_FONTCONFIG_LOADS_H

int fontconfigLoads();
void resetFontconfigLoads();

#endif
