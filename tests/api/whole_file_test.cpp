// A file written at a path is the label's bytes, appears whole or not at
// all, and leaves nothing beside it: a new name, a file replaced (its mode
// kept, other hard links untouched), a symbolic link replaced (never
// followed), and the targets that cannot be written.
#include "api_handles.h"
#include "pdf_creation_date.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kFormats[] = {KVRA2_FORMAT_PNG, KVRA2_FORMAT_SVG, KVRA2_FORMAT_PBM, KVRA2_FORMAT_ZPL, KVRA2_FORMAT_PDF};

const RequestSettings kLabel{"(01)09501101530003(10)AB-123", true, 300, KVRA2_FORMAT_PNG};

struct Outcome {
    int status = -1;
    std::vector<Finding> findings;
};

// The status and findings of one of the two file writers.
template <typename Write>
Outcome outcomeOf(Write write) {
    kvra2_findings* found = nullptr;
    Outcome outcome;
    outcome.status = write(&found);
    outcome.findings = findingsOf(found);
    kvra2_findings_destroy(found);
    return outcome;
}

Outcome writeFile(const kvra2_symbol* symbol, int format, const std::string& path) {
    return outcomeOf([&](kvra2_findings** found) { return kvra2_write_file(symbol, format, path.c_str(), found); });
}

Outcome writeRequestFile(const kvra2_request* request, int format, const std::string& path) {
    return outcomeOf(
        [&](kvra2_findings** found) { return kvra2_request_write_file(request, format, path.c_str(), found); });
}

mode_t modeOf(const std::string& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0 ? status.st_mode : 0;
}

class WholeFile : public ScratchFolderTest {
protected:
    void SetUp() override {
        ScratchFolderTest::SetUp();
        request = requestFor(kLabel);
        ASSERT_TRUE(request);
        MadeSymbol made = symbolFor(request.get());
        ASSERT_EQ(made.status, KVRA2_OK);
        symbol = std::move(made.symbol);
        png = writeToMemory(symbol.get(), KVRA2_FORMAT_PNG).bytes;
        ASSERT_FALSE(png.empty());
    }
    Request request;
    Symbol symbol;
    std::string png;
};

TEST_F(WholeFile, EveryFormatIsTheBytesOfMemoryFromASymbolOrARequest) {
    for (int format : kFormats) {
        SCOPED_TRACE(formatName(format));
        const std::string memory = withoutCreationDate(writeToMemory(symbol.get(), format).bytes);
        const std::string fromSymbol = pathOf(std::string("symbol.") + formatName(format));
        const std::string fromRequest = pathOf(std::string("request.") + formatName(format));
        EXPECT_EQ(writeFile(symbol.get(), format, fromSymbol).status, KVRA2_OK);
        EXPECT_EQ(writeRequestFile(request.get(), format, fromRequest).status, KVRA2_OK);
        EXPECT_EQ(withoutCreationDate(fileContents(fromSymbol)), memory);
        EXPECT_EQ(withoutCreationDate(fileContents(fromRequest)), memory);
        // Written again over themselves: the same bytes.
        EXPECT_EQ(writeFile(symbol.get(), format, fromRequest).status, KVRA2_OK);
        EXPECT_EQ(withoutCreationDate(fileContents(fromRequest)), memory);
    }
    EXPECT_EQ(entries().size(), 2 * std::size(kFormats)) << "nothing but the files";
}

TEST_F(WholeFile, ANewFileHasTheUmasksModeAndAReplacedOneKeepsItsOwn) {
    const mode_t mask = umask(027);
    const std::string fresh = pathOf("fresh.png");
    EXPECT_EQ(writeFile(symbol.get(), KVRA2_FORMAT_PNG, fresh).status, KVRA2_OK);
    EXPECT_EQ(modeOf(fresh) & 07777, 0640u);

    const std::string kept = pathOf("kept.png");
    const std::string otherLink = pathOf("other-link");
    std::ofstream(kept) << "old";
    ASSERT_EQ(chmod(kept.c_str(), 0604), 0);
    ASSERT_EQ(link(kept.c_str(), otherLink.c_str()), 0);
    EXPECT_EQ(writeFile(symbol.get(), KVRA2_FORMAT_PNG, kept).status, KVRA2_OK);
    umask(mask);
    EXPECT_EQ(modeOf(kept) & 07777, 0604u);
    EXPECT_EQ(fileContents(kept), png);
    EXPECT_EQ(fileContents(otherLink), "old") << "only this name gets the new file";
    EXPECT_EQ(entries(), (std::vector<std::string>{"fresh.png", "kept.png", "other-link"}));
}

