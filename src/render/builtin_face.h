// The face the text line is drawn in when a request names no font: DejaVu
// Sans and DejaVu Sans Bold, cut to Latin-1 and U+FFFD, inside the library
// (scripts/gen_builtin_face.py makes builtin_face_data.cpp; the licence is
// LICENSE.fonts). Every format draws it from these bytes, so a label looks
// the same whatever fonts the machine has, and none is looked up.
#ifndef KVRA2_BUILTIN_FACE_H
#define KVRA2_BUILTIN_FACE_H

#include <cstddef>

namespace kvra2 {

inline constexpr char kBuiltInFamily[] = "DejaVu Sans";

struct FaceBytes {
    const unsigned char* data;
    std::size_t size;
};

// The TrueType file of the regular or the bold face, valid for the process.
FaceBytes builtInFaceBytes(bool bold);

}  // namespace kvra2

#endif
