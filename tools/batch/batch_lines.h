// The lines of a --batch file, read as the labels are made: memory grows
// with the lines in flight, not with the file. A final line break ends the
// last line rather than starting an empty one; CR LF ends a line as LF
// does. A UTF-8 byte order mark before the first line is no part of it.
// "-" reads standard input. A line longer than any data text could be
// stops the reading as soon as that is known, its rest unread: a file with
// no line breaks (a device, a binary) is not read whole into memory.
#ifndef KVRA2_TOOL_BATCH_LINES_H
#define KVRA2_TOOL_BATCH_LINES_H

#include <cstddef>
#include <cstdio>
#include <deque>
#include <optional>
#include <string>

class BatchLines {
public:
    // False, with error set, when the file cannot be opened. With
    // wantTotal, the lines are counted first (a file that cannot be read
    // twice, a pipe say, is then read whole) so that total() knows them.
    bool open(const std::string& path, bool wantTotal, std::string& error);
    ~BatchLines();

    // The next line; false at the end or on a read error (error() says).
    bool next(std::string& line);
    // Whether reading failed (or met a line too long), with the message for it.
    std::optional<std::string> error() const;
    // The number of lines, when counted.
    std::optional<std::size_t> total() const { return total_; }

    BatchLines() = default;
    BatchLines(const BatchLines&) = delete;
    BatchLines& operator=(const BatchLines&) = delete;

private:
    bool readLine(std::string& line);
    bool countLines();

    std::string path_;
    std::FILE* in_ = nullptr;
    bool failed_ = false;
    std::string failure_;  // why, when failed_
    std::size_t linesRead_ = 0;
    bool atStart_ = true;  // the next line read is the file's first
    std::optional<std::size_t> total_;
    std::optional<std::deque<std::string>> readWhole_;  // a pipe's lines, when counted
};

#endif
