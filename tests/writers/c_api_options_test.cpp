// The C interface's settings for the writers: each refuses what it does
// not name, and each shows in the file the library writes.
#include "tool_run.h"

#include <kvra2/api.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

struct RequestRelease {
    void operator()(kvra2_request* r) const { kvra2_request_destroy(r); }
};
struct SymbolRelease {
    void operator()(kvra2_symbol* s) const { kvra2_symbol_destroy(s); }
};
using Request = std::unique_ptr<kvra2_request, RequestRelease>;
using Symbol = std::unique_ptr<kvra2_symbol, SymbolRelease>;

Request newRequest() {
    kvra2_request* r = nullptr;
    EXPECT_EQ(kvra2_request_create(&r), KVRA2_OK);
    return Request(r);
}

std::string fileOf(const kvra2_request* request, int format) {
    kvra2_symbol* made = nullptr;
    if (kvra2_symbol_create(request, &made, nullptr) != KVRA2_OK) return {};
    Symbol symbol(made);
    unsigned char* bytes = nullptr;
    size_t length = 0;
    if (kvra2_write_memory(symbol.get(), format, &bytes, &length, nullptr) != KVRA2_OK) return {};
    std::string file(reinterpret_cast<char*>(bytes), length);
    kvra2_free(bytes);
    return file;
}

TEST(CApiOptions, SettersRefuseWhatTheyDoNotName) {
    Request r = newRequest();
    EXPECT_EQ(kvra2_request_set_code_sets(r.get(), 2), KVRA2_ERROR_ARGUMENT);
    EXPECT_EQ(kvra2_request_set_zpl_form(r.get(), 4), KVRA2_ERROR_ARGUMENT);
    EXPECT_EQ(kvra2_request_set_zpl_origin(r.get(), -1, 0), KVRA2_ERROR_ARGUMENT);
    EXPECT_EQ(kvra2_request_set_zpl_origin(r.get(), 0, 32001), KVRA2_ERROR_ARGUMENT);
    EXPECT_EQ(kvra2_request_set_text_align(r.get(), 3), KVRA2_ERROR_ARGUMENT);
    EXPECT_EQ(kvra2_request_set_text_gap(r.get(), -0.5f), KVRA2_ERROR_ARGUMENT);
    EXPECT_EQ(kvra2_request_set_pdf_page(r.get(), 3), KVRA2_ERROR_ARGUMENT);
    EXPECT_EQ(kvra2_request_set_pdf_grid(r.get(), 101, 1), KVRA2_ERROR_ARGUMENT);
    EXPECT_EQ(kvra2_request_set_pdf_spacing(r.get(), 1, -1), KVRA2_ERROR_ARGUMENT);
    EXPECT_EQ(kvra2_request_set_svg_pixels(nullptr, 1), KVRA2_ERROR_ARGUMENT);
    EXPECT_EQ(kvra2_request_format(nullptr), 0);
    EXPECT_EQ(kvra2_request_format(r.get()), KVRA2_FORMAT_PNG);
    EXPECT_EQ(kvra2_write_pdf_pages(nullptr, 1, nullptr, nullptr, nullptr), KVRA2_ERROR_ARGUMENT);
}

// "74": the rules begin in code set B, the shortest path (the default, as
// the tool's) in code set C.
TEST(CApiOptions, ShortestCodeSetsGiveTheShorterModuleString) {
    Request r = newRequest();
    ASSERT_EQ(kvra2_request_set_data(r.get(), "74", 2), KVRA2_OK);
    char* shortest = nullptr;
    ASSERT_EQ(kvra2_encode(r.get(), &shortest, nullptr), KVRA2_OK);
    ASSERT_EQ(kvra2_request_set_code_sets(r.get(), KVRA2_CODE_SETS_RULES), KVRA2_OK);
    char* rules = nullptr;
    ASSERT_EQ(kvra2_encode(r.get(), &rules, nullptr), KVRA2_OK);
    EXPECT_EQ(std::string(rules).size(), 57u);
    EXPECT_EQ(std::string(shortest).size(), 46u);
    kvra2_free(rules);
    kvra2_free(shortest);
}

