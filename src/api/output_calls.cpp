// kvra2_write_...: a label's file into memory, a callback, a descriptor or
// a file. The writers write to a stdio stream; each destination is one.
#include "api/api_objects.h"
#include "api/checked_size.h"
#include "api/whole_file.h"
#include "writers/write_error.h"

#include <kvra2/output.h>
#include <kvra2/status.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace {

using kvra2::Diagnostics;
using kvra2::Status;

bool knownFormat(int format) { return format >= KVRA2_FORMAT_PNG && format <= KVRA2_FORMAT_PS; }

struct Callback {
    kvra2_write_callback write;
    void* context;
    int failure = 0;  // the errno of the first refusal
};

// Once a piece is refused the file has a hole: nothing more is offered, and
// the refusal is the call's outcome even when the writer goes on regardless.
ssize_t writeToCallback(void* cookie, const char* bytes, size_t length) {
    auto* callback = static_cast<Callback*>(cookie);
    if (callback->failure == 0) {
        int failure = callback->write(callback->context, bytes, length);
        if (failure == 0) return static_cast<ssize_t>(length);
        callback->failure = failure > 0 ? failure : EIO;
    }
    errno = callback->failure;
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
// write (the last bytes were not taken), and so is a stream that refused
// bytes the writer did not notice. refused, read once out is closed: the
// errno of a refusal the destination remembers, else 0.
Status writeAndClose(const kvra2::Label& label, int format, std::FILE* out, Diagnostics& found, const int& refused) {
    Status status = Status::Ok;
    try {
        status = kvra2::writeLabel(label, static_cast<kvra2::OutputFormat>(format), out, found);
    } catch (const std::bad_alloc&) {
        // The stream (and a memory stream's buffer) goes with the failure.
        std::fclose(out);
        found.clear();
        return Status::NoMemory;
    }
    const bool lost = std::ferror(out) != 0;
    const bool closed = std::fclose(out) == 0;
    if (status == Status::Ok && (lost || !closed || refused != 0)) {
        const int code = refused != 0 ? refused : errno != 0 ? errno : EIO;
        kvra2::Diagnostic failure{false, kvra2::systemError(code).reason, kvra2::FindingKind::Output};
        failure.systemError = code;
        found.push_back(std::move(failure));
        return code == ENOMEM ? Status::NoMemory : Status::Write;
    }
    return status;
}

Status writeThrough(const kvra2::Label& label, int format, kvra2_write_callback write, void* context,
                    Diagnostics& found) {
    Callback callback{write, context};
    cookie_io_functions_t functions{};
    functions.write = writeToCallback;
    std::FILE* out = fopencookie(&callback, "w", functions);
    if (out == nullptr) return Status::NoMemory;
    return writeAndClose(label, format, out, found, callback.failure);
}

Status writeThrough(const kvra2_symbol* symbol, int format, kvra2_write_callback write, void* context,
                    Diagnostics& found) {
    if (symbol == nullptr || write == nullptr || !knownFormat(format)) return Status::Argument;
    return writeThrough(symbol->label, format, write, context, found);
}

// A failure of the file itself (not of the label) as the call's finding.
Status fileFailure(const kvra2::WriteError& error, Diagnostics& found) {
    kvra2::Diagnostic failure{false, error.reason, kvra2::FindingKind::Output};
    failure.systemError = error.code;
    found.push_back(std::move(failure));
    return error.code == ENOMEM ? Status::NoMemory : Status::Write;
}

// Writes the label's file at path and hands the findings over. The list is
// had before the file is put in place: once it is, the call has succeeded.
int writeWholeFile(const kvra2::Label& label, int format, const char* path, Diagnostics&& found,
                   kvra2_findings** findings) {
    Status status = Status::Ok;
    try {
        kvra2::WholeFile file;
        kvra2::WriteError error;
        if (!file.open(path, error)) {
            status = fileFailure(error, found);
        } else {
            int fd = file.descriptor();
            status = writeThrough(label, format, writeAllToFd, &fd, found);
        }
        if (status == Status::Ok) {
            std::unique_ptr<kvra2_findings> list = kvra2::prepareFindings(findings, found.size());
            if (file.commit(error)) {
                kvra2::handOverPrepared(std::move(list), std::move(found), findings);
                return KVRA2_OK;
            }
            status = fileFailure(error, found);
        }
    } catch (const std::bad_alloc&) {
        found.clear();
        status = Status::NoMemory;
    }
    return kvra2::handOver(status, std::move(found), findings);
}

bool fileArguments(const void* source, int format, const char* path) {
    return source != nullptr && path != nullptr && path[0] != '\0' && knownFormat(format);
}

}  // namespace

