// The tool keeps cairo out of its start-up: the report picture is drawn by
// the module the PDF writer lives in, loaded when a picture is asked for.
#ifndef KVRA2_REPORT_PICTURE_MODULE_H
#define KVRA2_REPORT_PICTURE_MODULE_H

#include "verify/verification.h"

#include <string>

#define KVRA2_REPORT_PICTURE_ENTRY_POINT "kvra2ReportPicture"

namespace kvra2 {

using ReportPictureEntryPoint = bool (*)(const Verification&, const ReflectanceImage&, std::string&);

}  // namespace kvra2

#endif
