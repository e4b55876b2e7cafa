// Sweep: a label for every AI that GS1 defines, with the AIs its mandatory
// associations need, passes the check; only a label too long for one symbol
// draws the one finding about its length.
#include "gs1/gs1_check.h"
#include "gs1/gs1_label_rules.h"
#include "gs1/gs1_linters.h"
#include "gs1/gs1_syntax_table.h"

#include "gs1_valid_samples.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace kvra2;

namespace {

TEST(Gs1ValidSamples, CoverEveryAiOfTheDictionary) {
    std::set<std::string> sampled;
    for (int i = 0; i < kGs1ValidSampleCount; ++i) sampled.insert(kGs1ValidSamples[i].ai);
    ASSERT_EQ(static_cast<int>(sampled.size()), kGs1AiRuleCount);
    for (int i = 0; i < kGs1AiRuleCount; ++i) EXPECT_EQ(sampled.count(kGs1AiRules[i].ai), 1u) << kGs1AiRules[i].ai;
}

TEST(Gs1ValidSamples, EveryLabelPasses) {
    for (int i = 0; i < kGs1ValidSampleCount; ++i) {
        const Gs1ValidSample& sample = kGs1ValidSamples[i];
        std::vector<std::string> findings = checkGs1DataInYear(sample.label, 2026);
        if (sample.dataCharacters > static_cast<int>(kGs1_128DataLimit)) {
            ASSERT_EQ(findings.size(), 1u) << sample.label;
            EXPECT_EQ(findings[0].rfind("the element strings hold " + std::to_string(sample.dataCharacters), 0), 0u)
                << findings[0];
        } else {
            EXPECT_EQ(findings, std::vector<std::string>()) << sample.label;
        }
    }
}

TEST(Gs1Linters, EveryLinterTheDictionaryNamesIsImplemented) {
    for (int i = 0; i < kGs1AiRuleCount; ++i) {
        for (int c = 0; c < kGs1AiRules[i].componentCount; ++c) {
            const Gs1Component& component = kGs1AiRules[i].components[c];
            for (int k = 0; k < component.linterCount; ++k) {
                EXPECT_TRUE(isKnownGs1Linter(component.linters[k])) << kGs1AiRules[i].ai << " " << component.linters[k];
            }
        }
    }
}

}  // namespace
