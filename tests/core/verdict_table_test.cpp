/*
 * Runs every verdict fixture through CheckDesign and follows each rule of the verdict table to the
 * places that show its result. The first test proves that each rule fails in at least one fixture,
 * which gives the last test failures to follow; the second keeps the rules' keys distinct. The
 * last test compares each rule's state with the conclusion rows, the working text and the deciding
 * CaseOutcome. States and rules are matched by index in the first test and through StateOf in the
 * last.
 */
#include "core/check/verdict_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/book/conclusion.h"
#include "core/check/design_check.h"
#include "core/explore/design_explorer.h"
#include "verdict_fixtures.h"

namespace wallcheck::core {
namespace {

using test::VerdictFixture;
using test::VerdictFixtures;

std::string Context(const VerdictFixture& fixture, const VerdictRule& rule) {
  return std::string(fixture.name) + ": " + SituationName(rule.situation).data() + " " +
         rule.Caption();
}

// Without a case that fails it, nothing below would see a verdict reach
// the places that show a failure.
TEST(VerdictTable, EveryVerdictFailsInSomeFixture) {
  // failed[i] stands for VerdictRules()[i], and check.states is read with the same index, so the
  // states must keep the order of the rules.
  std::vector<bool> failed(VerdictRules().size(), false);
  for (const VerdictFixture& fixture : VerdictFixtures()) {
    const DesignCheck check = CheckDesign(fixture.Case());
    for (std::size_t i = 0; i < failed.size(); ++i) {
      failed[i] = failed[i] || Fails(check.states[i]);
    }
  }
  for (std::size_t i = 0; i < failed.size(); ++i) {
    const VerdictRule& rule = VerdictRules()[i];
    EXPECT_TRUE(failed[i]) << "no case of tests/verdict_fixtures.h fails "
                           << SituationName(rule.situation) << " " << rule.Caption();
  }
}

TEST(VerdictTable, RowsAreNamedOncePerPlace) {
  std::vector<std::string> keys;
  for (const VerdictRule& rule : VerdictRules()) {
    EXPECT_FALSE(rule.name.empty() || rule.label.empty() || rule.rule.empty() ||
                 rule.clause.empty())
        << rule.Caption();
    // The key is situation number, section and name, so a name may return in another situation or
    // section. Sorting puts equal keys side by side, where adjacent_find sees them.
    keys.push_back(std::to_string(static_cast<int>(rule.situation)) + std::string(rule.section) +
                   std::string(rule.name));
  }
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end());
}

// The 复核结论 of the standard check's working, from its heading on.
std::string WorkingConclusion(const std::string& working) {
  const std::size_t at = working.find("复核结论:");
  // Without the heading the result is empty, so a later search for a verdict's name fails its
  // expectation instead of substr throwing on npos.
  return at == std::string::npos ? std::string() : working.substr(at);
}

// Every verdict a case asks for reaches the conclusion (a row with its
// caption, situation, verdict and clause), the working's 复核结论 (a failing
// one by name) and the explorer's map (the outcome of the first failing row).
TEST(VerdictTable, EveryVerdictReachesEveryCoreConsumer) {
  for (const VerdictFixture& fixture : VerdictFixtures()) {
    const DesignCase designCase = fixture.Case();
    const DesignCheck check = CheckDesign(designCase, {.working = true});
    const std::string said = WorkingConclusion(check.standardText);
    CaseOutcome deciding = CaseOutcome::kPasses;
    bool anyFails = false;
    for (const VerdictRule& rule : VerdictRules()) {
      const VerdictState state = check.StateOf(rule);
      const std::string context = Context(fixture, rule);
      const auto row = std::find_if(
          check.conclusion.rows.begin(), check.conclusion.rows.end(), [&](const ConclusionRow& r) {
            return r.situation == rule.situation && r.check == rule.Caption();
          });
      // A rule the case does not ask for must leave no row at all, not a passing one.
      if (state == VerdictState::kNotAsked) {
        EXPECT_EQ(row, check.conclusion.rows.end()) << context;
        continue;
      }
      // ASSERT ends the test here because row is dereferenced below, which end() does not allow.
      ASSERT_NE(row, check.conclusion.rows.end()) << context;
      EXPECT_EQ(row->verdict, Fails(state) ? Verdict::Fail : Verdict::Pass) << context;
      EXPECT_EQ(row->clause, rule.ClauseFor(designCase)) << context;
      if (!Fails(state)) {
        continue;
      }
      anyFails = true;
      // The smallest CaseOutcome among the failing rules decides, whatever their order in the
      // table. kPasses is tested apart, so its own place in the enum does not matter.
      if (deciding == CaseOutcome::kPasses || rule.outcome < deciding) {
        deciding = rule.outcome;
      }
      // The working names each failing verdict of the standard check in its
      // conclusion; the overall stability has its own chapter.
      if (rule.part == VerdictPart::kOverall) {
        continue;
      }
      std::string named;
      if (rule.situation == Situation::kStatic && rule.part == VerdictPart::kApplicability) {
        named = rule.section.empty() ? "不适用:" : std::string(rule.section) + "(无法验算)";
      } else if (rule.part == VerdictPart::kApplicability) {
        named = "地震工况:不适用,不满足。";
      } else if (rule.part == VerdictPart::kBearing) {
        named = std::string(SituationName(rule.situation)) + "不满足";
      } else {
        named = std::string(rule.section) + std::string(rule.label);
      }
      // A static applicability rule without a section is looked for in the whole working. The
      // others must be named after the conclusion's heading, so an earlier mention is not enough.
      const std::string& text = rule.section.empty() && rule.part == VerdictPart::kApplicability &&
                                        rule.situation == Situation::kStatic
                                    ? check.standardText
                                    : said;
      EXPECT_NE(text.find(named), std::string::npos) << context << "\n" << text;
    }
    EXPECT_EQ(check.pass, !anyFails) << fixture.name;
    EXPECT_EQ(check.conclusion.pass, !anyFails) << fixture.name;
    // An inapplicable standard check outranks the failing rules gathered above.
    if (!check.standard.applicable) {
      deciding = CaseOutcome::kNotApplicable;
    }
    OverallStart start;
    const CheckFigures figures = FiguresOf(designCase, CheckMethod::kStandard, start);
    EXPECT_EQ(OutcomeOf(figures), deciding) << fixture.name;
    EXPECT_EQ(figures.AllPass(), !anyFails) << fixture.name;
  }
}

}  // namespace
}  // namespace wallcheck::core
