/*
 * Answers geometric questions about a slope model, checks the model, and reads one from JSON text.
 * Reading runs in stages: the parser builds a JSON tree and watches nesting and repeated keys, the
 * reader turns the tree into a model while checking keys and types, and the validation then checks
 * values and geometry. The caller's model is replaced only after these stages succeed. Problems
 * come back as text naming the place, with nullopt for success, and the first one found ends the
 * work. Order matters in the validation, because later checks take the ends and heights of lines
 * that earlier ones have found to be well formed.
 */
#include "core/slope/slope_model.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

#include "core/text/json_places.h"
#include "core/text/quoted_text.h"

namespace wallcheck::core {
namespace {

// The shortest text that reads back as the same double.
std::string NumberText(double value) {
  // The shortest form of a double takes at most 24 characters, as in -1.7976931348623157e+308, so
  // the buffer cannot run out and the error code needs no look. to_chars writes no terminating
  // NUL, hence the string is built from a pair of pointers.
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// The index counts from zero, as in the JSON array, so the third layer is reported as layers[2].
std::string Indexed(std::string_view path, std::size_t index) {
  return std::string(path) + "[" + std::to_string(index) + "]";
}

// Heights that differ by rounding only (a boundary given on another's
// segment through other vertices) count as equal.
bool Above(double y, double reference) {
  // The tolerance is relative for heights beyond 1 and absolute below that, so it does not shrink
  // to nothing near y = 0. Against a reference of 250 a height counts as above from just over
  // 250.00000025.
  return y > reference + 1e-9 * std::max(1.0, std::abs(reference));
}

// Callers run this before their range checks, because a NaN compares false with everything and
// would slip through a test such as c < 0.
std::optional<std::string> CheckFinite(double value, const std::string& path) {
  if (!std::isfinite(value)) {
    return path + " is not a finite number";
  }
  return std::nullopt;
}

// Strictly increasing x makes the line a function of x. HeightAt relies on it twice: for its
// binary search and for dividing by the x distance of two neighbouring vertices. A vertical step
// is therefore refused and has to be given as a steep segment.
std::optional<std::string> CheckLine(const Polyline& line, std::string_view path) {
  if (line.size() < 2) {
    return std::string(path) + ": a line needs at least two vertices";
  }
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (!std::isfinite(line[i].x) || !std::isfinite(line[i].y)) {
      return Indexed(path, i) + " is not a pair of finite numbers";
    }
    if (i > 0 && !(line[i].x > line[i - 1].x)) {
      return Indexed(path, i) + ": x = " + NumberText(line[i].x) +
             " does not increase (the vertex before has x = " + NumberText(line[i - 1].x) + ")";
    }
  }
  return std::nullopt;
}

// The first x of the surface's range at which `lower` lies above `upper`;
// both lines are straight between their vertices, so their vertices and the
// surface's ends are the only places to look.
std::optional<double> FirstXAbove(const Polyline& lower, const Polyline& upper, double x0,
                                  double x1) {
  // HeightAt continues a line flat beyond its own ends, so a line shorter than the surface is
  // still compared over the whole range. With a surface from (0, 0) to (10, 10) and a bottom from
  // (2, -1) to (8, 9), the places are 0, 2, 8 and 10, and x = 8 is returned because 9 lies above
  // 8.
  std::vector<double> xs = {x0, x1};
  for (const Polyline* line : {&lower, &upper}) {
    for (const Point& p : *line) {
      if (p.x > x0 && p.x < x1) {
        xs.push_back(p.x);
      }
    }
  }
  // Sorting makes the first hit the leftmost one, which is the x the message names. An x that both
  // lines share appears twice and is merely tested twice.
  std::sort(xs.begin(), xs.end());
  for (double x : xs) {
    if (Above(HeightAt(lower, x), HeightAt(upper, x))) {
      return x;
    }
  }
  return std::nullopt;
}

// Twice the signed area of the triangle o, a, b: positive when b lies to the left of the direction
// from o to a, zero when the three are in line. For o = (0, 0), a = (1, 0), b = (0, 1) it is 1.
double Cross(Point o, Point a, Point b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Tests the bounding box alone, so it answers correctly only for a point already known to be in
// line with a and b. SegmentsMeet calls it just where the matching cross product is zero.
bool OnSegment(Point p, Point a, Point b) {
  return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
         p.y <= std::max(a.y, b.y);
}

// True when the closed segments ab and cd share a point.
bool SegmentsMeet(Point a, Point b, Point c, Point d) {
  const double d1 = Cross(c, d, a), d2 = Cross(c, d, b);
  const double d3 = Cross(a, b, c), d4 = Cross(a, b, d);
  // Strictly opposite signs on both segments mean that each one's ends lie on different sides of
  // the other, a crossing at an inner point.
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) {
    return true;
  }
  // What remains is contact at an end point or an overlap along one line. In both cases an end of
  // one segment lies on the other, so testing the four ends is enough.
  return (d1 == 0 && OnSegment(a, c, d)) || (d2 == 0 && OnSegment(b, c, d)) ||
         (d3 == 0 && OnSegment(c, a, b)) || (d4 == 0 && OnSegment(d, a, b));
}

// The outline is closed implicitly by an edge from the last vertex to the first, and it may run in
// either direction. The vertex checks come first because the area and the edge tests need finite
// coordinates.
std::optional<std::string> CheckOutline(const Polyline& outline, const std::string& path) {
  const std::size_t n = outline.size();
  if (n < 3) {
    return path + ": an outline needs at least three vertices";
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (!std::isfinite(outline[i].x) || !std::isfinite(outline[i].y)) {
      return Indexed(path, i) + " is not a pair of finite numbers";
    }
  }
  // The shoelace sum gives twice the enclosed area, with a sign that depends on the direction of
  // travel, so its absolute value is tested below.
  double twiceArea = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Point a = outline[i], b = outline[(i + 1) % n];
    twiceArea += a.x * b.y - b.x * a.y;
    // Because the index wraps round, an outline that repeats its first vertex at the end is
    // refused here too, with the last index in the message.
    if (a.x == b.x && a.y == b.y) {
      return Indexed(path, i) + " repeats the vertex after it";
    }
  }
  // Written as a negated comparison so that a NaN, which huge coordinates can produce by overflow,
  // is refused together with zero.
  if (!(std::abs(twiceArea) > 0)) {
    return path + " encloses no area";
  }
  // Edges i and j that share no corner must not meet; neighbours must not
  // fold back onto each other.
  for (std::size_t i = 0; i < n; ++i) {
    const Point a = outline[i], b = outline[(i + 1) % n];
    // Each pair of edges is visited once, so the work grows with the square of the vertex count.
    // ValidateSlopeModel limits that count before it calls this check.
    for (std::size_t j = i + 1; j < n; ++j) {
      const Point c = outline[j], d = outline[(j + 1) % n];
      // The closing edge n - 1 ends at vertex 0, where edge 0 begins, so this pair is neighbouring
      // although its indices are far apart. In a triangle every pair of edges is neighbouring.
      const bool neighbours = j == i + 1 || (i == 0 && j == n - 1);
      if (neighbours) {
        // The corner the two edges share is b for consecutive edges and a, vertex 0, for the
        // closing pair; p and q are the far ends of the two edges.
        const Point shared = j == i + 1 ? b : a;
        const Point p = j == i + 1 ? a : b;
        const Point q = j == i + 1 ? d : c;
        // In line and with a positive dot product, both far ends lie on the same side of the
        // corner, so the edges overlap. With the corner at (1, 0), p = (0, 0) and q = (0.5, 0) the
        // dot product is 0.5, a fold. A vertex in the middle of a straight side gives a negative
        // product and passes.
        const bool folds =
            Cross(shared, p, q) == 0 &&
            (p.x - shared.x) * (q.x - shared.x) + (p.y - shared.y) * (q.y - shared.y) > 0;
        if (folds) {
          return path + " crosses itself at vertex " + std::to_string(j == i + 1 ? j : i);
        }
      } else if (SegmentsMeet(a, b, c, d)) {
        return path + " crosses itself (edges from vertex " + std::to_string(i) + " and vertex " +
               std::to_string(j) + ")";
      }
    }
  }
  return std::nullopt;
}

// Needs a surface that has passed CheckLine, since its ends set the range of comparison. Layers
// are listed from the top down.
std::optional<std::string> CheckLayers(const SlopeModel& model) {
  if (model.layers.empty()) {
    return "layers: a model needs at least one layer";
  }
  if (model.layers.size() > kMaxSlopeLayers) {
    return "layers: more than " + std::to_string(kMaxSlopeLayers);
  }
  const double x0 = model.surface.front().x, x1 = model.surface.back().x;
  for (std::size_t i = 0; i < model.layers.size(); ++i) {
    const SoilLayer& layer = model.layers[i];
    const std::string path = Indexed("layers", i);
    for (const auto& [value, name] : {std::pair{layer.c, ".c"}, std::pair{layer.phi, ".phi"},
                                      std::pair{layer.gamma, ".gamma"}}) {
      if (auto error = CheckFinite(value, path + name)) {
        return error;
      }
    }
    if (layer.c < 0) {
      return path + ".c: " + NumberText(layer.c) + " is negative";
    }
    if (layer.phi < 0 || layer.phi > 89) {
      return path + ".phi: " + NumberText(layer.phi) + " is outside 0…89°";
    }
    if (!(layer.gamma > 0)) {
      return path + ".gamma: " + NumberText(layer.gamma) + " is not above zero";
    }
    // The saturated unit weight is optional, and it is not compared with gamma.
    if (layer.gammaSat) {
      if (auto error = CheckFinite(*layer.gammaSat, path + ".gammaSat")) {
        return error;
      }
      if (!(*layer.gammaSat > 0)) {
        return path + ".gammaSat: " + NumberText(*layer.gammaSat) + " is not above zero";
      }
    }
    // The last layer has no lower limit, so a bottom is forbidden there and required in the layers
    // before it.
    const bool last = i + 1 == model.layers.size();
    if (last) {
      if (!layer.bottom.empty()) {
        return path + ".bottom: the last layer extends down and has no bottom";
      }
      continue;
    }
    if (layer.bottom.empty()) {
      return path + ".bottom missing: only the last layer extends down";
    }
    if (auto error = CheckLine(layer.bottom, path + ".bottom")) {
      return error;
    }
    // Comparing a bottom with the one directly above is enough to keep the whole stack in order,
    // because that one was checked in the previous pass. Boundaries may touch, so a layer may thin
    // out to nothing over part of the range.
    const Polyline& upper = i == 0 ? model.surface : model.layers[i - 1].bottom;
    if (const auto x = FirstXAbove(layer.bottom, upper, x0, x1)) {
      return path + ".bottom lies above " +
             (i == 0 ? std::string("the surface") : Indexed("layers", i - 1) + ".bottom") +
             " at x = " + NumberText(*x);
    }
  }
  return std::nullopt;
}

// Runs after the surface check because the extent is compared with the surface's first and last
// vertices.
std::optional<std::string> CheckLoadsAndExtent(const SlopeModel& model) {
  if (auto error = CheckFinite(model.gammaWater, "gammaWater")) {
    return error;
  }
  if (!(model.gammaWater > 0)) {
    return "gammaWater: " + NumberText(model.gammaWater) + " is not above zero";
  }
  if (auto error = CheckFinite(model.kh, "kh")) {
    return error;
  }
  if (model.kh < 0 || model.kh > 1) {
    return "kh: " + NumberText(model.kh) + " is outside 0…1";
  }
  if (model.surcharges.size() > kMaxSlopeSurcharges) {
    return "surcharges: more than " + std::to_string(kMaxSlopeSurcharges);
  }
  for (std::size_t i = 0; i < model.surcharges.size(); ++i) {
    const SurchargeStrip& strip = model.surcharges[i];
    const std::string path = Indexed("surcharges", i);
    for (const auto& [value, name] :
         {std::pair{strip.from, ".from"}, std::pair{strip.to, ".to"}, std::pair{strip.q, ".q"}}) {
      if (auto error = CheckFinite(value, path + name)) {
        return error;
      }
    }
    // A strip of no width is refused; a concentrated load belongs in lineLoads, which takes a
    // single x.
    if (!(strip.to > strip.from)) {
      return path + ": to = " + NumberText(strip.to) +
             " is not beyond from = " + NumberText(strip.from);
    }
    if (strip.q < 0) {
      return path + ".q: " + NumberText(strip.q) + " is negative";
    }
  }
  if (model.lineLoads.size() > kMaxSlopeLineLoads) {
    return "lineLoads: more than " + std::to_string(kMaxSlopeLineLoads);
  }
  for (std::size_t i = 0; i < model.lineLoads.size(); ++i) {
    const SurfaceLineLoad& load = model.lineLoads[i];
    const std::string path = Indexed("lineLoads", i);
    for (const auto& [value, name] : {std::pair{load.x, ".x"}, std::pair{load.P, ".P"}}) {
      if (auto error = CheckFinite(value, path + name)) {
        return error;
      }
    }
    if (load.P < 0) {
      return path + ".P: " + NumberText(load.P) + " is negative";
    }
  }
  if (model.extent) {
    const SlopeExtent& e = *model.extent;
    if (auto error = CheckFinite(e.xmin, "extent.xmin")) {
      return error;
    }
    if (auto error = CheckFinite(e.xmax, "extent.xmax")) {
      return error;
    }
    if (!(e.xmax > e.xmin)) {
      return "extent: xmax = " + NumberText(e.xmax) + " is not beyond xmin = " + NumberText(e.xmin);
    }
    // Ends that coincide with the surface's are accepted, so an extent equal to the full range is
    // valid.
    if (e.xmin < model.surface.front().x || e.xmax > model.surface.back().x) {
      return "extent: " + NumberText(e.xmin) + "…" + NumberText(e.xmax) +
             " is not inside the surface's x range " + NumberText(model.surface.front().x) + "…" +
             NumberText(model.surface.back().x);
    }
  }
  return std::nullopt;
}

}  // namespace

