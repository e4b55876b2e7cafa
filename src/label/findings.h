// What the label's steps find, gathered in order for whoever reports them:
// the C interface hands them on as values, the tool prints them.
#ifndef KVRA2_LABEL_FINDINGS_H
#define KVRA2_LABEL_FINDINGS_H

#include <string>
#include <utility>
#include <vector>

namespace kvra2 {

// Kinds as the C interface numbers them (kvra2/findings.h).
enum class FindingKind {
    Data = 1,
    Gs1 = 2,
    Gs1Size = 3,
    Gs1Length = 4,
    Geometry = 5,
    Colour = 6,
    Text = 7,
    Render = 8,
    Output = 9,
    Escape = 10,
};

// What a finding suggests changing, as the C interface numbers it
// (kvra2_hint): each caller words it in its own terms, the tool with its
// options, so that the message itself names none.
enum class HintKind { None = 0, Set = 1, AtMost = 2, AtLeast = 3 };
enum class HintSetting {
    None = 0,
    Dpi = 1,                // dots per inch
    Layout = 2,             // a LayoutMode, numbered as KVRA2_LAYOUT_...
    TextSize = 3,           // points
    BarWidthReduction = 4,  // dots
    BarColour = 5,          // 0xAARRGGBB
    GroundColour = 6,       // 0xAARRGGBB
};

struct Hint {
    HintKind kind = HintKind::None;
    HintSetting setting = HintSetting::None;
    double value = 0;
};

enum class Severity { Note = 0, Warning = 1, Error = 2 };

struct Diagnostic {
    Diagnostic(bool isWarning, std::string message, FindingKind about = FindingKind::Geometry)
        : warning(isWarning), text(std::move(message)), kind(about) {}

    bool warning;  // else an error, or a note when note says so
    std::string text;
    FindingKind kind = FindingKind::Geometry;
    std::string ai;      // GS1's application identifier, if any
    long position = -1;  // byte offset in the data, if any
    int systemError = 0;
    bool note = false;  // told only because it was asked for
    Hint hint;
};

inline Diagnostic hinted(Diagnostic finding, HintKind kind, HintSetting setting, double value) {
    finding.hint = {kind, setting, value};
    return finding;
}

using Diagnostics = std::vector<Diagnostic>;

inline Severity severityOf(const Diagnostic& d) {
    if (d.note) return Severity::Note;
    return d.warning ? Severity::Warning : Severity::Error;
}

}  // namespace kvra2

#endif
