#include "output/symbol_output.h"

#include "job/library_handles.h"
#include "job/tool_findings.h"
#include "output/output_path.h"
#include "output/temporary_file.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

// The library hands the file over in pieces: standard output's stream
// buffers them; a file's descriptor takes each as it comes (the library
// buffers a label into few pieces).
int toStream(void* stream, const void* bytes, size_t length) {
    if (std::fwrite(bytes, 1, length, static_cast<std::FILE*>(stream)) == length) return 0;
    return errno != 0 ? errno : EIO;
}

int toTemporary(void* file, const void* bytes, size_t length) {
    return writeToTemporary(*static_cast<const TemporaryFile*>(file), bytes, length);
}

// Where the bytes go: a writer callback and its context.
struct Sink {
    kvra2_write_callback write;
    void* context;
};

Sink standardOutput() { return Sink{toStream, stdout}; }

Sink fileSink(TemporaryFile& file) { return Sink{toTemporary, &file}; }

// What the library's writer said, each failure of the output itself
// introduced by where it went.
struct Written {
    bool ok = false;
    WriteError output;         // the output's failure, if that was it
    Diagnostics otherReasons;  // a bitmap that could not be drawn, a format that cannot hold the label
};

// The symbols the file holds: one in a format, or several in one PDF.
struct Content {
    std::vector<const kvra2_symbol*> symbols;
    int format;
};

Written writeFormat(const Content& content, Sink out) {
    Written written;
    kvra2_findings* found = nullptr;
    int status =
        content.symbols.size() == 1 && content.format != 0
            ? kvra2_write_callback_to(content.symbols[0], content.format, out.write, out.context, &found)
            : kvra2_write_pdf_pages(content.symbols.data(), content.symbols.size(), out.write, out.context, &found);
    FindingsHandle findings(found);
    if (status == KVRA2_ERROR_NO_MEMORY && kvra2_findings_count(found) == 0) throw std::bad_alloc();
    written.ok = status == KVRA2_OK;
    for (size_t i = 0; i < kvra2_findings_count(found); ++i) {
        const kvra2_finding& finding = *kvra2_findings_at(found, i);
        if (finding.kind == KVRA2_FINDING_OUTPUT) {
            written.output = WriteError{finding.message, finding.system_error};
        } else {
            written.otherReasons.push_back(diagnosticOf(found, i));
        }
    }
    if (!written.ok && written.output.reason.empty() && written.otherReasons.empty()) {
        written.output = WriteError{kvra2_status_text(status), 0};
    }
    return written;
}

// A reader that goes away (`kvra2 -o - | head -c 100`) is a write error
// like any other, not a signal that ends the run.
Written writeStandardOutput(const Content& content) {
    std::signal(SIGPIPE, SIG_IGN);
    Written written = writeFormat(content, standardOutput());
    if (written.ok && std::fflush(stdout) != 0) {
        written.ok = false;
        written.output = systemError(errno);
    }
    return written;
}

// Removes the temporary file unless it was committed, whatever way the
// writer left.
struct UncommittedFile {
    TemporaryFile file;
    bool committed = false;
    ~UncommittedFile() {
        if (!committed) discardTemporary(file);
    }
};

Written writeFile(const Content& content, const std::string& outputPath) {
    Written written;
    std::optional<TemporaryFile> temporary = createTemporaryBeside(outputPath, written.output);
    if (!temporary) return written;
    UncommittedFile pending{std::move(*temporary)};
    written = writeFormat(content, fileSink(pending.file));
    if (!written.ok) return written;
    pending.committed = true;
    written.ok = commitTemporary(pending.file, outputPath, written.output);
    return written;
}

// The one line that says why an output failed, and whether every later
// output would fail alike.
bool reportFailure(Written written, bool toStandardOutput, const std::string& outputPath, Diagnostics& diagnostics,
                   int& storageFailure) {
    if (!written.otherReasons.empty()) {
        diagnostics.insert(diagnostics.end(), written.otherReasons.begin(), written.otherReasons.end());
        return false;
    }
    if (isStorageFailure(written.output)) storageFailure = written.output.code;
    diagnostics.push_back({false, (toStandardOutput ? std::string("cannot write to standard output")
                                                    : "cannot write '" + outputPath + "'") +
                                      ": " + written.output.reason});
    return false;
}