// Needs at least one vertex and an x that is not NaN, which would pass both end tests and leave
// the search below without a vertex. Beyond its ends the line continues flat.
double HeightAt(const Polyline& line, double x) {
  if (x <= line.front().x) {
    return line.front().y;
  }
  if (x >= line.back().x) {
    return line.back().y;
  }
  // Finds the first vertex strictly beyond x. The end tests above ensure that it exists and has a
  // predecessor. For (0, 0), (4, 2), (10, 5) and x = 7 it is (10, 5), and the height is 2 + 3 ·
  // 3/6 = 3.5. At an inner vertex the fraction is zero and that vertex's own height results.
  const auto after = std::upper_bound(line.begin(), line.end(), x,
                                      [](double value, const Point& p) { return value < p.x; });
  const Point b = *after, a = *(after - 1);
  return a.y + (b.y - a.y) * ((x - a.x) / (b.x - a.x));
}

// Falls back to the surface's full range when no extent is given. The test for an empty surface
// lets it be called on a model that has not been validated.
SlopeExtent ExtentOf(const SlopeModel& model) {
  if (model.surface.empty()) {
    return model.extent.value_or(SlopeExtent{});
  }
  return model.extent.value_or(SlopeExtent{model.surface.front().x, model.surface.back().x});
}

