#include "api_handles.h"

#include <gtest/gtest.h>

std::vector<Finding> findingsOf(const kvra2_findings* list) {
    std::vector<Finding> copied;
    for (size_t i = 0; i < kvra2_findings_count(list); ++i) {
        const kvra2_finding* f = kvra2_findings_at(list, i);
        copied.push_back({f->kind, f->severity, f->ai, f->position, f->system_error, f->message});
    }
    return copied;
}

Request requestFor(const RequestSettings& settings) {
    kvra2_request* made = nullptr;
    if (kvra2_request_create(&made) != KVRA2_OK) {
        ADD_FAILURE() << "kvra2_request_create";
        return nullptr;
    }
    Request request(made);
    const int statuses[] = {
        kvra2_request_set_gs1(made, settings.gs1 ? 1 : 0),
        kvra2_request_set_data(made, settings.data.data(), settings.data.size()),
        kvra2_request_set_dpi(made, settings.dpi),
        kvra2_request_set_format(made, settings.format),
        kvra2_request_set_rotation(made, settings.rotation),
        kvra2_request_set_gs1_check(made, settings.gs1Errors ? 1 : 0),
    };
    for (int status : statuses) {
        if (status != KVRA2_OK) {
            ADD_FAILURE() << "a setter said " << kvra2_status_text(status);
            return nullptr;
        }
    }
    return request;
}

MadeSymbol symbolFor(const kvra2_request* request) {
    MadeSymbol made;
    kvra2_symbol* symbol = nullptr;
    kvra2_findings* findings = nullptr;
    made.status = kvra2_symbol_create(request, &symbol, &findings);
    made.symbol.reset(symbol);
    made.findings = findingsOf(findings);
    kvra2_findings_destroy(findings);
    return made;
}

WrittenFile writeToMemory(const kvra2_symbol* symbol, int format) {
    WrittenFile file;
    unsigned char* bytes = nullptr;
    size_t length = 0;
    kvra2_findings* findings = nullptr;
    file.status = kvra2_write_memory(symbol, format, &bytes, &length, &findings);
    std::unique_ptr<unsigned char, MemoryRelease> held(bytes);
    if (bytes != nullptr) file.bytes.assign(reinterpret_cast<const char*>(bytes), length);
    file.findings = findingsOf(findings);
    kvra2_findings_destroy(findings);
    return file;
}

const char* formatName(int format) {
    switch (format) {
    case KVRA2_FORMAT_PNG: return "Png";
    case KVRA2_FORMAT_SVG: return "Svg";
    case KVRA2_FORMAT_PBM: return "Pbm";
    case KVRA2_FORMAT_ZPL: return "Zpl";
    case KVRA2_FORMAT_PDF: return "Pdf";
    default: return "Unknown";
    }
}
