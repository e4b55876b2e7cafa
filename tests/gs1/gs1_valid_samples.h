// One label per AI of the syntax dictionary that GS1's rules accept, built by
// scripts/gen_gs1_samples.py: the AI with the AIs its associations need.
#ifndef KVRA2_TEST_GS1_VALID_SAMPLES_H
#define KVRA2_TEST_GS1_VALID_SAMPLES_H

struct Gs1ValidSample {
    const char* ai;
    const char* label;   // bracketed element strings
    int dataCharacters;  // AIs and values, as one GS1-128 symbol counts them
};

extern const Gs1ValidSample kGs1ValidSamples[];
extern const int kGs1ValidSampleCount;

#endif