// Compares the heights at the two ends of the extent alone, whatever the surface does between
// them. Heights 2 at xmin and 8 at xmax give true; equal heights also give true.
bool SlidesTowardsMinusX(const SlopeModel& model) {
  if (model.surface.empty()) {
    return true;
  }
  const SlopeExtent extent = ExtentOf(model);
  return HeightAt(model.surface, extent.xmin) <= HeightAt(model.surface, extent.xmax);
}

std::optional<std::string> ValidateSlopeModel(const SlopeModel& model) {
  // The vertices of the lines and outlines are counted together and limited first, which bounds
  // the work of the pairwise edge test in CheckOutline.
  std::size_t vertices = model.surface.size() + model.water.size();
  for (const SoilLayer& layer : model.layers) {
    vertices += layer.bottom.size();
  }
  for (const SolidRegion& region : model.regions) {
    vertices += region.outline.size();
  }
  if (vertices > kMaxSlopeVertices) {
    return "the model has " + std::to_string(vertices) + " vertices, more than " +
           std::to_string(kMaxSlopeVertices);
  }
  if (auto error = CheckLine(model.surface, "surface")) {
    return error;
  }
  if (auto error = CheckLayers(model)) {
    return error;
  }
  // An empty water line is valid and means that none was given, so it skips the demand for two
  // vertices.
  if (!model.water.empty()) {
    if (auto error = CheckLine(model.water, "water")) {
      return error;
    }
  }
  if (auto error = CheckLoadsAndExtent(model)) {
    return error;
  }
  if (model.regions.size() > kMaxSlopeRegions) {
    return "regions: more than " + std::to_string(kMaxSlopeRegions);
  }
  for (std::size_t i = 0; i < model.regions.size(); ++i) {
    const SolidRegion& region = model.regions[i];
    const std::string path = Indexed("regions", i);
    if (auto error = CheckFinite(region.gamma, path + ".gamma")) {
      return error;
    }
    if (!(region.gamma > 0)) {
      return path + ".gamma: " + NumberText(region.gamma) + " is not above zero";
    }
    if (auto error = CheckOutline(region.outline, path + ".outline")) {
      return error;
    }
  }
  return std::nullopt;
}

