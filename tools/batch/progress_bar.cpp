#include "batch/progress_bar.h"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

constexpr std::size_t kBarWidth = 40;

}  // namespace

bool progressBarWanted() { return isatty(STDERR_FILENO) == 1; }

ProgressBar startProgressBar(std::size_t total) { return {progressBarWanted() && total > 0, total}; }

void drawProgressBar(const ProgressBar& bar, std::size_t done) {
    if (!bar.shown) return;
    // Some two hundred updates over the run are smooth enough and cheap.
    std::size_t step = bar.total / 200 + 1;
    if (done % step != 0 && done != bar.total) return;
    std::size_t filled = done * kBarWidth / bar.total;
    std::string line = "\r[" + std::string(filled, '#') + std::string(kBarWidth - filled, ' ') + "] ";
    std::fprintf(stderr, "%s%zu/%zu", line.c_str(), done, bar.total);
    std::fflush(stderr);
}

void clearProgressBar(const ProgressBar& bar) {
    if (bar.shown) std::fputs("\r\033[K", stderr);
}
