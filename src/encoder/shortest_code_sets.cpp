#include "encoder/shortest_code_sets.h"

#include "encoder/byte_classes.h"
#include "encoder/symbol_bytes.h"
#include "encoder/symbol_table.h"

#include <array>
#include <cstdlib>

namespace kvra2 {

namespace {

// Where the encoding stands after a byte: its code set and, in A and B,
// whether FNC4 FNC4 has latched the bytes of 128 and more.
enum State : unsigned char { kB, kA, kC, kExtendedB, kExtendedA, kExtendedC, kStateCount };

// A path's cost counts its symbol characters, then, among equally short
// paths, its SHIFTs, then the bytes it writes in code set A, so that A
// stands only where B would take more characters and a code switch where
// a SHIFT would not be shorter. A label printer's field data gives code
// set A as digit pairs of the symbol values and B as the text itself, and
// has no form for the character after a SHIFT.
constexpr int kSetACost = 1;
constexpr int kShiftCost = 128;       // more than the bytes of any text
constexpr int kSymbolCost = 1 << 14;  // more than a SHIFT for every byte
constexpr int kUnreached = 1 << 28;
// As encodeSymbol's bound: the rules take at most four symbols a byte, and
// the shortest path is never longer.
constexpr int kSymbolBufferSize = kMaxPreparedLength * 4 + 3;

bool inSetA(unsigned char b) { return b < 96; }
bool inSetB(unsigned char b) { return b >= 32 && b < 128; }
bool isExtended(State s) { return s == kExtendedA || s == kExtendedB || s == kExtendedC; }
bool isSetA(State s) { return s == kA || s == kExtendedA; }
bool isSetC(State s) { return s == kC || s == kExtendedC; }

unsigned char symbolIn(State s, unsigned char b) { return isSetA(s) ? symbolForSetA(b) : symbolForSetB(b); }

// The symbols a step writes, and its cost.
struct Written {
    int count = 0;
    int cost = 0;
};

// Appends the symbols that write the byte (or digit pair) at position in
// state s and returns how many bytes they take: 0 when s cannot write it.
// symbols may be null to count only; written receives the symbols' count
// and cost. The latch does not touch digit pairs.
int advance(State s, const unsigned char* text, int length, int position, bool gs1, unsigned char* symbols,
            Written& written) {
    written = Written{};
    auto put = [&](unsigned char symbol) {
        if (symbols != nullptr) symbols[written.count] = symbol;
        ++written.count;
        written.cost += kSymbolCost;
    };
    const unsigned char b = text[position];
    if (isSetC(s)) {
        // FNC1 right after a leading digit pair would read as an
        // application indicator (]C2) instead of a separator.
        if (b == kFnc1 && (gs1 || position != 2)) {
            put(kFnc1);
            return 1;
        }
        if (b != kFnc1 && position + 1 < length && isDigitByte(b) && isDigitByte(text[position + 1])) {
            put(static_cast<unsigned char>((b - '0') * 10 + (text[position + 1] - '0') + kSymbolOffset));
            return 2;
        }
        return 0;
    }
    if (isFunctionByte(b)) {
        put(b);
        return 1;
    }
    // The tie-breaks (kShiftCost, kSetACost) concern the data bytes alone.
    const bool high = isExtendedByte(b);
    const unsigned char base = high ? extendedBase(b) : b;
    const bool reachable = isSetA(s) ? inSetA(base) : inSetB(base);
    const State other = isSetA(s) ? (isExtended(s) ? kExtendedB : kB) : (isExtended(s) ? kExtendedA : kA);
    const bool otherReaches = isSetA(s) ? inSetB(base) : inSetA(base);
    if (!reachable && !otherReaches) return 0;
    // FNC4 takes the next character to the other half of the bytes; SHIFT
    // takes it from the other set (FNC4 first, as zint writes both).
    if (high != isExtended(s)) put(isSetA(s) ? kFnc4InSetA : kFnc4InSetB);
    if (!reachable) {
        put(kShift);
        written.cost += kShiftCost;
    } else if (isSetA(s)) {
        written.cost += kSetACost;
    }
    put(symbolIn(reachable ? s : other, base));
    return 1;
}

struct Step {
    int cost = kUnreached;
    short from = -1;  // the position the step starts at; -1 at the start
    unsigned char fromState = 0;
    bool advances = false;  // writes text; else a switch or a latch at the same position
};

struct Change {
    State from;
    State to;
    unsigned char symbols[2];
    int count;
};

// Code switches, which keep a latch, and FNC4 FNC4 into and out of it.
constexpr std::array<Change, 18> kChanges = {{
    {kA, kB, {kCodeB, 0}, 1},
    {kA, kC, {kCodeC, 0}, 1},
    {kB, kA, {kCodeA, 0}, 1},
    {kB, kC, {kCodeC, 0}, 1},
    {kC, kA, {kCodeA, 0}, 1},
    {kC, kB, {kCodeB, 0}, 1},
    {kA, kExtendedA, {kFnc4InSetA, kFnc4InSetA}, 2},
    {kExtendedA, kA, {kFnc4InSetA, kFnc4InSetA}, 2},
    {kB, kExtendedB, {kFnc4InSetB, kFnc4InSetB}, 2},
    {kExtendedB, kB, {kFnc4InSetB, kFnc4InSetB}, 2},
    {kExtendedA, kExtendedB, {kCodeB, 0}, 1},
    {kExtendedA, kExtendedC, {kCodeC, 0}, 1},
    {kExtendedB, kExtendedA, {kCodeA, 0}, 1},
    {kExtendedB, kExtendedC, {kCodeC, 0}, 1},
    {kExtendedC, kExtendedA, {kCodeA, 0}, 1},
    {kExtendedC, kExtendedB, {kCodeB, 0}, 1},
}};

const Change* changeBetween(State from, State to) {
    for (const Change& change : kChanges) {
        if (change.from == from && change.to == to) return &change;
    }
    return nullptr;
}

using Row = std::array<Step, kStateCount>;

// Switches and latches at one position, until no state gets cheaper.
void relaxChanges(Row& row, int position) {
    for (int round = 0; round < kStateCount; ++round) {
        bool changed = false;
        for (const Change& change : kChanges) {
            const int cost = row[change.from].cost + change.count * kSymbolCost;
            if (cost < row[change.to].cost) {
                row[change.to] = Step{cost, static_cast<short>(position), change.from, false};
                changed = true;
            }
        }
        if (!changed) return;
    }
}

// Writes the path ending in state at the end into symbols; returns the count.
int writePath(const Row* rows, const unsigned char* text, int length, State state, bool gs1, unsigned char* symbols) {
    struct Link {
        int position;
        State state;
    };
    Link links[kMaxPreparedLength * 8 + 8];
    int linkCount = 0;
    int position = length;
    for (;;) {
        links[linkCount++] = Link{position, state};
        const Step& step = rows[position][state];
        if (step.from < 0) break;
        position = step.from;
        state = static_cast<State>(step.fromState);
    }
    int count = 0;
    const State start = links[linkCount - 1].state;
    symbols[count++] = start == kA ? kStartA : start == kB ? kStartB : kStartC;
    if (gs1) symbols[count++] = kFnc1;
    for (int i = linkCount - 2; i >= 0; --i) {
        const Link& to = links[i];
        const Step& step = rows[to.position][to.state];
        const auto from = static_cast<State>(step.fromState);
        if (step.advances) {
            Written written;
            advance(from, text, length, step.from, gs1, symbols + count, written);
            count += written.count;
        } else {
            const Change* change = changeBetween(from, to.state);
            for (int k = 0; k < change->count; ++k) symbols[count++] = change->symbols[k];
        }
    }
    return count;
}

}  // namespace

char* encodeShortestSymbol(const char* preparedText, std::size_t length, bool gs1) {
    if (preparedText == nullptr || length == 0 || length > static_cast<std::size_t>(kMaxPreparedLength)) {
        return nullptr;
    }
    const auto* text = reinterpret_cast<const unsigned char*>(preparedText);
    const int n = static_cast<int>(length);
    Row rows[kMaxPreparedLength + 1];
    // Any start character begins in its set at the cost of one symbol.
    for (State s : {kB, kA, kC}) rows[0][s] = Step{kSymbolCost, -1, 0, false};
    for (int position = 0; position <= n; ++position) {
        relaxChanges(rows[position], position);
        if (position == n) break;
        for (int s = 0; s < kStateCount; ++s) {
            const Step& here = rows[position][s];
            if (here.cost >= kUnreached) continue;
            Written written;
            const int taken = advance(static_cast<State>(s), text, n, position, gs1, nullptr, written);
            if (taken == 0) continue;
            Step& there = rows[position + taken][s];
            const int cost = here.cost + written.cost;
            if (cost < there.cost) {
                there = Step{cost, static_cast<short>(position), static_cast<unsigned char>(s), true};
            }
        }
    }
    State best = kB;
    for (int s = 0; s < kStateCount; ++s) {
        if (rows[n][s].cost < rows[n][best].cost) best = static_cast<State>(s);
    }
    unsigned char symbols[kSymbolBufferSize];
    int count = writePath(rows, text, n, best, gs1, symbols);
    symbols[count] = checkCharacter(symbols, count);
    ++count;
    auto* modules =
        static_cast<char*>(std::malloc(static_cast<std::size_t>(count) * kModulesPerSymbol + kStopModules + 1));
    if (modules != nullptr) expandModules(symbols, count, modules);
    return modules;
}

}  // namespace kvra2
