/*
 * Tests how a slope model is read from JSON, checked, and asked for heights and the direction of
 * sliding. One valid file, kAcads1c, is the base of the reading and refusal tests: Edited changes
 * a single place in it, so a refusal can be put down to that change. Reading and validation both
 * return an optional message, where nullopt means success. Faults that JSON text can carry go
 * through ReadSlopeModelFile; non-finite numbers and oversized models are set on a model already
 * read and go straight to ValidateSlopeModel. The last test covers the geometry helpers, using
 * small lines whose heights can be worked out by hand.
 */
#include "core/slope/slope_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace wallcheck::core {
namespace {

using namespace std::literals;

// ACADS 1(c) as a model file.
constexpr std::string_view kAcads1c = R"({
  "format": "wallcheck-slope", "version": 1,
  "surface": [[20, 25], [30, 25], [50, 35], [70, 35]],
  "layers": [
    {"c": 0, "phi": 38, "gamma": 19.5,
     "bottom": [[30, 25], [40, 27], [50, 29], [54, 31], [70, 31]]},
    {"c": 5.3, "phi": 23, "gamma": 19.5, "bottom": [[30, 25], [40, 27], [52, 24], [70, 24]]},
    {"c": 7.2, "phi": 20, "gamma": 19.5}
  ]
})";

// The file with its first `find` replaced by `replace`.
std::string Edited(std::string_view find, std::string_view replace) {
  std::string text(kAcads1c);
  // Only the first match counts, so the search text picks the place. "gamma": 19.5 hits layers[0],
  // while the same text with a closing brace hits layers[2], the one layer where gamma is the last
  // key.
  const std::size_t at = text.find(find);
  // A search text that is not in the file fails the test but does not stop it; the text then comes
  // back unedited. Without this check, a change to kAcads1c could turn an edit into a silent
  // no-op.
  EXPECT_NE(at, std::string::npos) << find;
  if (at != std::string::npos) {
    text.replace(at, find.size(), replace);
  }
  return text;
}

// Reads a file that uses the optional keys, then the plain file to see what stands in for the keys
// it leaves out.
TEST(SlopeModelTest, ReadsEveryPartOfAModelFile) {
  // The key "layers" is matched and put back at the end of the replacement, so the new keys land
  // between "surface" and "layers" and the JSON stays well formed. The values also probe accepted
  // edges: two strips that share x = 60, and a strip with q = 0.
  const std::string file = Edited(R"("layers")", R"("water": [[20, 24], [70, 30]],
  "gammaWater": 9.8, "kh": 0.05,
  "surcharges": [{"from": 55, "to": 60, "q": 10}, {"from": 60, "to": 70, "q": 0}],
  "lineLoads": [{"x": 58, "P": 30}],
  "extent": {"xmin": 21, "xmax": 69.5},
  "regions": [{"gamma": 24, "outline": [[60, 35], [62, 35], [62, 38], [60, 38]]}],
  "layers")");
  SlopeModel model;
  // The pattern with the closing brace puts gammaSat into the last layer only. The same model
  // object is read into again below, so the later expectations also show that a second read
  // replaces what the first one left.
  ASSERT_EQ(
      ReadSlopeModelFile(Edited("\"gamma\": 19.5}", "\"gamma\": 19.5, \"gammaSat\": 21}"), model),
      std::nullopt);
  EXPECT_EQ(model.layers[2].gammaSat, 21);
  ASSERT_EQ(ReadSlopeModelFile(file, model), std::nullopt);
  ASSERT_EQ(model.surface.size(), 4u);
  EXPECT_EQ(model.surface[2].x, 50);
  EXPECT_EQ(model.surface[2].y, 35);
  ASSERT_EQ(model.layers.size(), 3u);
  EXPECT_EQ(model.layers[1].c, 5.3);
  EXPECT_EQ(model.layers[1].phi, 23);
  EXPECT_EQ(model.layers[1].gamma, 19.5);
  // A key that is left out gives an empty optional, not zero, so a missing gammaSat can be told
  // apart from a given one.
  EXPECT_FALSE(model.layers[1].gammaSat);
  EXPECT_EQ(model.layers[1].bottom.size(), 4u);
  EXPECT_TRUE(model.layers[2].bottom.empty());
  EXPECT_EQ(model.water.size(), 2u);
  EXPECT_EQ(model.gammaWater, 9.8);
  EXPECT_EQ(model.kh, 0.05);
  ASSERT_EQ(model.surcharges.size(), 2u);
  EXPECT_EQ(model.surcharges[0].to, 60);
  EXPECT_EQ(model.surcharges[0].q, 10);
  ASSERT_EQ(model.lineLoads.size(), 1u);
  EXPECT_EQ(model.lineLoads[0].x, 58);
  EXPECT_EQ(model.lineLoads[0].P, 30);
  // The ASSERT guards the dereferences below; an EXPECT would carry on and read an empty optional.
  ASSERT_TRUE(model.extent);
  EXPECT_EQ(model.extent->xmin, 21);
  EXPECT_EQ(model.extent->xmax, 69.5);
  ASSERT_EQ(model.regions.size(), 1u);
  EXPECT_EQ(model.regions[0].gamma, 24);
  EXPECT_EQ(model.regions[0].outline.size(), 4u);

  // Left out: no water, γw 9.81, kh 0, no strips, the surface's own range.
  SlopeModel plain;
  ASSERT_EQ(ReadSlopeModelFile(kAcads1c, plain), std::nullopt);
  EXPECT_TRUE(plain.water.empty());
  EXPECT_EQ(plain.gammaWater, 9.81);
  EXPECT_EQ(plain.kh, 0);
  EXPECT_FALSE(plain.extent);
  // The model's own extent stays empty. ExtentOf works the range out from the surface, whose first
  // and last vertices are at x = 20 and x = 70.
  EXPECT_EQ(ExtentOf(plain).xmin, 20);
  EXPECT_EQ(ExtentOf(plain).xmax, 70);
}

