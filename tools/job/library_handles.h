// The library's objects, released when they go out of scope.
#ifndef KVRA2_TOOL_LIBRARY_HANDLES_H
#define KVRA2_TOOL_LIBRARY_HANDLES_H

#include <kvra2/api.h>

#include <memory>

struct RequestRelease {
    void operator()(kvra2_request* request) const { kvra2_request_destroy(request); }
};
struct SymbolRelease {
    void operator()(kvra2_symbol* symbol) const { kvra2_symbol_destroy(symbol); }
};
struct FindingsRelease {
    void operator()(kvra2_findings* findings) const { kvra2_findings_destroy(findings); }
};

using RequestHandle = std::unique_ptr<kvra2_request, RequestRelease>;
using SymbolHandle = std::unique_ptr<kvra2_symbol, SymbolRelease>;
using FindingsHandle = std::unique_ptr<kvra2_findings, FindingsRelease>;

#endif
