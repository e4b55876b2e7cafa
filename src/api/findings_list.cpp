#include "api/api_objects.h"
#include "api/checked_size.h"
#include "messages/printable_text.h"

#include <kvra2/status.h>

#include <algorithm>
#include <cstring>

namespace kvra2 {

namespace {

// Within the capacity reserved for them, the entries allocate nothing.
void fillEntries(kvra2_findings& list) {
    for (const Diagnostic& d : list.found) {
        list.entries.push_back({static_cast<int>(d.kind), static_cast<int>(severityOf(d)), d.ai.c_str(), d.position,
                                d.systemError, d.text.c_str()});
    }
}

}  // namespace

std::unique_ptr<kvra2_findings> prepareFindings(kvra2_findings** findings, std::size_t count) {
    if (findings == nullptr) return nullptr;
    auto list = std::make_unique<kvra2_findings>();
    list->entries.reserve(count);
    return list;
}

void handOverPrepared(std::unique_ptr<kvra2_findings> list, Diagnostics&& found, kvra2_findings** findings) noexcept {
    if (findings == nullptr || list == nullptr) return;
    list->found = std::move(found);
    fillEntries(*list);
    *findings = list.release();
}

int handOver(Status status, Diagnostics&& found, kvra2_findings** findings) {
    try {
        handOverPrepared(prepareFindings(findings, found.size()), std::move(found), findings);
    } catch (const std::bad_alloc&) {
        return static_cast<int>(Status::NoMemory);
    }
    return static_cast<int>(status);
}

}  // namespace kvra2

extern "C" {

size_t kvra2_findings_count(const kvra2_findings* findings) {
    return findings == nullptr ? 0 : findings->entries.size();
}

const kvra2_finding* kvra2_findings_at(const kvra2_findings* findings, size_t index) {
    if (findings == nullptr || index >= findings->entries.size()) return nullptr;
    return &findings->entries[index];
}

int kvra2_findings_hint(const kvra2_findings* findings, size_t index, kvra2_hint* hint) {
    if (findings == nullptr || hint == nullptr || index >= findings->found.size()) return KVRA2_ERROR_ARGUMENT;
    const kvra2::Hint& found = findings->found[index].hint;
    *hint = {static_cast<int>(found.kind), static_cast<int>(found.setting), found.value};
    return KVRA2_OK;
}

void kvra2_findings_destroy(kvra2_findings* findings) { delete findings; }

size_t kvra2_printable_text(const char* bytes, size_t length, char* out, size_t out_size) {
    // At most four bytes for one: "\\x1b".
    char escape[8];
    size_t total = 0;
    for (size_t i = 0; bytes != nullptr && i < length; ++i) {
        const size_t n = kvra2::escapeByte(static_cast<unsigned char>(bytes[i]), escape);
        if (out != nullptr && total < out_size) std::memcpy(out + total, escape, std::min(n, out_size - total));
        // A total past any object's size stays at SIZE_MAX.
        total = kvra2::checkedSum(total, n).value_or(SIZE_MAX);
    }
    if (out != nullptr && out_size > 0) out[std::min(total, out_size - 1)] = '\0';
    return total;
}

}  // extern "C"
