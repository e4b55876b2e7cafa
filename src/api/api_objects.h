// What the C interface's opaque handles hold, and how its calls hand
// statuses and findings over without letting an exception out.
#ifndef KVRA2_API_OBJECTS_H
#define KVRA2_API_OBJECTS_H

#include "label/findings.h"
#include "label/label.h"
#include "label/status.h"

#include <kvra2/findings.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

struct kvra2_request {
    kvra2::LabelRequest value;
};

struct kvra2_symbol {
    kvra2::Label label;
    std::vector<kvra2::BarRun> bars;
};

struct kvra2_findings {
    kvra2::Diagnostics found;            // owns the texts
    std::vector<kvra2_finding> entries;  // point into found
};

namespace kvra2 {

// Gives the caller the findings (when it asked for them) and the status as
// an int. A list that cannot be had makes the status out of memory.
int handOver(Status status, Diagnostics&& found, kvra2_findings** findings);

// For a call whose effect cannot be undone (a file put in place): the
// findings list made ahead, for count findings (null when findings is
// null; throws std::bad_alloc), and handed over later without allocating.
std::unique_ptr<kvra2_findings> prepareFindings(kvra2_findings** findings, std::size_t count);
void handOverPrepared(std::unique_ptr<kvra2_findings> list, Diagnostics&& found, kvra2_findings** findings) noexcept;

// Runs a call's body, which returns a Status and adds to found; an
// allocation that fails anywhere in it is out of memory.
template <typename Body>
int guarded(kvra2_findings** findings, Body&& body) {
    if (findings != nullptr) *findings = nullptr;
    Diagnostics found;
    Status status;
    try {
        status = body(found);
    } catch (const std::bad_alloc&) {
        found.clear();
        status = Status::NoMemory;
    }
    return handOver(status, std::move(found), findings);
}

}  // namespace kvra2

#endif