// Every case must yield its message and leave the caller's model untouched, whether the text fails
// to parse or the finished model fails a rule.
TEST(SlopeModelTest, RefusesBadFilesSayingWhereAndLeavesTheModelAlone) {
  struct Case {
    std::string file;
    std::string_view message;
  };
  const Case cases[] = {
      // Not JSON, or not one object.
      {"", "line 1, column 1: syntax error"},
      {"{\"format\": \"wallcheck-slope\",\n \"version\" 1}", "line 2, column 12: syntax error"},
      {std::string(kAcads1c) + " x", "line 10, column 3: syntax error"},
      {Edited("\"c\": 0", "\"c\": 1e999"), "line 5, column 15: number overflow"},
      {"{\"format\": \"wallcheck-slope\"\0}"s, "line 1, column 29: a NUL byte"},
      {"[1, 2]", "a slope model file holds one JSON object, not an array"},
      {Edited("\"version\": 1", "\"version\": 1, \"version\": 1"),
       "key \"version\" given twice in one object"},
      {Edited("\"c\": 0", "\"c\": 0, \"c\": 1"), "key \"c\" given twice in one object"},
      {Edited("\"layers\"", "\"water\": [[[[[[[[1]]]]]]]], \"layers\""),
       "nested deeper than a slope model nests"},
      // Format and version.
      {Edited("\"wallcheck-slope\"", "\"wallcheck-case\""),
       "format \"wallcheck-case\" is not wallcheck-slope"},
      {Edited("\"wallcheck-slope\"", "3"),
       "format: expected the text \"wallcheck-slope\", found a number"},
      {Edited("\"version\": 1", "\"version\": 2"),
       "version 2 is not supported; this program reads version 1"},
      {Edited("\"version\": 1", "\"version\": \"1\""), "version: expected 1, found the text \"1\""},
      {Edited("\"format\": \"wallcheck-slope\", ", ""), "the model: \"format\" missing"},
      // Keys and values of the wrong kind.
      {Edited("\"layers\"", "\"k\\u001bh\": 0, \"layers\""),
       "unknown key \"k\\u001bh\" in the model"},
      {Edited("\"c\": 0", "\"c\": 0, \"cohesion\": 0"), "unknown key \"cohesion\" in layers[0]"},
      {Edited("\"c\": 0", "\"c\": \"0\""), "layers[0].c: expected a number, found the text \"0\""},
      {Edited("\"c\": 5.3, ", ""), "layers[1]: \"c\" missing"},
      {Edited("[20, 25]", "[20, 25, 1]"), "surface[0]: expected a pair [x, y], found an array"},
      {Edited("[20, 25]", "[20, null]"), "surface[0].y: expected a number, found null"},
      {Edited("[[20, 25], [30, 25]", "{\"x\": 20"), "syntax error"},
      // Lines.
      {Edited("[30, 25], [50, 35]", "[30, 25], [29, 35]"),
       "surface[2]: x = 29 does not increase (the vertex before has x = 30)"},
      {Edited("[50, 35], [70, 35]", "[50, 35], [50, 40]"), "surface[3]: x = 50 does not increase"},
      {Edited("[52, 24], [70, 24]", "[52, 24], [51, 24]"),
       "layers[1].bottom[3]: x = 51 does not increase"},
      {Edited("[[20, 25], [30, 25], [50, 35], [70, 35]]", "[[20, 25]]"),
       "surface: a line needs at least two vertices"},
      {Edited("[54, 31]", "[54, 36]"), "layers[0].bottom lies above the surface at x = 54"},
      {Edited("[52, 24]", "[52, 30.5]"), "layers[1].bottom lies above layers[0].bottom at x = 50"},
      {Edited("\"gamma\": 19.5}", "\"gamma\": 19.5, \"bottom\": [[20, 10], [70, 10]]}"),
       "layers[2].bottom: the last layer extends down and has no bottom"},
      {Edited("\"gamma\": 19.5, \"bottom\": [[30, 25], [40, 27], [52, 24], [70, 24]]",
              "\"gamma\": 19.5"),
       "layers[1].bottom missing: only the last layer extends down"},
      // Soil values.
      {Edited("\"phi\": 38", "\"phi\": 90"), "layers[0].phi: 90 is outside 0…89°"},
      {Edited("\"phi\": 38", "\"phi\": -1"), "layers[0].phi: -1 is outside 0…89°"},
      {Edited("\"gamma\": 19.5", "\"gamma\": 0"), "layers[0].gamma: 0 is not above zero"},
      {Edited("\"gamma\": 19.5", "\"gamma\": -19.5"), "layers[0].gamma: -19.5 is not above zero"},
      {Edited("\"gamma\": 19.5}", "\"gamma\": 19.5, \"gammaSat\": 0}"),
       "layers[2].gammaSat: 0 is not above zero"},
      {Edited("\"c\": 0", "\"c\": -1"), "layers[0].c: -1 is negative"},
      {Edited("\"layers\": [", "\"layers\": []"), "syntax error"},
      {Edited("\"layers\"", "\"nolayers\": 0, \"layers\""), "unknown key \"nolayers\""},
      // Water, loads, extent, regions.
      {Edited("\"layers\"", "\"gammaWater\": 0, \"layers\""), "gammaWater: 0 is not above zero"},
      {Edited("\"layers\"", "\"water\": [[30, 20], [25, 21]], \"layers\""),
       "water[1]: x = 25 does not increase"},
      {Edited("\"layers\"", "\"kh\": 1.5, \"layers\""), "kh: 1.5 is outside 0…1"},
      {Edited("\"layers\"", "\"surcharges\": [{\"from\": 5, \"to\": 5, \"q\": 10}], \"layers\""),
       "surcharges[0]: to = 5 is not beyond from = 5"},
      {Edited("\"layers\"", "\"surcharges\": [{\"from\": 5, \"to\": 6, \"q\": -1}], \"layers\""),
       "surcharges[0].q: -1 is negative"},
      {Edited("\"layers\"", "\"lineLoads\": [{\"x\": 5, \"P\": -2}], \"layers\""),
       "lineLoads[0].P: -2 is negative"},
      {Edited("\"layers\"", "\"lineLoads\": [{\"x\": 5}], \"layers\""),
       "lineLoads[0]: \"P\" missing"},
      {Edited("\"layers\"", "\"extent\": {\"xmin\": 10, \"xmax\": 60}, \"layers\""),
       "extent: 10…60 is not inside the surface's x range 20…70"},
      {Edited("\"layers\"", "\"extent\": {\"xmin\": 40}, \"layers\""), "extent: \"xmax\" missing"},
      {Edited("\"layers\"",
              "\"regions\": [{\"gamma\": 24, \"outline\": [[0, 0], [3, 2], [3, 0], [0, 3]]}], "
              "\"layers\""),
       "regions[0].outline crosses itself"},
      {Edited("\"layers\"",
              "\"regions\": [{\"gamma\": 24, \"outline\": [[0, 0], [1, 1], [2, 2]]}], \"layers\""),
       "regions[0].outline encloses no area"},
      {Edited("\"layers\"",
              "\"regions\": [{\"gamma\": 24, \"outline\": [[0, 0], [1, 1]]}], "
              "\"layers\""),
       "regions[0].outline: an outline needs at least three vertices"},
  };
  for (const Case& c : cases) {
    // A fresh model for each case, so that nothing left by one case can hide or cause a failure in
    // the next.
    SlopeModel model;
    model.kh = 0.25;  // a mark that the model was left alone
    const std::optional<std::string> error = ReadSlopeModelFile(c.file, model);
    // The message is dereferenced next, so a file that is wrongly accepted has to stop the test
    // here; the cases after it do not run.
    ASSERT_TRUE(error) << c.file;
    // A substring match: the expected text may be just a part of the message, as with the plain
    // "syntax error" entries, which leave the position open.
    EXPECT_NE(error->find(c.message), std::string::npos) << *error << "\n  wanted " << c.message;
    EXPECT_EQ(model.kh, 0.25);
    // Many cases fail on a layer, load or region after a good surface. An empty surface here shows
    // that no half-read model reaches the caller.
    EXPECT_TRUE(model.surface.empty());
  }
}

