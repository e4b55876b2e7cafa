// fontconfig's configuration and its fonts, loaded for the font catalog.
#ifndef KVRA2_PLATFORM_FONTCONFIG_LOAD_H
#define KVRA2_PLATFORM_FONTCONFIG_LOAD_H

#include <fontconfig/fontconfig.h>

namespace standin {

// The configuration as FcInitLoadConfigAndFonts makes it, with its fonts
// built, for the caller to destroy; null when it did not load, memory
// running out included (the fallback configuration fontconfig turns to
// while its file is there counts as not loaded). A configuration file
// that is neither a regular file nor a folder (a FIFO, a device) is not
// read: the configuration then has no fonts.
FcConfig* loadFontconfig();

// The number of entries of a list fontconfig made, which it frees; -1
// without one.
int fontconfigListLength(FcStrList* list);

}  // namespace standin

#endif