// --- The model file ----------------------------------------------------------

namespace {

using Json = nlohmann::json;

// "line L, column C" of a syntax error, as the JSON parser counts it.
std::string LineAndColumn(std::string_view bytes, std::size_t position) {
  const TextPlace place = PlaceAfter(bytes, position);
  return "line " + std::to_string(place.line) + ", column " + std::to_string(place.column);
}

// Builds the document with the library's own builder and adds what it lacks:
// the position of an error, a bound on nesting (a model nests five deep) and
// the refusal of a key given twice in one object.
class ModelParser {
 public:
  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;

  // The builder keeps a reference to root, so root must outlive the parser. With false as its
  // second argument it does not throw on errors; they are reported through return values instead.
  ModelParser(std::string_view bytes, Json& root) : bytes_(bytes), builder_(root, false) {}

  const std::string& error() const { return error_; }

  bool null() { return builder_.null(); }
  bool boolean(bool value) { return builder_.boolean(value); }
  bool number_integer(number_integer_t value) { return builder_.number_integer(value); }
  bool number_unsigned(number_unsigned_t value) { return builder_.number_unsigned(value); }
  bool number_float(number_float_t value, const string_t& text) {
    return builder_.number_float(value, text);
  }
  bool string(string_t& value) { return builder_.string(value); }
  bool binary(binary_t& value) { return builder_.binary(value); }

