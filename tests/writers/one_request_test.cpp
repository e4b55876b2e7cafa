// One request, one set of defaults: the tool's options and the C
// interface's setters for the same label give the same bytes, and a new
// request is the tool's (the fewest symbol characters, native ZPL where
// the printer can draw it, the line centred and fitted).
#include "scratch_folder.h"
#include "tool_run.h"

#include <kvra2/api.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

struct RequestRelease {
    void operator()(kvra2_request* r) const { kvra2_request_destroy(r); }
};
using Request = std::unique_ptr<kvra2_request, RequestRelease>;

struct SameLabel {
    const char* name;
    std::string data;
    std::vector<std::string> options;              // the tool's, before -o
    std::function<void(kvra2_request*)> settings;  // the same through the C interface
};

const SameLabel kSameLabels[] = {
    {"Defaults", "Order 4711 A", {}, [](kvra2_request*) {}},
    {"LettersAndDigits", "12a3456", {}, [](kvra2_request*) {}},
    {"Escapes", "A^B~126C>D", {}, [](kvra2_request*) {}},
    {"TildeThatStartsNoEscape", "Size ~ 10 cm", {}, [](kvra2_request*) {}},
    {"LineShrunk",
     "00106141411234567897",
     {"--module-width", "0.25"},
     [](kvra2_request* r) { kvra2_request_set_module_width(r, 0.25f); }},
    {"SizeGiven", "Lot 42", {"--text-size", "9"}, [](kvra2_request* r) { kvra2_request_set_text_size(r, 9); }},
    {"Sscc", "(00)106141411234567897", {"--gs1"}, [](kvra2_request* r) { kvra2_request_set_gs1(r, 1); }},
    {"Gs1At203Dpi",
     "(01)09501101530003(10)AB-123(17)261231(21)12345",
     {"--gs1", "--dpi", "203"},
     [](kvra2_request* r) {
         kvra2_request_set_gs1(r, 1);
         kvra2_request_set_dpi(r, 203);
     }},
};

const int kFormats[] = {KVRA2_FORMAT_PNG, KVRA2_FORMAT_SVG, KVRA2_FORMAT_ZPL};

const char* extensionOf(int format) {
    return format == KVRA2_FORMAT_PNG ? "png" : format == KVRA2_FORMAT_SVG ? "svg" : "zpl";
}

std::string fileFromTheInterface(const SameLabel& label, int format) {
    kvra2_request* made = nullptr;
    EXPECT_EQ(kvra2_request_create(&made), KVRA2_OK);
    Request request(made);
    EXPECT_EQ(kvra2_request_set_data(made, label.data.data(), label.data.size()), KVRA2_OK);
    EXPECT_EQ(kvra2_request_set_format(made, format), KVRA2_OK);
    label.settings(made);
    kvra2_symbol* symbol = nullptr;
    EXPECT_EQ(kvra2_symbol_create(made, &symbol, nullptr), KVRA2_OK);
    unsigned char* bytes = nullptr;
    size_t length = 0;
    EXPECT_EQ(kvra2_write_memory(symbol, format, &bytes, &length, nullptr), KVRA2_OK);
    kvra2_symbol_destroy(symbol);
    std::string file(reinterpret_cast<const char*>(bytes), length);
    kvra2_free(bytes);
    return file;
}

class OneRequest : public ScratchFolderTest, public ::testing::WithParamInterface<SameLabel> {};

TEST_P(OneRequest, ToolAndCInterfaceWriteTheSameBytes) {
    const SameLabel& label = GetParam();
    for (int format : kFormats) {
        SCOPED_TRACE(extensionOf(format));
        const std::string path = pathOf(std::string("t.") + extensionOf(format));
        std::vector<std::string> args = label.options;
        args.insert(args.end(), {"-o", path, "--", label.data});
        ToolRun run = runTool(args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(fileFromTheInterface(label, format), fileContents(path));
    }
}

INSTANTIATE_TEST_SUITE_P(Labels, OneRequest, ::testing::ValuesIn(kSameLabels),
                         [](const auto& test) { return std::string(test.param.name); });

// The figures that differed: 112 modules under the rules for "12a3456",
// 101 the tool's; an SSCC's ZPL a graphic of 65,194 bytes, the tool's a ^BC
// field.
TEST(OneRequest, ANewRequestIsTheTools) {
    kvra2_request* made = nullptr;
    ASSERT_EQ(kvra2_request_create(&made), KVRA2_OK);
    Request request(made);
    ASSERT_EQ(kvra2_request_set_data(made, "12a3456", 7), KVRA2_OK);
    char* modules = nullptr;
    ASSERT_EQ(kvra2_encode(made, &modules, nullptr), KVRA2_OK);
    EXPECT_EQ(std::strlen(modules), 101u);
    EXPECT_EQ(runTool({"--pattern", "12a3456"}).out, std::string(modules) + "\n");
    kvra2_free(modules);
    SameLabel sscc = kSameLabels[6];
    const std::string zpl = fileFromTheInterface(sscc, KVRA2_FORMAT_ZPL);
    EXPECT_NE(zpl.find("^BC"), std::string::npos) << zpl;
    EXPECT_LT(zpl.size(), 200u);
}

}  // namespace