int kvra2_write_memory(const kvra2_symbol* symbol, int format, unsigned char** bytes, size_t* length,
                       kvra2_findings** findings) {
    if (bytes != nullptr) *bytes = nullptr;
    if (length != nullptr) *length = 0;
    int status = kvra2::guarded(findings, [&](Diagnostics& found) {
        if (symbol == nullptr || bytes == nullptr || length == nullptr || !knownFormat(format)) {
            return Status::Argument;
        }
        char* memory = nullptr;
        size_t size = 0;
        std::FILE* out = open_memstream(&memory, &size);
        if (out == nullptr) return Status::NoMemory;
        const int noRefusal = 0;  // memory refuses nothing; ferror covers its growth failing
        Status written = writeAndClose(symbol->label, format, out, found, noRefusal);
        if (written != Status::Ok) {
            std::free(memory);
            return written;
        }
        // Closing gives the buffer its final size; when that fails, glibc
        // frees it and leaves null.
        if (memory == nullptr) return Status::NoMemory;
        *bytes = reinterpret_cast<unsigned char*>(memory);
        *length = size;
        return Status::Ok;
    });
    // The findings list can still fail the call once the file is made.
    if (status != KVRA2_OK && bytes != nullptr && length != nullptr) {
        std::free(*bytes);
        *bytes = nullptr;
        *length = 0;
    }
    return status;
}

int kvra2_write_callback_to(const kvra2_symbol* symbol, int format, kvra2_write_callback callback, void* context,
                            kvra2_findings** findings) {
    return kvra2::guarded(findings,
                          [&](Diagnostics& found) { return writeThrough(symbol, format, callback, context, found); });
}

int kvra2_write_pdf_pages(const kvra2_symbol* const* symbols, size_t count, kvra2_write_callback callback,
                          void* context, kvra2_findings** findings) {
    return kvra2::guarded(findings, [&](Diagnostics& found) {
        // An array of count pointers must fit in memory.
        if (symbols == nullptr || count == 0 || callback == nullptr || !kvra2::checkedProduct(count, sizeof(void*))) {
            return Status::Argument;
        }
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

int kvra2_write_file(const kvra2_symbol* symbol, int format, const char* path, kvra2_findings** findings) {
    if (findings != nullptr) *findings = nullptr;
    if (!fileArguments(symbol, format, path)) return kvra2::handOver(Status::Argument, Diagnostics(), findings);
    return writeWholeFile(symbol->label, format, path, Diagnostics(), findings);
}

int kvra2_request_write_file(const kvra2_request* request, int format, const char* path, kvra2_findings** findings) {
    if (findings != nullptr) *findings = nullptr;
    if (!fileArguments(request, format, path)) return kvra2::handOver(Status::Argument, Diagnostics(), findings);
    Diagnostics found;
    try {
        kvra2::Label label;
        Status made = kvra2::makeLabel(request->value, label, found);
        if (made != Status::Ok) return kvra2::handOver(made, std::move(found), findings);
        return writeWholeFile(label, format, path, std::move(found), findings);
    } catch (const std::bad_alloc&) {
        return kvra2::handOver(Status::NoMemory, Diagnostics(), findings);
    }
}
