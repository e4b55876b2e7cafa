#include "face_opens.h"

#include <dlfcn.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <atomic>

namespace {

std::atomic<int> opens{0};

}  // namespace

int faceOpens() { return opens.load(); }

// Exported by the executable (ENABLE_EXPORTS), so that the platform
// library's call binds here first.
extern "C" FT_Error FT_New_Face(FT_Library library, const char* path, FT_Long index, FT_Face* face) {
    using Open = FT_Error (*)(FT_Library, const char*, FT_Long, FT_Face*);
    static const Open real = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "FT_New_Face"));
    ++opens;
    return real != nullptr ? real(library, path, index, face) : FT_Err_Cannot_Open_Resource;
}