  bool start_object(std::size_t size) {
    if (!Deeper()) {
      return false;
    }
    // A new list for each object keeps the same key legal in different objects, such as c in each
    // layer. end_object removes it, so the back of keys_ belongs to the innermost open object.
    keys_.emplace_back();
    return builder_.start_object(size);
  }
  bool end_object() {
    keys_.pop_back();
    --depth_;
    return builder_.end_object();
  }
  bool start_array(std::size_t size) { return Deeper() && builder_.start_array(size); }
  bool end_array() {
    --depth_;
    return builder_.end_array();
  }
  bool key(string_t& name) {
    std::vector<std::string>& seen = keys_.back();
    // Without this test the later value would silently replace the earlier one in the tree.
    if (std::find(seen.begin(), seen.end(), name) != seen.end()) {
      return Fail("key " + Quoted(name) + " given twice in one object");
    }
    seen.push_back(name);
    return builder_.key(name);
  }

  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
    return Fail(LineAndColumn(bytes_, position) + ": " +
                PrintableLine(ParserDetail(e.what()), 200));
  }

 private:
  static constexpr int kMaxDepth = 8;

  bool Deeper() {
    // Objects and arrays count alike, and the end handlers count back down. The deepest path in a
    // model is root, regions, region, outline, vertex pair, which makes five; eight levels pass
    // and the ninth fails.
    if (++depth_ > kMaxDepth) {
      return Fail("nested deeper than a slope model nests");
    }
    return true;
  }

