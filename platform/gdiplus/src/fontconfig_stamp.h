// What fontconfig's answers depend on, besides the font files themselves:
// the environment it reads and the stamps of its configuration files, font
// folders and cache folders. Answers kept from an earlier process hold while all of it
// is unchanged.
#ifndef KVRA2_PLATFORM_FONTCONFIG_STAMP_H
#define KVRA2_PLATFORM_FONTCONFIG_STAMP_H

#include <fontconfig/fontconfig.h>

#include <cstdint>
#include <vector>

#include "font_cache_file.h"

namespace standin {

// The variables that choose fontconfig's configuration, its font folders
// and the language that generic family matching prefers, as they are now.
std::vector<EnvironmentValue> fontconfigEnvironment();

// The configuration files and folders the loaded configuration read or
// would read (the user's own, absent ones included) and its font folders
// with their subfolders, stamped now.
std::vector<StampedPath> fontconfigStamps(FcConfig* config);

// fontconfig's own cache folders, stamped now: a font unpacked before
// fontconfig's cache trigger ran is answered from a stale cache until the
// trigger moves them. fontconfig itself may write them while it lists, so
// they are stamped after the listing and not held to stampsPredate.
std::vector<StampedPath> fontconfigCacheStamps(FcConfig* config);

// Whether the environment and every stamp are as the contents record.
bool fontconfigUnchanged(const FontCacheContents& contents);

// Whether every stamp in the contents is older than the listing that
// worked the answers out, by more than a coarse file system's clock step:
// a change made while fontconfig was reading might be missing from its
// answers without moving any stamp afterwards.
bool stampsPredate(const FontCacheContents& contents, std::int64_t listingStartedNs);

}  // namespace standin

#endif
