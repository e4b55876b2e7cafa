// A one-line progress bar on standard error, drawn only on a terminal.
#ifndef KVRA2_TOOL_PROGRESS_BAR_H
#define KVRA2_TOOL_PROGRESS_BAR_H

#include <cstddef>

struct ProgressBar {
    bool shown;
    std::size_t total;
};

// Whether a bar would be drawn (standard error is a terminal): only then is
// the number of lines needed before the first.
bool progressBarWanted();

ProgressBar startProgressBar(std::size_t total);

void drawProgressBar(const ProgressBar& bar, std::size_t done);

// Clears the bar's line so that a message can take it.
void clearProgressBar(const ProgressBar& bar);

#endif