bool writeContent(const Content& content, const std::string& outputPath, Diagnostics& diagnostics,
                  int& storageFailure) {
    storageFailure = 0;
    bool toStandardOutput = outputPath == kStandardOutput;
    Written written;
    try {
        written = toStandardOutput ? writeStandardOutput(content) : writeFile(content, outputPath);
    } catch (const std::bad_alloc&) {
        written = Written();
        written.output = WriteError{"out of memory", ENOMEM};
    }
    if (written.ok) return true;
    return reportFailure(std::move(written), toStandardOutput, outputPath, diagnostics, storageFailure);
}

}  // namespace

bool writeSymbol(const kvra2_symbol& symbol, int format, const std::string& outputPath, Diagnostics& diagnostics,
                 int& storageFailure) {
    return writeContent(Content{{&symbol}, format}, outputPath, diagnostics, storageFailure);
}

bool writePdfOfSymbols(const std::vector<const kvra2_symbol*>& symbols, const std::string& outputPath,
                       Diagnostics& diagnostics, int& storageFailure) {
    return writeContent(Content{symbols, 0}, outputPath, diagnostics, storageFailure);
}

// A stream's labels reach its file in few writes, as a stdio buffer gave
// them: the room is had once, when the file is made.
struct LabelStream::Pending {
    static constexpr std::size_t kRoom = std::size_t{64} * 1024;
    UncommittedFile file;
    std::unique_ptr<char[]> room = std::make_unique<char[]>(kRoom);
    std::size_t held = 0;

    int flush() {
        const int failure = writeToTemporary(file.file, room.get(), held);
        held = 0;
        return failure;
    }

    // The library's writer callback.
    static int take(void* pending, const void* bytes, size_t length) {
        auto& stream = *static_cast<Pending*>(pending);
        if (stream.held + length > kRoom) {
            if (int failure = stream.flush(); failure != 0) return failure;
        }
        if (length >= kRoom) return writeToTemporary(stream.file.file, bytes, length);
        std::memcpy(stream.room.get() + stream.held, bytes, length);
        stream.held += length;
        return 0;
    }
};

LabelStream::LabelStream(std::string outputPath, int format) : outputPath_(std::move(outputPath)), format_(format) {}

LabelStream::~LabelStream() = default;

bool LabelStream::open(Diagnostics& diagnostics, int& storageFailure) {
    storageFailure = 0;
    if (outputPath_ == kStandardOutput) {
        std::signal(SIGPIPE, SIG_IGN);
        return true;
    }
    Written written;
    // Before the batch is made: a target that cannot be replaced stops it at once.
    std::optional<TemporaryFile> temporary = createTemporaryBeside(outputPath_, written.output, TargetCheck::First);
    if (!temporary) return reportFailure(std::move(written), false, outputPath_, diagnostics, storageFailure);
    // Made in place: a moved-from UncommittedFile would discard the file.
    file_ = std::make_unique<Pending>();
    file_->file.file = std::move(*temporary);
    return true;
}

bool LabelStream::add(const kvra2_symbol& symbol, Diagnostics& diagnostics, int& storageFailure) {
    storageFailure = 0;
    const bool toStandardOutput = file_ == nullptr;
    Written written = writeFormat(Content{{&symbol}, format_},
                                  toStandardOutput ? standardOutput() : Sink{Pending::take, file_.get()});
    // Standard output gets each label whole as it is made.
    if (written.ok && toStandardOutput && std::fflush(stdout) != 0) {
        written.ok = false;
        written.output = systemError(errno);
    }
    if (written.ok) return true;
    return reportFailure(std::move(written), toStandardOutput, outputPath_, diagnostics, storageFailure);
}

bool LabelStream::finish(Diagnostics& diagnostics, int& storageFailure) {
    storageFailure = 0;
    if (file_ == nullptr) return true;
    Written written;
    if (int failure = file_->flush(); failure != 0) {
        written.output = systemError(failure);
        file_.reset();
        return reportFailure(std::move(written), false, outputPath_, diagnostics, storageFailure);
    }
    file_->file.committed = true;
    written.ok = commitTemporary(file_->file.file, outputPath_, written.output);
    file_.reset();
    if (written.ok) return true;
    return reportFailure(std::move(written), false, outputPath_, diagnostics, storageFailure);
}
