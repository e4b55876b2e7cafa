// Memory running out anywhere between kvra2_request_create and the file in
// memory is a status: for every allocation of the sequence, failed alone,
// each call returns KVRA2_OK or KVRA2_ERROR_NO_MEMORY (the findings list
// included), a file that comes back is the label's own, and once
// everything is released the heap holds what it held before.
#include "failing_allocator.h"
#include "pdf_pages.h"
#include "scratch_folder.h"

#include <kvra2/api.h>

#include <gtest/gtest.h>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kFormats[] = {KVRA2_FORMAT_PNG, KVRA2_FORMAT_SVG, KVRA2_FORMAT_PBM, KVRA2_FORMAT_ZPL, KVRA2_FORMAT_PDF};
// GS1 data with its text line: the element strings, the checks, the text fit.
const std::string kData = "(01)09501101530003(10)AB-123";

struct Outcome {
    std::string fault;  // empty when every call behaved
    std::string file;   // the bytes written, when the whole sequence succeeded
};

bool okOrNoMemory(int status) { return status == KVRA2_OK || status == KVRA2_ERROR_NO_MEMORY; }

// What a reader of the file sees: a PDF's page drawn by poppler (cairo may
// take another way to the same page when memory is short, and the file
// carries the time it was made), any other file's bytes.
std::string seenIn(int format, const std::string& file) {
    if (format != KVRA2_FORMAT_PDF) return file;
    const char* tmp = std::getenv("TMPDIR");
    std::string path = std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") + "/kvra2-oom-XXXXXX.pdf";
    int fd = mkstemps(&path[0], 4);
    if (fd < 0) return "no scratch file";
    close(fd);
    std::ofstream(path, std::ios::binary) << file;
    std::optional<GreyImage> page = renderPdfPage(path, 150);
    std::remove(path.c_str());
    if (!page) return "not read by poppler";
    return std::to_string(page->width) + "x" + std::to_string(page->height) + ":" +
           std::string(page->pixels.begin(), page->pixels.end());
}

// The test's own allocations while a failure is armed neither fail nor count.
class OwnAllocations {
public:
    OwnAllocations() { beginExemptAllocations(); }
    ~OwnAllocations() { endExemptAllocations(); }
    OwnAllocations(const OwnAllocations&) = delete;
    OwnAllocations& operator=(const OwnAllocations&) = delete;
};

// One label from nothing to a file in memory, stopping at the first call
// that runs out of memory; everything it made is released.
Outcome runSequence(int format) {
    Outcome outcome;
    auto check = [&outcome](const char* call, int status) {
        OwnAllocations own;
        if (!okOrNoMemory(status)) outcome.fault = std::string(call) + " said " + kvra2_status_text(status);
        return status == KVRA2_OK;
    };
    auto fault = [&outcome](const char* text) {
        OwnAllocations own;
        outcome.fault = text;
    };
    kvra2_request* request = nullptr;
    if (!check("kvra2_request_create", kvra2_request_create(&request))) return outcome;
    kvra2_symbol* symbol = nullptr;
    kvra2_findings* findings = nullptr;
    unsigned char* bytes = nullptr;
    size_t length = 0;
    bool fine = check("kvra2_request_set_gs1", kvra2_request_set_gs1(request, 1)) &&
                check("kvra2_request_set_data", kvra2_request_set_data(request, kData.data(), kData.size())) &&
                check("kvra2_request_set_format", kvra2_request_set_format(request, format)) &&
                check("kvra2_symbol_create", kvra2_symbol_create(request, &symbol, &findings));
    if (fine && findings == nullptr) fault("kvra2_symbol_create: KVRA2_OK without a findings list");
    if (!fine && symbol != nullptr) fault("kvra2_symbol_create: a symbol after a failure");
    kvra2_findings_destroy(findings);
    findings = nullptr;
    fine = fine && outcome.fault.empty() &&
           check("kvra2_write_memory", kvra2_write_memory(symbol, format, &bytes, &length, &findings));
    if (fine && (bytes == nullptr || findings == nullptr)) fault("kvra2_write_memory: KVRA2_OK without all");
    if (!fine && bytes != nullptr) fault("kvra2_write_memory: bytes after a failure");
    if (fine && bytes != nullptr) {
        OwnAllocations own;
        outcome.file.assign(reinterpret_cast<const char*>(bytes), length);
    }
    kvra2_free(bytes);
    kvra2_findings_destroy(findings);
    kvra2_symbol_destroy(symbol);
    kvra2_request_destroy(request);
    return outcome;
}

// glibc's per-thread cache keeps freed blocks counted as in use, so the
// heap's count is exact only with it off (the test's environment does so).
bool heapCountIsExact() {
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    return tunables != nullptr && std::strstr(tunables, "glibc.malloc.tcache_count=0") != nullptr;
}

// cairo (1.16) itself loses a few bytes when one of its own allocations
// fails in cairo_pdf_surface_create_for_stream or cairo_show_page, out of
// the library's reach: a PDF's heap is told, not failed.
bool heapFailsFor(int format) { return format != KVRA2_FORMAT_PDF; }

