// The C interface shares nothing between distinct requests: threads that
// each make, describe, draw and write labels of requests of their own at
// once get exactly what one thread gets for the same requests. Run under
// ThreadSanitizer as well.
#include "run_together.h"

#include <kvra2/api.h>

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

constexpr int kThreads = 8;
constexpr int kRoundsPerThread = 3;

struct ThreadRequest {
    std::string data;
    bool gs1;
    int format;
    float dpi;
    int rotation;
    unsigned bars, ground;
};

// One request per thread, each unlike the others in every setting.
const ThreadRequest kRequests[kThreads] = {
    {"Code 128", false, KVRA2_FORMAT_PNG, 300, 0, 0xFF000000u, 0xFFFFFFFFu},
    {"(01)09501101530003(10)AB-123", true, KVRA2_FORMAT_SVG, 203, 90, 0xFF000000u, 0xFFFFFFFFu},
    {"12345678901234567890", false, KVRA2_FORMAT_PBM, 600, 180, 0xFF000000u, 0xFFFFFFFFu},
    {"(00)123456789012345675", true, KVRA2_FORMAT_ZPL, 203, 270, 0xFF000000u, 0xFFFFFFFFu},
    {"Item 4711~029Lot 42", false, KVRA2_FORMAT_PDF, 300, 0, 0xFF102080u, 0xFFFFF0C0u},
    {"lower UPPER {|}", false, KVRA2_FORMAT_PNG, 150, 90, 0xFF204010u, 0x00FFFFFFu},
    {"(01)09501101530004", true, KVRA2_FORMAT_PNG, 300, 0, 0xFF000000u, 0xFFFFFFFFu},  // a GS1 error
    {"x~001~002~003abc", false, KVRA2_FORMAT_SVG, 96, 180, 0xFF000000u, 0xFFFFFFFFu},
};

// PDF files carry the time they were made; everything else is the label.
std::string withoutDates(const std::string& bytes) {
    static const std::regex kDate(R"(\(D:[0-9+\-Z']*\))");
    return std::regex_replace(bytes, kDate, "(D:)");
}

// Everything the interface says about a request, as one text.
std::string everythingAbout(const ThreadRequest& r) {
    std::string said;
    kvra2_request* request = nullptr;
    if (kvra2_request_create(&request) != KVRA2_OK) return "no request";
    kvra2_request_set_gs1(request, r.gs1 ? 1 : 0);
    kvra2_request_set_data(request, r.data.data(), r.data.size());
    kvra2_request_set_format(request, r.format);
    kvra2_request_set_dpi(request, r.dpi);
    kvra2_request_set_rotation(request, r.rotation);
    kvra2_request_set_colours(request, r.bars, r.ground);

    kvra2_symbol* symbol = nullptr;
    kvra2_findings* findings = nullptr;
    said += "status " + std::to_string(kvra2_symbol_create(request, &symbol, &findings)) + "\n";
    for (size_t i = 0; i < kvra2_findings_count(findings); ++i) {
        said += std::string(kvra2_findings_at(findings, i)->message) + "\n";
    }
    kvra2_findings_destroy(findings);
    char* modules = nullptr;
    said += "encode " + std::to_string(kvra2_encode(request, &modules, nullptr)) + " ";
    said += modules != nullptr ? modules : "";
    said += "\n";
    kvra2_free(modules);
    kvra2_request_destroy(request);
    if (symbol == nullptr) return said;

    kvra2_description d{};
    kvra2_symbol_describe(symbol, &d);
    said += std::to_string(d.width_px) + "x" + std::to_string(d.height_px) + " " + std::to_string(d.width_mm) + "\n";
    std::vector<unsigned char> pixels(static_cast<size_t>(d.width_px) * d.height_px * 4);
    said += "pixels " +
            std::to_string(kvra2_symbol_pixels(symbol, KVRA2_PIXELS_ARGB32, pixels.data(),
                                               static_cast<size_t>(d.width_px) * 4, pixels.size(), nullptr)) +
            "\n";
    said.append(pixels.begin(), pixels.end());
    unsigned char* bytes = nullptr;
    size_t length = 0;
    said += "\nfile " + std::to_string(kvra2_write_memory(symbol, r.format, &bytes, &length, nullptr)) + "\n";
    if (bytes != nullptr) said += withoutDates(std::string(reinterpret_cast<const char*>(bytes), length));
    kvra2_free(bytes);
    kvra2_symbol_destroy(symbol);
    return said;
}

TEST(Threads, DistinctRequestsThroughTheCInterfaceRenderAsAloneAtOnce) {
    std::vector<std::string> alone;
    for (const ThreadRequest& r : kRequests) alone.push_back(everythingAbout(r));
    for (std::size_t i = 1; i < alone.size(); ++i) ASSERT_NE(alone[i], alone[i - 1]) << "the requests are distinct";

    std::vector<std::vector<std::string>> together(kThreads);
    runTogether(kThreads, [&](int t) {
        for (int round = 0; round < kRoundsPerThread; ++round) together[t].push_back(everythingAbout(kRequests[t]));
    });
    for (int t = 0; t < kThreads; ++t) {
        for (int round = 0; round < kRoundsPerThread; ++round) {
            EXPECT_TRUE(together[t][round] == alone[t]) << "thread " << t << ", round " << round;
        }
    }
}

}  // namespace
