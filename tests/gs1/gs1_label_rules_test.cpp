// Label rules on rules of their own: today's dictionary has no AI with two
// association groups, which must each be met.
#include "gs1/gs1_label_rules.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace kvra2;

namespace {

Gs1AiRule ruleNeeding(const char* req) {
    Gs1AiRule rule{};
    std::snprintf(rule.ai, sizeof rule.ai, "%s", "99");
    std::snprintf(rule.req, sizeof rule.req, "%s", req);
    return rule;
}

std::vector<std::string> problemsOf(const Gs1AiRule& rule, const std::vector<Gs1Element>& others) {
    Gs1Element subject{"99", "X"};
    std::vector<Gs1LabelElement> label = {{&subject, &rule}};
    for (const Gs1Element& e : others) label.push_back({&e, nullptr});
    std::vector<std::string> problems;
    for (const Gs1LabelFinding& f : gs1LabelFindings(label)) problems.push_back(f.problem);
    return problems;
}

TEST(Gs1LabelRules, EveryGroupOfAssociationsMustBeMet) {
    const Gs1AiRule rule = ruleNeeding("01,02 10+21");
    EXPECT_EQ(problemsOf(rule, {{"01", "A"}, {"10", "B"}, {"21", "C"}}), std::vector<std::string>());
    EXPECT_EQ(problemsOf(rule, {{"02", "A"}, {"10", "B"}}),
              std::vector<std::string>{"needs (10) with (21) on the same label"});
    EXPECT_EQ(problemsOf(rule, {{"10", "B"}, {"21", "C"}}),
              std::vector<std::string>{"needs (01) or (02) on the same label"});
}

TEST(Gs1LabelRules, WildcardStandsForOneDigit) {
    EXPECT_TRUE(gs1AiMatches("31nn", "3105"));
    EXPECT_TRUE(gs1AiMatches("310n", "3109"));
    EXPECT_FALSE(gs1AiMatches("310n", "3110"));
    EXPECT_FALSE(gs1AiMatches("31nn", "310"));
    EXPECT_FALSE(gs1AiMatches("31nn", "31AB"));
}

TEST(Gs1LabelRules, AlternativesReadAsGs1WritesThem) {
    EXPECT_EQ(describeAlternatives("37"), "(37)");
    EXPECT_EQ(describeAlternatives("01,03"), "(01) or (03)");
    EXPECT_EQ(describeAlternatives("01+21+8040"), "(01) with (21) with (8040)");
    EXPECT_EQ(describeAlternatives("00,01+21,253"), "(00), (01) with (21) or (253)");
}

}  // namespace