  // Returning false from a handler makes the library stop parsing, and the message stored first is
  // the one kept.
  bool Fail(std::string message) {
    if (error_.empty()) {
      error_ = std::move(message);
    }
    return false;
  }

  std::string_view bytes_;
  nlohmann::detail::json_sax_dom_parser<Json> builder_;
  std::vector<std::vector<std::string>> keys_;  // the keys of each open object
  int depth_ = 0;
  std::string error_;
};

// Words for the "found …" part of a message. Text and booleans are shown with their value, the
// other types by kind alone.
std::string Found(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return value.get<bool>() ? "true" : "false";
    case Json::value_t::string:
      return "the text " + Quoted(value.get_ref<const std::string&>());
    case Json::value_t::array:
      return "an array";
    case Json::value_t::object:
      return "an object";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      return "a number";
    default:
      return "binary data";
  }
}

// Reads the document into a model; the first problem stops it.
class ModelReader {
 public:
  std::optional<std::string> Read(const Json& root, SlopeModel& model) {
    if (!root.is_object()) {
      return "a slope model file holds one JSON object, not " + Found(root);
    }
    // The order of this chain matters: Keys proves that the required members exist before root[…]
    // reads them, because indexing a const JSON object with a missing key is undefined in this
    // library.
    if (!Keys(root, "the model",
              {"format", "version", "surface", "layers", "water", "gammaWater", "kh", "surcharges",
               "lineLoads", "extent", "regions"},
              {"format", "version", "surface", "layers"}) ||
        !Header(root) || !Line(root["surface"], "surface", model.surface) ||
        !Layers(root["layers"], model)) {
      return error_;
    }
    // Optional members are looked up before they are indexed, and one that is absent leaves the
    // model's default in place.
    if (root.contains("water") && !Line(root["water"], "water", model.water)) {
      return error_;
    }
    if (root.contains("gammaWater") &&
        !Number(root["gammaWater"], "gammaWater", model.gammaWater)) {
      return error_;
    }
    if (root.contains("kh") && !Number(root["kh"], "kh", model.kh)) {
      return error_;
    }
    if (root.contains("surcharges") && !Surcharges(root["surcharges"], model)) {
      return error_;
    }
    if (root.contains("lineLoads") && !LineLoads(root["lineLoads"], model)) {
      return error_;
    }
    if (root.contains("extent") && !Extent(root["extent"], model)) {
      return error_;
    }
    if (root.contains("regions") && !Regions(root["regions"], model)) {
      return error_;
    }
    return std::nullopt;
  }

 private:
  bool Fail(std::string message) {
    error_ = std::move(message);
    return false;
  }

  // The value must already be known to be an object. Unknown keys are reported before missing
  // ones, so a misspelt "gama" is named itself instead of appearing as a missing "gamma".
  bool Keys(const Json& object, const std::string& path,
            std::initializer_list<std::string_view> known,
            std::initializer_list<std::string_view> required) {
    for (const auto& [name, value] : object.items()) {
      if (std::find(known.begin(), known.end(), name) == known.end()) {
        return Fail("unknown key " + Quoted(name) + " in " + path);
      }
    }
    for (std::string_view name : required) {
      if (!object.contains(name)) {
        return Fail(path + ": \"" + std::string(name) + "\" missing");
      }
    }
    return true;
  }

