// The three destinations of a file get the same bytes, and a destination
// that refuses bytes is a write error that says why (errno in the finding).
#include "api_handles.h"
#include "pdf_creation_date.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace {

constexpr int kFormats[] = {KVRA2_FORMAT_PNG, KVRA2_FORMAT_SVG, KVRA2_FORMAT_PBM, KVRA2_FORMAT_ZPL, KVRA2_FORMAT_PDF};

// A GS1 label with a text line, so that every writer has bars and text.
Symbol labelSymbol() {
    Request request = requestFor({"(01)09501101530003(10)AB-123", true, 300, KVRA2_FORMAT_PNG});
    if (!request) return nullptr;
    MadeSymbol made = symbolFor(request.get());
    EXPECT_EQ(made.status, KVRA2_OK) << kvra2_status_text(made.status);
    return std::move(made.symbol);
}

// Takes every piece; refuses the one numbered failAt (from 1) with failure.
struct Collector {
    std::string bytes;
    int pieces = 0;
    int failAt = 0;
    int failure = 0;
};

int collect(void* context, const void* bytes, size_t length) {
    auto* collector = static_cast<Collector*>(context);
    if (++collector->pieces == collector->failAt) return collector->failure;
    collector->bytes.append(static_cast<const char*>(bytes), length);
    return 0;
}

// The whole of a descriptor's file from its start.
std::string contentsOf(int fd) {
    std::string bytes;
    char buffer[4096];
    ssize_t got = 0;
    lseek(fd, 0, SEEK_SET);
    while ((got = read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<std::size_t>(got));
    return bytes;
}

int scratchDescriptor() {
    FILE* file = std::tmpfile();
    return file == nullptr ? -1 : dup(fileno(file));  // the FILE goes at exit; the copy is ours
}

void expectWriteFailure(int status, const std::vector<Finding>& findings, int expectedErrno) {
    EXPECT_EQ(status, KVRA2_ERROR_WRITE) << kvra2_status_text(status);
    ASSERT_FALSE(findings.empty());
    const Finding& last = findings.back();
    EXPECT_EQ(last.kind, KVRA2_FINDING_OUTPUT);
    EXPECT_EQ(last.severity, KVRA2_SEVERITY_ERROR);
    EXPECT_EQ(last.systemError, expectedErrno) << last.message;
    EXPECT_FALSE(last.message.empty());
}

class Destinations : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        symbol = labelSymbol();
        ASSERT_TRUE(symbol);
    }
    Symbol symbol;
};

TEST_P(Destinations, CallbackAndDescriptorGetTheBytesOfMemory) {
    const int format = GetParam();
    WrittenFile memory = writeToMemory(symbol.get(), format);
    ASSERT_EQ(memory.status, KVRA2_OK);
    ASSERT_FALSE(memory.bytes.empty());

    Collector collector;
    EXPECT_EQ(kvra2_write_callback_to(symbol.get(), format, collect, &collector, nullptr), KVRA2_OK);
    EXPECT_EQ(withoutCreationDate(collector.bytes), withoutCreationDate(memory.bytes));

    int fd = scratchDescriptor();
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "head", 4), 4);  // written from the current offset, the head kept
    EXPECT_EQ(kvra2_write_fd(symbol.get(), format, fd, nullptr), KVRA2_OK);
    EXPECT_EQ(withoutCreationDate(contentsOf(fd)), "head" + withoutCreationDate(memory.bytes));
    EXPECT_NE(fcntl(fd, F_GETFD), -1) << "the descriptor stays open";
    close(fd);
}

TEST_P(Destinations, FailingCallbackIsAWriteErrorWithItsErrno) {
    const int format = GetParam();
    struct Refusal {
        int failAt;
        int failure;
        int expectedErrno;
    };
    // The first piece or a later one; an errno, or a number that is none.
    for (const Refusal& refusal : {Refusal{1, ENOSPC, ENOSPC}, Refusal{2, EPIPE, EPIPE}, Refusal{1, -1, EIO}}) {
        SCOPED_TRACE("piece " + std::to_string(refusal.failAt) + " refused with " + std::to_string(refusal.failure));
        Collector collector;
        collector.failAt = refusal.failAt;
        collector.failure = refusal.failure;
        kvra2_findings* findings = nullptr;
        int status = kvra2_write_callback_to(symbol.get(), format, collect, &collector, &findings);
        std::vector<Finding> found = findingsOf(findings);
        kvra2_findings_destroy(findings);
        if (refusal.failAt > collector.pieces) {
            // The whole file came in fewer pieces: nothing was refused.
            EXPECT_EQ(status, KVRA2_OK);
            continue;
        }
        expectWriteFailure(status, found, refusal.expectedErrno);
        // Nothing is offered after a refusal.
        EXPECT_EQ(collector.pieces, refusal.failAt);
    }
}

TEST_P(Destinations, RefusingDescriptorIsAWriteErrorWithItsErrno) {
    const int format = GetParam();
    struct Refusing {
        const char* name;
        int expectedErrno;
    };
    for (const Refusing& target : {Refusing{"closed", EBADF}, Refusing{"/dev/full", ENOSPC}}) {
        SCOPED_TRACE(target.name);
        int fd = -1;
        if (target.expectedErrno == EBADF) {
            fd = scratchDescriptor();
            ASSERT_GE(fd, 0);
            close(fd);
        } else {
            fd = open(target.name, O_WRONLY | O_CLOEXEC);
            if (fd < 0) GTEST_SKIP() << "no /dev/full here";
        }
        kvra2_findings* findings = nullptr;
        int status = kvra2_write_fd(symbol.get(), format, fd, &findings);
        std::vector<Finding> found = findingsOf(findings);
        kvra2_findings_destroy(findings);
        expectWriteFailure(status, found, target.expectedErrno);
        if (target.expectedErrno != EBADF) close(fd);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, Destinations, ::testing::ValuesIn(kFormats),
                         [](const ::testing::TestParamInfo<int>& named) {
                             return std::string(formatName(named.param));
                         });

}  // namespace
