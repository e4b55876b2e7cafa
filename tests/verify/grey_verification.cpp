#include "grey_verification.h"

#include <gtest/gtest.h>

#include <vector>

Verification verify(const Reflectances& image, double dpi) {
    kvra2_verify_options* options = nullptr;
    kvra2_verify_options_create(&options);
    kvra2_verify_options_set_dpi(options, dpi);
    const std::vector<unsigned char> bytes = greyBytes(image);
    kvra2_verification* verification = nullptr;
    const int status = kvra2_verify_grey(bytes.data(), image.width, image.height, static_cast<size_t>(image.width),
                                         options, &verification);
    kvra2_verify_options_destroy(options);
    EXPECT_EQ(status, KVRA2_OK);
    return Verification(verification);
}
