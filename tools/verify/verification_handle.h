// A verification owned by the tool, and the exit statuses of kvra2 verify:
// the C interface's outcomes (KVRA2_VERIFY_MET 0, _BELOW 1, _NOT_FOUND 3,
// _UNREADABLE 4), and 2 for a usage error only.
#ifndef KVRA2_TOOL_VERIFICATION_HANDLE_H
#define KVRA2_TOOL_VERIFICATION_HANDLE_H

#include <kvra2/verify.h>

#include <memory>

constexpr int kExitUsage = 2;
// Out of memory or the picture not written: as for an unreadable image,
// nothing is known of the label, and the run is to be looked at.
constexpr int kExitFailed = KVRA2_VERIFY_UNREADABLE;

struct VerificationFree {
    void operator()(kvra2_verification* verification) const { kvra2_verification_destroy(verification); }
};
using VerificationHandle = std::unique_ptr<kvra2_verification, VerificationFree>;

#endif
