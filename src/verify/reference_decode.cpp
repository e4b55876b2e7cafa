#include "verify/reference_decode.h"

#include "encoder/symbol_table.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kvra2 {

namespace {

constexpr int kElementsPerCharacter = 6;
constexpr double kBarSumTolerance = 1.75;

struct CharacterKey {
    std::array<int, 4> edges{};
    int bars = 0;
};

CharacterKey keyOf(const unsigned char* widths) {
    CharacterKey key;
    for (int i = 0; i < 4; ++i) key.edges[i] = widths[i] + widths[i + 1];
    key.bars = widths[0] + widths[2] + widths[4];
    return key;
}

// The key of every value, the stop's first six elements as value 106.
const std::array<CharacterKey, kSymbolCount + 1>& characterKeys() {
    static const std::array<CharacterKey, kSymbolCount + 1> keys = [] {
        std::array<CharacterKey, kSymbolCount + 1> made{};
        for (int value = 0; value < kSymbolCount; ++value) made[value] = keyOf(kSymbolTable[value].widths);
        made[kStopValue] = keyOf(kStopPattern);
        return made;
    }();
    return keys;
}

// One character from six element widths; false when a distance falls
// outside 1.5 to 7.5 modules, matches no character or fails the bar check.
bool decodeCharacter(const std::vector<ProfileElement>& elements, std::size_t first, DecodedCharacter& character) {
    double widths[kElementsPerCharacter];
    double total = 0;
    for (int i = 0; i < kElementsPerCharacter; ++i) {
        widths[i] = elements[first + i].width();
        total += widths[i];
    }
    if (total <= 0) return false;
    const double module = total / kModulesPerSymbol;
    std::array<int, 4> edges{};
    double margin = 1;
    for (int i = 0; i < 4; ++i) {
        const double distance = (widths[i] + widths[i + 1]) / module;
        if (distance < 1.5 || distance >= 7.5) return false;
        edges[i] = static_cast<int>(std::floor(distance + 0.5));
        margin = std::min(margin, 1 - 2 * std::abs(distance - edges[i]));
    }
    const double bars = (widths[0] + widths[2] + widths[4]) / module;
    const auto& keys = characterKeys();
    for (int value = 0; value <= kStopValue; ++value) {
        if (keys[value].edges != edges) continue;
        const double barError = bars - keys[value].bars;
        if (std::abs(barError) >= kBarSumTolerance) continue;
        character.value = value;
        character.decodability = std::min(margin, 1 - std::abs(barError) / kBarSumTolerance);
        character.firstElement = first;
        character.barGrowth = barError / 3;
        return true;
    }
    return false;
}

bool isStart(int value) { return value >= 103 && value <= 105; }

ReferenceDecode decodeFrom(const std::vector<ProfileElement>& elements, std::size_t firstBar) {
    ReferenceDecode decode;
    decode.firstBar = firstBar;
    decode.decodability = 1;
    std::size_t at = firstBar;
    for (;;) {
        if (at + kElementsPerCharacter + 1 > elements.size()) {
            decode.failure = "the symbol ends without a stop pattern";
            return decode;
        }
        DecodedCharacter character;
        if (!decodeCharacter(elements, at, character)) {
            decode.failure = "symbol character " + std::to_string(decode.characters.size() + 1) + " does not decode";
            return decode;
        }
        if (decode.characters.empty() && !isStart(character.value)) {
            decode.failure = "no start character";
            return decode;
        }
        if (character.value == kStopValue) {
            const double module = (elements[at + kElementsPerCharacter - 1].end - elements[at].start) / 11;
            const double finalBar = elements[at + kElementsPerCharacter].width() / module;
            if (finalBar < 1.25 || finalBar >= 2.75) {
                decode.failure = "the stop pattern's last bar is " + std::to_string(finalBar) + " modules wide";
                return decode;
            }
            decode.lastBar = at + kElementsPerCharacter;
            if (character.decodability < decode.decodability) {
                decode.decodability = character.decodability;
                decode.worstCharacter = decode.characters.size();
            }
            break;
        }
        if (character.decodability < decode.decodability) {
            decode.decodability = character.decodability;
            decode.worstCharacter = decode.characters.size();
        }
        decode.characters.push_back(character);
        at += kElementsPerCharacter;
    }
    if (decode.characters.size() < 2) {
        decode.failure = "no check character";
        return decode;
    }
    long sum = decode.characters[0].value;
    for (std::size_t i = 1; i + 1 < decode.characters.size(); ++i)
        sum += static_cast<long>(i) * decode.characters[i].value;
    if (sum % 103 != decode.characters.back().value) {
        decode.failure = "the check character is wrong";
        return decode;
    }
    const std::size_t modules = decode.characters.size() * kModulesPerSymbol + kStopModules;
    decode.moduleSamples = (elements[decode.lastBar].end - elements[firstBar].start) / static_cast<double>(modules);
    double growth = 0;
    for (const DecodedCharacter& character : decode.characters) growth += character.barGrowth;
    decode.barGrowth = growth / static_cast<double>(decode.characters.size());
    decode.decoded = true;
    return decode;
}

}  // namespace

ReferenceDecode referenceDecode(const std::vector<ProfileElement>& elements) {
    ReferenceDecode first;
    // A mark beside the symbol (a label edge, a line of text) may come
    // before the start character: try the first few bars.
    int triedBars = 0;
    for (std::size_t i = 0; i < elements.size() && triedBars < 4; ++i) {
        if (!elements[i].bar) continue;
        ++triedBars;
        ReferenceDecode decode = decodeFrom(elements, i);
        if (decode.decoded) return decode;
        if (triedBars == 1) first = decode;
    }
    if (first.failure.empty()) first.failure = "no bars";
    return first;
}

}  // namespace kvra2
