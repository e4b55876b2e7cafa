#include "output/symbol_output.h"

#include "output/pbm_output.h"
#include "output/pdf_output.h"
#include "output/png_output.h"
#include "output/svg_output.h"
#include "output/temporary_file.h"
#include "output/zpl_output.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <new>

namespace {

// The storage failure (errno) of this thread's last writeSymbol, 0 if none.
thread_local int storageFailure = 0;

bool writeFormat(const RenderedSymbol& symbol, OutputFormat format, std::FILE* out, WriteError& error) {
    switch (format) {
    case OutputFormat::Png: return writePng(*symbol.bitmap, out, error);
    case OutputFormat::Pbm: return writePbm(*symbol.bitmap, out, error);
    case OutputFormat::Svg: return writeSvg(symbol.symbol, symbol.style, out, error);
    case OutputFormat::Zpl: return writeZpl(*symbol.bitmap, out, error);
    case OutputFormat::Pdf: return writePdf(symbol.symbol, symbol.style, out, error);
    }
    return false;
}

// A reader that goes away (`kvra2 -o - | head -c 100`) is a write error
// like any other, not a signal that ends the run.
bool writeStandardOutput(const RenderedSymbol& symbol, OutputFormat format, WriteError& error) {
    std::signal(SIGPIPE, SIG_IGN);
    if (!writeFormat(symbol, format, stdout, error)) return false;
    if (std::fflush(stdout) == 0) return true;
    error = systemError(errno);
    return false;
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

bool writeFile(const RenderedSymbol& symbol, OutputFormat format, const std::string& outputPath, WriteError& error) {
    std::optional<TemporaryFile> temporary = createTemporaryBeside(outputPath, error);
    if (!temporary) return false;
    UncommittedFile pending{std::move(*temporary)};
    if (!writeFormat(symbol, format, pending.file.stream, error)) return false;
    pending.committed = true;
    return commitTemporary(pending.file, outputPath, error);
}

}  // namespace

bool writeSymbol(const RenderedSymbol& symbol, OutputFormat format, const std::string& outputPath, std::string& error) {
    storageFailure = 0;
    bool toStandardOutput = outputPath == kStandardOutput;
    WriteError why;
    try {
        if (toStandardOutput ? writeStandardOutput(symbol, format, why) : writeFile(symbol, format, outputPath, why)) {
            return true;
        }
    } catch (const std::bad_alloc&) {
        why = WriteError{"out of memory", ENOMEM};
    }
    if (isStorageFailure(why)) storageFailure = why.code;
    error = (toStandardOutput ? std::string("cannot write to standard output") : "cannot write '" + outputPath + "'") +
            ": " + why.reason;
    return false;
}

int storageFailureOfLastWrite() { return storageFailure; }
