// The report picture's entry point in the cairo module, under a C name for
// dlsym.
#include "verify/report_picture_module.h"

extern "C" __attribute__((visibility("default"))) bool kvra2ReportPicture(const kvra2::Verification& verification,
                                                                          const kvra2::ReflectanceImage& image,
                                                                          std::string& png) {
    return kvra2::reportPicture(verification, image, png);
}
