// A synthetic label verified through the C interface, the verification
// freed with its handle.
#ifndef KVRA2_TEST_VERIFY_CALL_H
#define KVRA2_TEST_VERIFY_CALL_H

#include "synthetic_labels.h"

#include <kvra2/verify.h>

#include <memory>

struct VerificationFree {
    void operator()(kvra2_verification* verification) const { kvra2_verification_destroy(verification); }
};
using Verification = std::unique_ptr<kvra2_verification, VerificationFree>;

// At dpi through kvra2_verify_grey; a status other than KVRA2_OK fails the
// test.
Verification verifyReflectances(const Reflectances& image, double dpi);

#endif