// What a file cannot hold but a model built in code can: numbers that are
// not finite, and limits on size.
TEST(SlopeModelTest, ValidationRefusesWhatNoFileCanHold) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  SlopeModel valid;
  // The changes below index into surface, layers and bottom without checking, so they rely on this
  // read having succeeded.
  ASSERT_EQ(ReadSlopeModelFile(kAcads1c, valid), std::nullopt);
  struct Case {
    std::function<void(SlopeModel&)> change;
    std::string_view message;
  };
  // The water line alone gets kMaxSlopeVertices points, so the vertices already in the surface and
  // the bottoms take the model past the limit. Those points all share one x, which would also
  // break the rule of increasing x; the message expected is the one about size, so the count has
  // to be checked before the order.
  const Case cases[] = {
      {[&](SlopeModel& m) { m.surface[1].y = nan; }, "surface[1] is not a pair of finite numbers"},
      {[&](SlopeModel& m) { m.layers[1].bottom[0].x = -inf; },
       "layers[1].bottom[0] is not a pair of finite numbers"},
      {[&](SlopeModel& m) { m.layers[0].phi = nan; }, "layers[0].phi is not a finite number"},
      {[&](SlopeModel& m) { m.layers[2].gammaSat = inf; },
       "layers[2].gammaSat is not a finite number"},
      {[&](SlopeModel& m) { m.kh = nan; }, "kh is not a finite number"},
      {[&](SlopeModel& m) { m.gammaWater = inf; }, "gammaWater is not a finite number"},
      {[&](SlopeModel& m) {
         m.extent = SlopeExtent{nan, 50};
       },
       "extent.xmin is not a finite number"},
      {[&](SlopeModel& m) {
         // The members are from, to and q in that order. The strip from 0 to 1 is well formed,
         // which leaves q as the only fault.
         m.surcharges = {{0, 1, inf}};
       },
       "surcharges[0].q is not a finite"},
      {[&](SlopeModel& m) {
         // The outline comes first, then gamma. The triangle encloses an area and does not cross
         // itself, so only gamma can be refused.
         m.regions = {{{{0, 0}, {1, 0}, {1, 1}}, nan}};
       },
       "regions[0].gamma is not a finite number"},
      {[&](SlopeModel& m) { m.layers.clear(); }, "layers: a model needs at least one layer"},
      {[&](SlopeModel& m) { m.water.assign(kMaxSlopeVertices, Point{}); },
       "vertices, more than 1000"},
  };
  // The unchanged model has to pass, or the refusals below would prove nothing. It also shows that
  // lines may touch: the bottoms of layers[0] and layers[1] coincide from x = 30 to x = 40, and
  // both meet the surface at (30, 25).
  EXPECT_EQ(ValidateSlopeModel(valid), std::nullopt);
  for (const Case& c : cases) {
    // Each change works on its own copy, so valid stays intact and the faults do not add up.
    SlopeModel model = valid;
    c.change(model);
    const std::optional<std::string> error = ValidateSlopeModel(model);
    ASSERT_TRUE(error) << c.message;
    EXPECT_NE(error->find(c.message), std::string::npos) << *error;
  }
}

