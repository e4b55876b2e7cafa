// A synthetic label verified through the C interface from its grey bytes,
// the verification owned.
#ifndef KVRA2_TEST_GREY_VERIFICATION_H
#define KVRA2_TEST_GREY_VERIFICATION_H

#include "synthetic_labels.h"

#include <kvra2/verify.h>

#include <memory>

struct VerificationFree {
    void operator()(kvra2_verification* verification) const { kvra2_verification_destroy(verification); }
};
using Verification = std::unique_ptr<kvra2_verification, VerificationFree>;

// At dpi; a failure of the call fails the test.
Verification verify(const Reflectances& image, double dpi = 300);

#endif
