// Any data text and current year through the tool's GS1 check: it never
// crashes, and each finding is one non-empty line, as the tool prints it
// after "kvra2: ".
#include "fuzz_checks.h"
#include "fuzz_input.h"
#include "gs1/gs1_check.h"

#include <cstdint>
#include <string>
#include <vector>

using namespace kvra2;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    FuzzInput in(data, size);
    // Years on both sides of GS1's century rule's turns, and far off.
    int year = 1900 + in.byte() * 2;
    std::vector<std::string> findings = checkGs1DataInYear(in.rest(), year);
    for (const std::string& finding : findings) {
        if (finding.empty()) fuzzFailure("an empty finding", input);
        if (finding.find_first_of("\r\n") != std::string::npos)
            fuzzFailure("a finding of more than one line: " + printable(finding), input);
    }
    return 0;
}