TEST(SlopeModelTest, LinesContinueLevelAndTheMassSlidesDownhill) {
  // Between vertices the height is interpolated: x = 5 is halfway from 1 to 3 and gives 2, x = 15
  // is halfway from 3 to 2 and gives 2.5. Beyond the ends the nearest end height holds, 1 on the
  // left and 2 on the right.
  const Polyline line = {{0, 1}, {10, 3}, {20, 2}};
  EXPECT_EQ(HeightAt(line, -5), 1);
  EXPECT_EQ(HeightAt(line, 5), 2);
  EXPECT_EQ(HeightAt(line, 10), 3);
  EXPECT_EQ(HeightAt(line, 15), 2.5);
  EXPECT_EQ(HeightAt(line, 25), 2);

  SlopeModel model;
  ASSERT_EQ(ReadSlopeModelFile(kAcads1c, model), std::nullopt);
  // The surface stands at 25 on the left and 35 on the right, so the lower end is at the smaller
  // x.
  EXPECT_TRUE(SlidesTowardsMinusX(model));
  model.surface = {{0, 10}, {20, 0}};
  EXPECT_FALSE(SlidesTowardsMinusX(model));
  // Within the extent: the right end is the lower one there.
  model.surface = {{0, 0}, {10, 5}, {20, 2}};
  // Over the whole surface the left end is lower, 0 against 2, and the answer would be true. Cut
  // to 10…20, the heights are 5 and 2 and the answer turns over, so the extent has to be applied
  // before the ends are compared.
  model.extent = SlopeExtent{10, 20};
  EXPECT_FALSE(SlidesTowardsMinusX(model));
}

}  // namespace
}  // namespace wallcheck::core
