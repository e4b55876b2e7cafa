#include "render/builtin_face.h"

namespace kvra2 {

extern const unsigned char kBuiltInRegular[];
extern const std::size_t kBuiltInRegularSize;
extern const unsigned char kBuiltInBold[];
extern const std::size_t kBuiltInBoldSize;

FaceBytes builtInFaceBytes(bool bold) {
    return bold ? FaceBytes{kBuiltInBold, kBuiltInBoldSize} : FaceBytes{kBuiltInRegular, kBuiltInRegularSize};
}

}  // namespace kvra2