std::size_t heapInUse() {
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

class ApiOutOfMemory : public ::testing::TestWithParam<int> {};

TEST_P(ApiOutOfMemory, EveryFailedAllocationIsAStatusAndLeavesNothing) {
    const int format = GetParam();
    // Twice unarmed: the process's fonts and caches are in place, and the
    // second run's allocations are what every run makes.
    Outcome reference = runSequence(format);
    ASSERT_EQ(reference.fault, "");
    ASSERT_FALSE(reference.file.empty());
    armAllocationFailure(0, false);
    ASSERT_EQ(runSequence(format).fault, "");
    disarmAllocationFailure();
    const long total = allocationsSinceArmed();
    ASSERT_GT(total, 0);
    const std::string expected = seenIn(format, reference.file);
    if (!heapCountIsExact()) std::printf("the heap is not compared: glibc's per-thread cache is on\n");

    std::ostringstream faults;
    int faulty = 0;
    long completed = 0;
    long lostToCairo = 0;
    for (long nth = 1; nth <= total && faulty < 10; ++nth) {
        // The verdict in a fixed buffer, so that only the library's memory
        // is on the heap between the two measurements.
        char fault[256] = "";
        const std::size_t before = heapInUse();
        {
            armAllocationFailure(nth, false);
            Outcome outcome = runSequence(format);
            disarmAllocationFailure();
            // A cache the failure left unfilled is filled again, not leaked.
            Outcome again = runSequence(format);
            if (!outcome.fault.empty()) {
                std::snprintf(fault, sizeof fault, "%s", outcome.fault.c_str());
            } else if (!outcome.file.empty()) {
                ++completed;
                if (seenIn(format, outcome.file) != expected)
                    std::snprintf(fault, sizeof fault, "a file unlike the label's");
            }
            if (fault[0] == '\0' && !again.fault.empty()) {
                std::snprintf(fault, sizeof fault, "the run after it: %s", again.fault.c_str());
            }
        }
        const std::size_t after = heapInUse();
        if (fault[0] == '\0' && heapCountIsExact() && after != before) {
            if (heapFailsFor(format)) {
                std::snprintf(fault, sizeof fault, "%ld bytes more on the heap", static_cast<long>(after - before));
            } else {
                ++lostToCairo;
            }
        }
        if (fault[0] != '\0') {
            faults << "  allocation " << nth << ": " << fault << "\n";
            ++faulty;
        }
    }
    EXPECT_EQ(faulty, 0) << "of " << total << " allocations:\n" << faults.str();
    std::printf("%ld allocations failed one at a time, %ld of them survived with the whole label\n", total, completed);
    if (lostToCairo > 0) std::printf("after %ld of them cairo kept bytes of its own\n", lostToCairo);
}

std::string formatName(const ::testing::TestParamInfo<int>& info) {
    static const char* const kNames[] = {"", "Png", "Svg", "Pbm", "Zpl", "Pdf"};
    return kNames[info.param];
}

INSTANTIATE_TEST_SUITE_P(Formats, ApiOutOfMemory, ::testing::ValuesIn(kFormats), formatName);

}  // namespace

namespace {

// Memory running out while a request's label is made and written at a
// path: a status, and the path holds the whole new label, or what it held
// before (nothing, or the old file), with nothing left beside it.
class FileOutOfMemory : public ScratchFolderTest {};

TEST_F(FileOutOfMemory, EveryFailedAllocationLeavesTheWholeFileOrTheOldOne) {
    kvra2_request* made = nullptr;
    ASSERT_EQ(kvra2_request_create(&made), KVRA2_OK);
    std::unique_ptr<kvra2_request, void (*)(kvra2_request*)> request(made, kvra2_request_destroy);
    ASSERT_EQ(kvra2_request_set_gs1(made, 1), KVRA2_OK);
    ASSERT_EQ(kvra2_request_set_data(made, kData.data(), kData.size()), KVRA2_OK);
    const std::string path = pathOf("label.png");
    auto writeFile = [&] {
        kvra2_findings* findings = nullptr;
        int status = kvra2_request_write_file(made, KVRA2_FORMAT_PNG, path.c_str(), &findings);
        kvra2_findings_destroy(findings);
        return status;
    };
    ASSERT_EQ(writeFile(), KVRA2_OK);
    const std::string expected = fileContents(path);
    ASSERT_FALSE(expected.empty());
    armAllocationFailure(0, false);
    ASSERT_EQ(writeFile(), KVRA2_OK);
    disarmAllocationFailure();
    const long total = allocationsSinceArmed();
    ASSERT_GT(total, 0);

    int faulty = 0;
    // A new name (an unnamed file linked in) and a file replaced (a hidden one renamed).
    for (bool replacing : {false, true}) {
        for (long nth = 1; nth <= total && faulty < 10; ++nth) {
            std::remove(path.c_str());
            if (replacing) std::ofstream(path) << "old";
            armAllocationFailure(nth, false);
            const int status = writeFile();
            disarmAllocationFailure();
            SCOPED_TRACE((replacing ? "replacing, allocation " : "new, allocation ") + std::to_string(nth));
            const std::vector<std::string> expectedEntries{"label.png"};
            if (status == KVRA2_OK) {
                EXPECT_EQ(fileContents(path), expected);
            } else {
                EXPECT_EQ(status, KVRA2_ERROR_NO_MEMORY) << kvra2_status_text(status);
                if (replacing) {
                    EXPECT_EQ(fileContents(path), "old");
                }
            }
            if (status == KVRA2_OK || replacing) {
                EXPECT_EQ(entries(), expectedEntries);
            } else {
                EXPECT_TRUE(entries().empty());
            }
            if (::testing::Test::HasFailure()) ++faulty;
        }
    }
}

}  // namespace