TEST_F(WholeFile, ASymbolicLinkIsReplacedNotFollowed) {
    const std::string target = pathOf("target");
    const std::string linked = pathOf("linked.png");
    std::ofstream(target) << "untouched";
    ASSERT_EQ(symlink(target.c_str(), linked.c_str()), 0);
    EXPECT_EQ(writeFile(symbol.get(), KVRA2_FORMAT_PNG, linked).status, KVRA2_OK);
    EXPECT_TRUE(S_ISREG(modeOf(linked)));
    EXPECT_EQ(fileContents(linked), png);
    EXPECT_EQ(fileContents(target), "untouched");
}

TEST_F(WholeFile, ATargetThatCannotBeWrittenIsAWriteErrorAndLeavesTheFolderAsItWas) {
    ASSERT_EQ(mkdir(pathOf("folder").c_str(), 0755), 0);
    ASSERT_EQ(mkfifo(pathOf("fifo").c_str(), 0644), 0);
    struct Refused {
        const char* name;
        int expectedErrno;  // 0: no system call failed, the kind of file is refused
    };
    const std::vector<std::string> before = entries();
    for (const Refused& refused : {Refused{"folder", EISDIR}, Refused{"missing/label.png", ENOENT}, Refused{"fifo", 0},
                                   Refused{"fifo/label.png", ENOTDIR}}) {
        SCOPED_TRACE(refused.name);
        for (bool fromRequest : {false, true}) {
            const std::string path = pathOf(refused.name);
            Outcome outcome = fromRequest ? writeRequestFile(request.get(), KVRA2_FORMAT_PNG, path)
                                          : writeFile(symbol.get(), KVRA2_FORMAT_PNG, path);
            EXPECT_EQ(outcome.status, KVRA2_ERROR_WRITE) << kvra2_status_text(outcome.status);
            ASSERT_FALSE(outcome.findings.empty());
            EXPECT_EQ(outcome.findings.back().kind, KVRA2_FINDING_OUTPUT);
            EXPECT_EQ(outcome.findings.back().systemError, refused.expectedErrno);
            EXPECT_FALSE(outcome.findings.back().message.empty());
        }
    }
    EXPECT_EQ(entries(), before);
}

TEST_F(WholeFile, ALabelThatCannotBeWrittenLeavesAnOldFileAsItWas) {
    const std::string old = pathOf("label.zpl");
    std::ofstream(old) << "old";
    // ZPL needs a printer's resolution.
    Request odd = requestFor({kLabel.data, true, 250, KVRA2_FORMAT_PNG});
    ASSERT_TRUE(odd);
    MadeSymbol made = symbolFor(odd.get());
    ASSERT_EQ(made.status, KVRA2_OK);
    EXPECT_EQ(writeFile(made.symbol.get(), KVRA2_FORMAT_ZPL, old).status, KVRA2_ERROR_GEOMETRY);
    EXPECT_EQ(writeRequestFile(odd.get(), KVRA2_FORMAT_ZPL, old).status, KVRA2_ERROR_GEOMETRY);
    // Data that yields no symbol writes nothing.
    Request wrong = requestFor({"(01)09501101530004", true});
    ASSERT_TRUE(wrong);
    Outcome refused = writeRequestFile(wrong.get(), KVRA2_FORMAT_PNG, pathOf("wrong.png"));
    EXPECT_EQ(refused.status, KVRA2_ERROR_GS1);
    EXPECT_FALSE(refused.findings.empty());
    EXPECT_EQ(fileContents(old), "old");
    EXPECT_EQ(entries(), std::vector<std::string>{"label.zpl"});
}

TEST_F(WholeFile, ARequestsFileCarriesTheSymbolsWarnings) {
    Request warned = requestFor({"(01)09501101530004", true, 300, KVRA2_FORMAT_PNG, 0, false});
    ASSERT_TRUE(warned);
    MadeSymbol made = symbolFor(warned.get());
    ASSERT_EQ(made.status, KVRA2_OK);
    ASSERT_FALSE(made.findings.empty());
    Outcome written = writeRequestFile(warned.get(), KVRA2_FORMAT_PNG, pathOf("warned.png"));
    EXPECT_EQ(written.status, KVRA2_OK);
    ASSERT_EQ(written.findings.size(), made.findings.size());
    for (std::size_t i = 0; i < made.findings.size(); ++i) {
        EXPECT_EQ(written.findings[i].message, made.findings[i].message);
        EXPECT_EQ(written.findings[i].severity, KVRA2_SEVERITY_WARNING);
    }
    EXPECT_EQ(fileContents(pathOf("warned.png")), writeToMemory(made.symbol.get(), KVRA2_FORMAT_PNG).bytes);
}

}  // namespace
