// The C interface's objects held by the tests: each handle releases itself,
// and the calls the tests repeat return C++ values.
#ifndef KVRA2_TEST_API_HANDLES_H
#define KVRA2_TEST_API_HANDLES_H

#include <kvra2/api.h>

#include <memory>
#include <string>
#include <vector>

struct RequestRelease {
    void operator()(kvra2_request* r) const { kvra2_request_destroy(r); }
};
struct SymbolRelease {
    void operator()(kvra2_symbol* s) const { kvra2_symbol_destroy(s); }
};
struct FindingsRelease {
    void operator()(kvra2_findings* f) const { kvra2_findings_destroy(f); }
};
struct MemoryRelease {
    void operator()(void* m) const { kvra2_free(m); }
};

using Request = std::unique_ptr<kvra2_request, RequestRelease>;
using Symbol = std::unique_ptr<kvra2_symbol, SymbolRelease>;
using Findings = std::unique_ptr<kvra2_findings, FindingsRelease>;

// A finding with its texts copied, so that it outlives its list.
struct Finding {
    int kind = 0;
    int severity = 0;
    std::string ai;
    long position = -1;
    int systemError = 0;
    std::string message;
};

std::vector<Finding> findingsOf(const kvra2_findings* list);

// What the tests ask of a request; the defaults are the library's.
struct RequestSettings {
    std::string data = "Code 128";
    bool gs1 = false;
    float dpi = 300;
    int format = KVRA2_FORMAT_PNG;
    int rotation = 0;
    bool gs1Errors = true;
};

// A request with the settings (null, and a test failure, when a setter fails).
Request requestFor(const RequestSettings& settings);

// The request's symbol, or null with the status and findings in *status.
struct MadeSymbol {
    int status = -1;
    Symbol symbol;
    std::vector<Finding> findings;
};
MadeSymbol symbolFor(const kvra2_request* request);

// A file in memory as bytes; status in *status.
struct WrittenFile {
    int status = -1;
    std::string bytes;
    std::vector<Finding> findings;
};
WrittenFile writeToMemory(const kvra2_symbol* symbol, int format);

// A name for each format, for test names and messages.
const char* formatName(int format);

#endif
