// kvra2_write_...: a label's file into memory, a callback or a descriptor.
// The writers write to a stdio stream; each destination is one.
#include "api/api_objects.h"
#include "writers/write_error.h"

#include <kvra2/output.h>
#include <kvra2/status.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using kvra2::Diagnostics;
using kvra2::Status;

bool knownFormat(int format) { return format >= KVRA2_FORMAT_PNG && format <= KVRA2_FORMAT_PS; }

struct Callback {
    kvra2_write_callback write;
    void* context;
};

ssize_t writeToCallback(void* cookie, const char* bytes, size_t length) {
    const auto* callback = static_cast<const Callback*>(cookie);
    int failure = callback->write(callback->context, bytes, length);
    if (failure == 0) return static_cast<ssize_t>(length);
    errno = failure > 0 ? failure : EIO;
    return -1;
}

// Every byte to fd, through interruptions and short writes.
int writeAllToFd(void* context, const void* bytes, size_t length) {
    const int fd = *static_cast<const int*>(context);
    const auto* next = static_cast<const char*>(bytes);
    while (length > 0) {
        ssize_t done = ::write(fd, next, length);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return done < 0 ? errno : EIO;
        next += done;
        length -= static_cast<size_t>(done);
    }
    return 0;
}

// Writes the label into out, then closes out; a failed close is a failed
// write (the last bytes were not taken).
Status writeAndClose(const kvra2_symbol& symbol, int format, std::FILE* out, Diagnostics& found) {
    Status status = kvra2::writeLabel(symbol.label, static_cast<kvra2::OutputFormat>(format), out, found);
    const bool closed = std::fclose(out) == 0;
    if (status == Status::Ok && !closed) {
        const int code = errno;
        kvra2::Diagnostic failure{false, kvra2::systemError(code).reason, kvra2::FindingKind::Output};
        failure.systemError = code;
        found.push_back(std::move(failure));
        return code == ENOMEM ? Status::NoMemory : Status::Write;
    }
    return status;
}

Status writeThrough(const kvra2_symbol* symbol, int format, kvra2_write_callback write, void* context,
                    Diagnostics& found) {
    if (symbol == nullptr || write == nullptr || !knownFormat(format)) return Status::Argument;
    Callback callback{write, context};
    cookie_io_functions_t functions{};
    functions.write = writeToCallback;
    std::FILE* out = fopencookie(&callback, "w", functions);
    if (out == nullptr) return Status::NoMemory;
    return writeAndClose(*symbol, format, out, found);
}

}  // namespace

int kvra2_write_memory(const kvra2_symbol* symbol, int format, unsigned char** bytes, size_t* length,
                       kvra2_findings** findings) {
    if (bytes != nullptr) *bytes = nullptr;
    if (length != nullptr) *length = 0;
    return kvra2::guarded(findings, [&](Diagnostics& found) {
        if (symbol == nullptr || bytes == nullptr || length == nullptr || !knownFormat(format)) {
            return Status::Argument;
        }
        char* memory = nullptr;
        size_t size = 0;
        std::FILE* out = open_memstream(&memory, &size);
        if (out == nullptr) return Status::NoMemory;
        Status status = writeAndClose(*symbol, format, out, found);
        if (status != Status::Ok) {
            std::free(memory);
            return status;
        }
        *bytes = reinterpret_cast<unsigned char*>(memory);
        *length = size;
        return Status::Ok;
    });
}

int kvra2_write_callback_to(const kvra2_symbol* symbol, int format, kvra2_write_callback callback, void* context,
                            kvra2_findings** findings) {
    return kvra2::guarded(findings,
                          [&](Diagnostics& found) { return writeThrough(symbol, format, callback, context, found); });
}

int kvra2_write_pdf_pages(const kvra2_symbol* const* symbols, size_t count, kvra2_write_callback callback,
                          void* context, kvra2_findings** findings) {
    return kvra2::guarded(findings, [&](Diagnostics& found) {
        if (symbols == nullptr || count == 0 || callback == nullptr) return Status::Argument;
        std::vector<const kvra2::Label*> labels;
        labels.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            if (symbols[i] == nullptr) return Status::Argument;
            labels.push_back(&symbols[i]->label);
        }
        Callback sink{callback, context};
        cookie_io_functions_t functions{};
        functions.write = writeToCallback;
        std::FILE* out = fopencookie(&sink, "w", functions);
        if (out == nullptr) return Status::NoMemory;
        Status status = kvra2::writePdfOfLabels(labels.data(), count, out, found);
        if (std::fclose(out) != 0 && status == Status::Ok) {
            const int code = errno;
            kvra2::Diagnostic failure{false, kvra2::systemError(code).reason, kvra2::FindingKind::Output};
            failure.systemError = code;
            found.push_back(std::move(failure));
            status = code == ENOMEM ? Status::NoMemory : Status::Write;
        }
        return status;
    });
}

int kvra2_write_fd(const kvra2_symbol* symbol, int format, int fd, kvra2_findings** findings) {
    return kvra2::guarded(findings, [&](Diagnostics& found) {
        if (fd < 0) return Status::Argument;
        return writeThrough(symbol, format, writeAllToFd, &fd, found);
    });
}