TEST(CApiOptions, ZplFormsOriginAndFragment) {
    Request r = newRequest();
    ASSERT_EQ(kvra2_request_set_dpi(r.get(), 203), KVRA2_OK);
    ASSERT_EQ(kvra2_request_set_format(r.get(), KVRA2_FORMAT_ZPL), KVRA2_OK);
    EXPECT_NE(fileOf(r.get(), KVRA2_FORMAT_ZPL).find("^BC"), std::string::npos);  // the default, as the tool's
    ASSERT_EQ(kvra2_request_set_zpl_form(r.get(), KVRA2_ZPL_GRAPHIC_HEX), KVRA2_OK);
    EXPECT_NE(fileOf(r.get(), KVRA2_FORMAT_ZPL).find("^GFA,"), std::string::npos);
    ASSERT_EQ(kvra2_request_set_zpl_form(r.get(), KVRA2_ZPL_GRAPHIC_Z64), KVRA2_OK);
    EXPECT_NE(fileOf(r.get(), KVRA2_FORMAT_ZPL).find(":Z64:"), std::string::npos);
    ASSERT_EQ(kvra2_request_set_zpl_form(r.get(), KVRA2_ZPL_NATIVE), KVRA2_OK);
    ASSERT_EQ(kvra2_request_set_zpl_origin(r.get(), 100, 20), KVRA2_OK);
    ASSERT_EQ(kvra2_request_set_zpl_fragment(r.get(), 1), KVRA2_OK);
    const std::string zpl = fileOf(r.get(), KVRA2_FORMAT_ZPL);
    EXPECT_EQ(zpl, "^FO140,60^BY4^BCN,200,Y,N,N,N^FD>:Code 128^FS\n");
}

// The C interface writes the tool's ZPL for the same request, native
// where it can be and the compressed graphic where it cannot.
TEST(CApiOptions, ZplIsTheToolsForTheSameRequest) {
    struct Case {
        bool gs1;
        const char* data;
        int form;
        const char* toolForm;
    };
    const Case cases[] = {
        {true, "(01)09501101530003(10)AB12345", KVRA2_ZPL_NATIVE, "native"},
        {true, "(00)095011015300000003", KVRA2_ZPL_NATIVE_OR_Z64, "auto"},
        {false, "SN00001", KVRA2_ZPL_NATIVE_OR_Z64, "auto"},
        {false, "abc~001def", KVRA2_ZPL_NATIVE_OR_Z64, "auto"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        Request r = newRequest();
        ASSERT_EQ(kvra2_request_set_gs1(r.get(), c.gs1 ? 1 : 0), KVRA2_OK);
        ASSERT_EQ(kvra2_request_set_data(r.get(), c.data, std::strlen(c.data)), KVRA2_OK);
        ASSERT_EQ(kvra2_request_set_dpi(r.get(), 203), KVRA2_OK);
        ASSERT_EQ(kvra2_request_set_format(r.get(), KVRA2_FORMAT_ZPL), KVRA2_OK);
        ASSERT_EQ(kvra2_request_set_code_sets(r.get(), KVRA2_CODE_SETS_SHORTEST), KVRA2_OK);
        ASSERT_EQ(kvra2_request_set_zpl_form(r.get(), c.form), KVRA2_OK);
        std::vector<std::string> args = {"--dpi", "203", "--format", "zpl", "--zpl", c.toolForm, "-o", "-"};
        if (c.gs1) args.emplace_back("--gs1");
        args.emplace_back(c.data);
        ToolRun run = runTool(args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(fileOf(r.get(), KVRA2_FORMAT_ZPL), run.out);
    }
}

TEST(CApiOptions, SvgPixelsArePixels) {
    Request r = newRequest();
    ASSERT_EQ(kvra2_request_set_dpi(r.get(), 96), KVRA2_OK);
    ASSERT_EQ(kvra2_request_set_format(r.get(), KVRA2_FORMAT_SVG), KVRA2_OK);
    ASSERT_EQ(kvra2_request_set_svg_pixels(r.get(), 1), KVRA2_OK);
    const std::string svg = fileOf(r.get(), KVRA2_FORMAT_SVG);
    EXPECT_NE(svg.find("px\" height=\""), std::string::npos) << svg.substr(0, 300);
    EXPECT_EQ(svg.find("mm\""), std::string::npos);
}

}  // namespace