  bool Header(const Json& root) {
    const Json& format = root["format"];
    if (!format.is_string()) {
      return Fail("format: expected the text \"" + std::string(kSlopeFormat) + "\", found " +
                  Found(format));
    }
    if (format.get_ref<const std::string&>() != kSlopeFormat) {
      return Fail("format " + Quoted(format.get_ref<const std::string&>()) + " is not " +
                  std::string(kSlopeFormat));
    }
    const Json& version = root["version"];
    // Holds for signed and unsigned integers but not for a version written with a decimal point.
    if (!version.is_number_integer()) {
      return Fail("version: expected " + std::to_string(kSlopeFormatVersion) + ", found " +
                  Found(version));
    }
    if (version.get<std::int64_t>() != kSlopeFormatVersion) {
      return Fail("version " + version.dump() + " is not supported; this program reads version " +
                  std::to_string(kSlopeFormatVersion));
    }
    return true;
  }

  bool Number(const Json& value, const std::string& path, double& out) {
    if (!value.is_number()) {
      return Fail(path + ": expected a number, found " + Found(value));
    }
    // Integers are converted too, so 5 and 5.0 read the same.
    out = value.get<double>();
    return true;
  }

  bool Array(const Json& value, const std::string& path) {
    if (!value.is_array()) {
      return Fail(path + ": expected an array, found " + Found(value));
    }
    return true;
  }

  bool Object(const Json& value, const std::string& path) {
    if (!value.is_object()) {
      return Fail(path + ": expected an object, found " + Found(value));
    }
    return true;
  }

  // Serves open lines and closed outlines alike, so it checks just the shape of the data and
  // leaves order, finiteness and the least number of vertices to the validation. The result
  // reaches out only when the whole array has been read.
  bool Line(const Json& value, const std::string& path, Polyline& out) {
    if (!Array(value, path)) {
      return false;
    }
    Polyline line;
    for (std::size_t i = 0; i < value.size(); ++i) {
      const Json& pair = value[i];
      const std::string at = Indexed(path, i);
      if (!pair.is_array() || pair.size() != 2) {
        return Fail(at + ": expected a pair [x, y], found " + Found(pair));
      }
      Point p;
      if (!Number(pair[0], at + ".x", p.x) || !Number(pair[1], at + ".y", p.y)) {
        return false;
      }
      line.push_back(p);
      if (line.size() > kMaxSlopeVertices) {
        return Fail(path + ": more than " + std::to_string(kMaxSlopeVertices) + " vertices");
      }
    }
    out = std::move(line);
    return true;
  }

  bool Layers(const Json& value, SlopeModel& model) {
    if (!Array(value, "layers")) {
      return false;
    }
    // The limit is passed by one on purpose: a file with too many layers yields kMaxSlopeLayers +
    // 1 of them, which CheckLayers then refuses. With < the surplus would be dropped without a
    // word. The loops over surcharges, line loads and regions work the same way.
    for (std::size_t i = 0; i < value.size() && i <= kMaxSlopeLayers; ++i) {
      const Json& item = value[i];
      const std::string path = Indexed("layers", i);
      SoilLayer layer;
      if (!Object(item, path) ||
          !Keys(item, path, {"c", "phi", "gamma", "gammaSat", "bottom"}, {"c", "phi", "gamma"}) ||
          !Number(item["c"], path + ".c", layer.c) ||
          !Number(item["phi"], path + ".phi", layer.phi) ||
          !Number(item["gamma"], path + ".gamma", layer.gamma)) {
        return false;
      }
      if (item.contains("gammaSat")) {
        double gammaSat = 0;
        if (!Number(item["gammaSat"], path + ".gammaSat", gammaSat)) {
          return false;
        }
        layer.gammaSat = gammaSat;
      }
      // A missing bottom stays empty here; whether that is allowed depends on the layer's
      // position, which CheckLayers judges.
      if (item.contains("bottom") && !Line(item["bottom"], path + ".bottom", layer.bottom)) {
        return false;
      }
      model.layers.push_back(std::move(layer));
    }
    return true;
  }

