// Code 128's reference decode over a profile's elements: each character
// from its four edge-to-similar-edge distances and its bars' total width,
// as a reader that tolerates uniform ink spread does; with each
// character's decodability, its margin to the nearest decision threshold.
#ifndef KVRA2_REFERENCE_DECODE_H
#define KVRA2_REFERENCE_DECODE_H

#include "verify/profile_parameters.h"

#include <string>
#include <vector>

namespace kvra2 {

constexpr int kStopValue = 106;

struct DecodedCharacter {
    int value = 0;
    double decodability = 0;
    std::size_t firstElement = 0;
    double barGrowth = 0;  // mean bar width beyond nominal, in modules
};

struct ReferenceDecode {
    bool decoded = false;
    std::string failure;                       // why not, in plain words
    std::vector<DecodedCharacter> characters;  // start to check character
    std::size_t firstBar = 0;                  // element indexes of the symbol's outer bars
    std::size_t lastBar = 0;
    double decodability = 0;
    std::size_t worstCharacter = 0;
    double moduleSamples = 0;  // X in samples, from the symbol's width
    double barGrowth = 0;      // in modules, over the whole symbol
};

// Looks for a start character among the first bars and the stop pattern
// after it; reads left to right only (flip the profile for the other way).
ReferenceDecode referenceDecode(const std::vector<ProfileElement>& elements);

}  // namespace kvra2

#endif