  bool Surcharges(const Json& value, SlopeModel& model) {
    if (!Array(value, "surcharges")) {
      return false;
    }
    for (std::size_t i = 0; i < value.size() && i <= kMaxSlopeSurcharges; ++i) {
      const Json& item = value[i];
      const std::string path = Indexed("surcharges", i);
      SurchargeStrip strip;
      if (!Object(item, path) || !Keys(item, path, {"from", "to", "q"}, {"from", "to", "q"}) ||
          !Number(item["from"], path + ".from", strip.from) ||
          !Number(item["to"], path + ".to", strip.to) || !Number(item["q"], path + ".q", strip.q)) {
        return false;
      }
      model.surcharges.push_back(strip);
    }
    return true;
  }

  bool LineLoads(const Json& value, SlopeModel& model) {
    if (!Array(value, "lineLoads")) {
      return false;
    }
    for (std::size_t i = 0; i < value.size() && i <= kMaxSlopeLineLoads; ++i) {
      const Json& item = value[i];
      const std::string path = Indexed("lineLoads", i);
      SurfaceLineLoad load;
      if (!Object(item, path) || !Keys(item, path, {"x", "P"}, {"x", "P"}) ||
          !Number(item["x"], path + ".x", load.x) || !Number(item["P"], path + ".P", load.P)) {
        return false;
      }
      model.lineLoads.push_back(load);
    }
    return true;
  }

  bool Extent(const Json& value, SlopeModel& model) {
    // Filled as a local so that the model's optional extent is set only once both ends have been
    // read.
    SlopeExtent extent;
    if (!Object(value, "extent") || !Keys(value, "extent", {"xmin", "xmax"}, {"xmin", "xmax"}) ||
        !Number(value["xmin"], "extent.xmin", extent.xmin) ||
        !Number(value["xmax"], "extent.xmax", extent.xmax)) {
      return false;
    }
    model.extent = extent;
    return true;
  }

  bool Regions(const Json& value, SlopeModel& model) {
    if (!Array(value, "regions")) {
      return false;
    }
    for (std::size_t i = 0; i < value.size() && i <= kMaxSlopeRegions; ++i) {
      const Json& item = value[i];
      const std::string path = Indexed("regions", i);
      SolidRegion region;
      if (!Object(item, path) || !Keys(item, path, {"gamma", "outline"}, {"gamma", "outline"}) ||
          !Number(item["gamma"], path + ".gamma", region.gamma) ||
          !Line(item["outline"], path + ".outline", region.outline)) {
        return false;
      }
      model.regions.push_back(std::move(region));
    }
    return true;
  }

  std::string error_;
};

}  // namespace

// Returns nullopt on success and otherwise the first problem as text, in which case the caller's
// model is left as it was.
std::optional<std::string> ReadSlopeModelFile(std::string_view bytes, SlopeModel& model) {
  // The parser takes a NUL byte for the end of its input; JSON never holds one.
  if (const auto nul = bytes.find('\0'); nul != std::string_view::npos) {
    // The offset nul counts from zero, while the parser's positions count the bytes read including
    // the offending one, hence the + 1.
    return LineAndColumn(bytes, nul + 1) + ": a NUL byte; a slope model file is JSON text";
  }
  Json root;
  ModelParser parser(bytes, root);
  // By default the library demands that the input end with the document, so further text after the
  // closing brace is a syntax error too.
  if (!Json::sax_parse(bytes.begin(), bytes.end(), &parser)) {
    return parser.error().empty() ? std::string("not a valid slope model file") : parser.error();
  }
  SlopeModel result;
  if (auto error = ModelReader().Read(root, result)) {
    return error;
  }
  // The reader has settled keys and types only; ranges and geometry are judged here, on the
  // complete model, because many of these checks relate one part to another.
  if (auto error = ValidateSlopeModel(result)) {
    return error;
  }
  model = std::move(result);
  return std::nullopt;
}

}  // namespace wallcheck::core
