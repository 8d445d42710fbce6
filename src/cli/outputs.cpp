#include "cli/outputs.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/check/design_check.h"
#include "core/gb50007/standard_check.h"
#include "core/legacy/calculation.h"
#include "core/model/number_field.h"
#include "core/text/format_number.h"

namespace wallcheck::cli {
namespace {

// Shortest text that reads back as the same double; "inf", "-inf" and "nan"
// for the values that are not finite (a NaN's sign means nothing).
char* PutNumber(char* at, char* end, double value) {
  if (std::isnan(value)) {
    value = std::numeric_limits<double>::quiet_NaN();
  }
  return std::to_chars(at, end, value).ptr;
}

using Json = nlohmann::ordered_json;

// The "standard" object as the batch writes it, for the json of one case:
// one definition of what it holds.
Json StandardJson(const core::DesignCase& designCase, const core::DesignCheck& check) {
  std::string text = "{";
  AppendStandardMember(text, designCase, check);
  text += '}';
  return Json::parse(text).at("standard");
}

// The ground as its design-file group holds it, the lists that hold anything.
Json GroundJson(const core::Ground& ground) {
  Json json = Json::object();
  if (!ground.surface.empty()) {
    Json& surface = json["surface"] = Json::array();
    for (const core::GroundPoint& p : ground.surface) {
      surface.push_back({p.x, p.y});
    }
  }
  if (!ground.strips.empty()) {
    Json& strips = json["strips"] = Json::array();
    for (const core::StripLoad& s : ground.strips) {
      strips.push_back({{"q", s.q}, {"from", s.from}, {"to", s.to}});
    }
  }
  if (!ground.lines.empty()) {
    Json& lines = json["lines"] = Json::array();
    for (const core::LineLoad& l : ground.lines) {
      lines.push_back({{"P", l.P}, {"at", l.at}});
    }
  }
  if (ground.rockFace) {
    json["rockFace"] = {{"angle", ground.rockFace->angle}, {"delta", ground.rockFace->delta}};
  }
  return json;
}

Json CaseJson(const core::DesignCase& designCase, const core::DesignCheck& check) {
  const core::CalcValues& values = check.legacy;
  Json input = Json::object();
  for (const core::DesignField& field : core::DesignFields()) {
    input[std::string(field.name)] = field.get(designCase);
  }
  if (!designCase.ground.Empty()) {
    input[std::string(core::kGroundGroup)] = GroundJson(designCase.ground);
  }
  Json working = Json::object();
  for (const core::CalcValueField& field : core::CalcValueFields()) {
    working[std::string(field.name)] = values.*field.member;  // dumped as null when not finite
  }
  const Json checks = {{"overturning", values.overturningOk},
                       {"sliding", values.slidingOk},
                       {"eccentricity", values.eccentricityOk}};
  return {{"input", input},
          {"values", working},
          {"checks", checks},
          {"standard", StandardJson(designCase, check)}};
}

// The core's texts are UTF-8; should one ever not be, it is mended rather
// than the output refused.
std::string Dump(const Json& json) {
  return json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::string ShortestText(double value) {
  char text[32];
  return std::string(text, PutNumber(text, text + sizeof text, value));
}

// A check's value as the report shows numbers, or inf / nan.
std::string CheckValueText(double value) {
  return std::isfinite(value) ? core::FormatNumber(value) : ShortestText(value);
}

std::string RangeText(const SolveQuery& query) {
  return ShortestText(query.from) + ":" + ShortestText(query.to);
}

std::string_view MethodName(core::CheckMethod method) {
  return method == core::CheckMethod::kStandard ? "the standard check (GB 50007-2011)"
                                                : "the report";
}

}  // namespace

std::string ValuesJson(const core::DesignCase& designCase, const core::DesignCheck& check) {
  return Dump(CaseJson(designCase, check));
}

std::string NoPassingValue(const SolveQuery& query) {
  std::string text = "solve: no value of " + std::string(query.field->name) + " in " +
                     RangeText(query) + " passes all three checks of " +
                     std::string(MethodName(query.method));
  if (query.from == query.to) {
    return text;  // the one value there is was tried
  }
  // The scan sees the range only at its points: what passes between two of
  // them is not seen, so the message says what was looked at.
  const double step = std::fabs(query.to - query.from) / core::kSolveScanSteps;
  return text + " at the scan's resolution, a step of " + ShortestText(step) + " (" +
         std::to_string(core::kSolveScanSteps) +
         " steps); a passing stretch narrower than a step can be missed";
}

std::string StandardVerdictLines(const core::DesignCase& designCase, const core::StandardCheck& s) {
  const core::CalcParams& p = designCase.calcParams;
  const auto verdict = [](bool ok) { return ok ? "pass" : "fail"; };
  return "  overturning   Kt = " + CheckValueText(s.Kt) + " >= Ktm = " + core::FieldText(p.Ktm) +
         "  " + verdict(s.overturningOk) + "\n" + "  sliding       Ks = " + CheckValueText(s.Ks) +
         " >= Ksm = " + core::FieldText(p.Ksm) + "  " + verdict(s.slidingOk) + "\n" +
         "  eccentricity  |e|/B = " + CheckValueText(std::fabs(s.e) / s.B) +
         " <= " + core::FieldText(p.eccentricityLimit) + "  " + verdict(s.eccentricityOk) + "\n";
}

std::string SolveText(const SolveQuery& query, const core::SolveResult& result,
                      const core::DesignCase& solved) {
  if (!result.found) {
    return NoPassingValue(query) + "\n";
  }
  const core::CalcParams& p = solved.calcParams;
  const auto verdict = [](bool ok) { return ok ? "pass" : "fail"; };
  std::string text = std::string(query.field->name) + " = " + ShortestText(result.value) + "\n";
  if (query.method == core::CheckMethod::kStandard) {
    text += StandardVerdictLines(solved, core::CheckStandard(solved));
  } else {
    const core::CalcValues v = core::CalculateValues(solved);
    text += "  overturning   Kt = " + CheckValueText(v.Kt) + " >= Ktm = " + core::FieldText(p.Ktm) +
            "  " + verdict(v.overturningOk) + "\n";
    text += "  sliding       Ks = " + CheckValueText(v.Ks) + " >= Ksm = " + core::FieldText(p.Ksm) +
            "  " + verdict(v.slidingOk) + "\n";
    text += "  eccentricity  e/b = " + CheckValueText(v.eOverB) +
            " <= " + core::FieldText(p.eccentricityLimit) + "  " + verdict(v.eccentricityOk) + "\n";
  }
  text += "  (checks of " + std::string(MethodName(query.method)) + ")\n";
  if (result.crossings > 1) {
    text += "note: the checks pass and fail more than once across " + RangeText(query) + " (" +
            std::to_string(result.crossings) + " changes between the " +
            std::to_string(core::kSolveScanSteps + 1) +
            " scan points); this is where they first pass\n";
  }
  return text;
}

std::string SolveJson(const SolveQuery& query, const core::SolveResult& result,
                      const core::DesignCase& solved) {
  Json solve = {{"for", query.field->name},
                {"from", query.from},
                {"to", query.to},
                {"method", query.method == core::CheckMethod::kStandard ? "standard" : "report"},
                {"found", result.found}};
  if (result.found) {
    solve["value"] = result.value;
  }
  solve["crossings"] = result.crossings;
  Json json = {{"solve", solve}};
  if (result.found) {
    const Json atValue = CaseJson(solved, core::CheckDesign(solved));
    for (const auto& [key, member] : atValue.items()) {
      json[key] = member;
    }
  }
  return Dump(json);
}

void AppendJsonNumber(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char text[32];
  char* end = nullptr;
  // Whole numbers (the section's lengths and area, round inputs) are common
  // and need no search for the shortest digits; -0 keeps its sign below.
  constexpr double kExactIntegers = 9007199254740992.0;  // 2^53
  const bool negativeZero = value == 0 && std::signbit(value);
  if (value == std::trunc(value) && std::fabs(value) < kExactIntegers && !negativeZero) {
    end = std::to_chars(text, text + sizeof text, static_cast<std::int64_t>(value)).ptr;
  } else {
    end = std::to_chars(text, text + sizeof text, value).ptr;
  }
  out.append(text, end);
}

void AppendJsonString(std::string& out, std::string_view text) {
  constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (const char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += ch;
    } else if (byte < 0x20) {
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xFu];
    } else {
      out += ch;
    }
  }
  out += '"';
}

namespace {

void AppendChecks(std::string& out, bool overturning, bool sliding, bool eccentricity) {
  out += "{\"overturning\":";
  out += overturning ? "true" : "false";
  out += ",\"sliding\":";
  out += sliding ? "true" : "false";
  out += ",\"eccentricity\":";
  out += eccentricity ? "true" : "false";
  out += '}';
}

}  // namespace

namespace {

// `"name":` for each field of a table, the separator before it included,
// made once: a batch writes them for every line.
template <typename Fields>
std::vector<std::string> MemberKeys(const Fields& fields, char firstSeparator) {
  std::vector<std::string> keys;
  for (const auto& field : fields) {
    keys.push_back(std::string(1, keys.empty() ? firstSeparator : ',') + "\"" +
                   std::string(field.name) + "\":");
  }
  return keys;
}

}  // namespace

void AppendValuesMembers(std::string& out, const core::CalcValues& values) {
  static const std::vector<std::string> keys = MemberKeys(core::CalcValueFields(), '{');
  out += "\"values\":";
  const auto fields = core::CalcValueFields();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    out += keys[i];
    AppendJsonNumber(out, values.*fields[i].member);
  }
  out += "},\"checks\":";
  AppendChecks(out, values.overturningOk, values.slidingOk, values.eccentricityOk);
}

namespace {

void AppendBool(std::string& out, bool value) { out += value ? "true" : "false"; }

// `,"name":value` for each value of a part of the check, in its table's
// order.
template <typename Part>
void AppendPartMembers(std::string& out, const Part& part,
                       std::span<const core::StandardPartField<Part>> fields,
                       bool computed = true) {
  for (const core::StandardPartField<Part>& field : fields) {
    out += ",\"";
    out += field.name;
    out += "\":";
    if (computed && field.AppliesTo(part)) {
      AppendJsonNumber(out, part.*field.member);
    } else {
      out += "null";
    }
  }
}

// `,"name":{...}` of a part whose object holds its values only.
template <typename Part>
void AppendPart(std::string& out, std::string_view name, const Part& part,
                std::span<const core::StandardPartField<Part>> fields) {
  std::string members;
  AppendPartMembers(members, part, fields);
  members[0] = '{';  // the first member needs no comma
  out += ",\"";
  out += name;
  out += "\":";
  out += members;
  out += '}';
}

// `{"name":verdict,...}`: the verdicts of the table in one situation and
// parts (and, for the wall body, one section) that the case asks for; one
// without a verdict (not proven) is false.
void AppendVerdicts(std::string& out, const core::DesignCheck& check, core::Situation situation,
                    std::initializer_list<core::VerdictPart> parts, std::string_view section = {}) {
  out += '{';
  bool first = true;
  for (const core::VerdictRule& rule : core::VerdictRules()) {
    const core::VerdictState state = check.StateOf(rule);
    if (rule.situation != situation || rule.section != section ||
        std::find(parts.begin(), parts.end(), rule.part) == parts.end() ||
        state == core::VerdictState::kNotAsked) {
      continue;
    }
    out += first ? "\"" : ",\"";
    first = false;
    out += rule.name;
    out += "\":";
    AppendBool(out, state == core::VerdictState::kPass);
  }
  out += '}';
}

const auto kSituationChecks = {core::VerdictPart::kStability, core::VerdictPart::kBearing};

void AppendSeismic(std::string& out, const core::StandardSeismic& seismic,
                   const core::DesignCheck& check) {
  out += ",\"seismic\":{\"applicable\":";
  AppendBool(out, seismic.applicable);
  if (!seismic.applicable) {
    out += ",\"reason\":";
    AppendJsonString(out, seismic.reason);
  }
  AppendPartMembers(out, seismic, core::StandardSeismicFields(), seismic.applicable);
  out += ",\"checks\":";
  AppendVerdicts(out, check, core::Situation::kSeismic, kSituationChecks);
  out += '}';
}

// `,"body":{"ok":...,"base":{...},"toe_step":{...}}`: each section cut by
// its plane with its values and its checks (true, false; a check that does
// not apply to the section left out, one without a verdict false), or why it
// was skipped.
void AppendBody(std::string& out, const core::StandardBody& body, const core::DesignCheck& design) {
  out += ",\"body\":{\"ok\":";
  AppendBool(out, body.AllPass());
  for (const core::StandardBodySectionField& field : core::StandardBodySections()) {
    const core::StandardBodySection& section = body.*field.member;
    out += ",\"";
    out += field.name;
    out += "\":{\"cut\":";
    AppendBool(out, section.cut);
    if (!section.cut) {
      out += ",\"skipped\":";
      AppendJsonString(out, section.skipped);
      out += '}';
      continue;
    }
    const core::WallBodyCheck& check = section.check;
    out += ",\"applicable\":";
    AppendBool(out, check.applicable);
    if (!check.applicable) {
      out += ",\"reason\":";
      AppendJsonString(out, check.reason);
    }
    out += ",\"level\":";
    AppendJsonNumber(out, section.level);
    AppendPartMembers(out, check, core::StandardBodyFields(), check.applicable);
    out += ",\"checks\":";
    AppendVerdicts(out, design, core::Situation::kStatic, {core::VerdictPart::kBody}, field.label);
    out += '}';
  }
  out += '}';
}

// `"F":...,"circle":{"xc":...,"yc":...,"R":...},"entry":[x,y],"exit":[x,y]`.
void AppendSituationMembers(std::string& out, const core::OverallSituation& situation) {
  out += "\"F\":";
  AppendJsonNumber(out, situation.F);
  out += ",\"circle\":{\"xc\":";
  AppendJsonNumber(out, situation.xc);
  out += ",\"yc\":";
  AppendJsonNumber(out, situation.yc);
  out += ",\"R\":";
  AppendJsonNumber(out, situation.R);
  out += "},\"entry\":[";
  AppendJsonNumber(out, situation.entryX);
  out += ',';
  AppendJsonNumber(out, situation.entryY);
  out += "],\"exit\":[";
  AppendJsonNumber(out, situation.exitX);
  out += ',';
  AppendJsonNumber(out, situation.exitY);
  out += ']';
}

// `,"global":{...}`: the static situation's factor and critical circle as
// the object's own members, the earthquake's in "seismic", the verdicts in
// "checks"; or why the check does not apply.
void AppendGlobal(std::string& out, const core::OverallStability& overall,
                  const core::DesignCheck& check) {
  out += ",\"global\":{\"applicable\":";
  AppendBool(out, overall.applicable);
  if (!overall.applicable) {
    out += ",\"reason\":";
    AppendJsonString(out, overall.reason);
    out += '}';
    return;
  }
  out += ',';
  AppendSituationMembers(out, overall.staticSituation);
  if (overall.seismic) {
    out += ",\"seismic\":{";
    AppendSituationMembers(out, *overall.seismic);
    out += '}';
  }
  // The overall stability's verdicts, each named by its situation.
  out += ",\"checks\":{";
  bool first = true;
  for (const core::VerdictRule& rule : core::VerdictRules()) {
    const core::VerdictState state = check.StateOf(rule);
    if (rule.part != core::VerdictPart::kOverall || state == core::VerdictState::kNotAsked) {
      continue;
    }
    out += first ? "\"" : ",\"";
    first = false;
    out += rule.situation == core::Situation::kStatic ? "static" : "seismic";
    out += "\":";
    AppendBool(out, state == core::VerdictState::kPass);
  }
  out += "}}";
}

}  // namespace

void AppendStandardMember(std::string& out, const core::DesignCase& designCase,
                          const core::DesignCheck& check) {
  (void)designCase;
  const core::StandardCheck& standard = check.standard;
  out += "\"standard\":{\"applicable\":";
  AppendBool(out, standard.applicable);
  if (!standard.applicable) {
    out += ",\"reason\":";
    AppendJsonString(out, standard.reason);
  }
  // How the thrust was found: Appendix L's closed form on the plane fill, or
  // the trial wedge under a ground; the earthquake's the same way.
  out += ",\"pressureMethod\":";
  AppendJsonString(out, standard.trialWedge ? "trialWedge" : "appendixL");
  static const std::vector<std::string> keys = MemberKeys(core::StandardValueFields(), ',');
  const auto fields = core::StandardValueFields();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    out += keys[i];
    if (standard.applicable) {
      AppendJsonNumber(out, standard.*fields[i].member);
    } else {
      out += "null";  // nothing was computed
    }
  }
  out += ",\"checks\":";
  AppendVerdicts(out, check, core::Situation::kStatic, kSituationChecks);
  out += ",\"ok\":";
  AppendBool(out, check.pass);
  // The parts a case asks for: the water apart, the earthquake, the bearing
  // capacity; absent when not asked for.
  if (standard.water) {
    AppendPart(out, "water", *standard.water, core::StandardWaterFields());
  }
  if (standard.seismic) {
    AppendSeismic(out, *standard.seismic, check);
  }
  if (standard.bearing) {
    AppendPart(out, "bearing", *standard.bearing, core::StandardBearingFields());
  }
  if (standard.body) {
    AppendBody(out, *standard.body, check);
  }
  if (check.overall) {
    AppendGlobal(out, *check.overall, check);
  }
  out += ",\"notes\":[";
  for (std::size_t i = 0; i < standard.notes.size(); ++i) {
    if (i > 0) {
      out += ',';
    }
    AppendJsonString(out, standard.notes[i]);
  }
  out += "]}";
}

char* PutResultCells(char* at, const core::CalcValues& v, const core::DesignCheck* check) {
  const core::StandardCheck* standard = check != nullptr ? &check->standard : nullptr;
  const core::OverallStability* overall =
      check != nullptr && check->overall ? &*check->overall : nullptr;
  char* const end = at + kResultCellsBytes;
  for (const double value : {v.Kt, v.Ks, v.eOverB, v.Pkmax, v.Pkmin, v.fa}) {
    at = PutNumber(at, end, value);
    *at++ = ',';
  }
  *at++ = v.overturningOk ? '1' : '0';
  *at++ = ',';
  *at++ = v.slidingOk ? '1' : '0';
  *at++ = ',';
  *at++ = v.eccentricityOk ? '1' : '0';
  if (standard != nullptr) {
    if (standard->applicable) {
      for (const double value :
           {standard->Kt, standard->Ks, std::fabs(standard->e) / standard->B}) {
        *at++ = ',';
        at = PutNumber(at, end, value);
      }
    } else {
      at = std::copy_n(",,,", 3, at);
    }
    *at++ = ',';
    *at++ = check->pass ? '1' : '0';
    const core::StandardSeismic* seismic =
        standard->seismic && standard->seismic->applicable ? &*standard->seismic : nullptr;
    for (const double core::StandardSeismic::*value :
         {&core::StandardSeismic::Kt, &core::StandardSeismic::Ks}) {
      *at++ = ',';
      if (seismic != nullptr) {
        at = PutNumber(at, end, seismic->*value);
      }
    }
    *at++ = ',';
    if (standard->body) {
      *at++ = standard->body->AllPass() ? '1' : '0';
    }
    *at++ = ',';
    if (overall != nullptr && overall->applicable) {
      at = PutNumber(at, end, overall->staticSituation.F);
    }
  }
  return at;
}

bool WriteSweep(const core::DesignCase& base, const std::vector<SweepRange>& ranges, bool standard,
                const std::function<bool(std::string_view)>& write) {
  std::string header;
  for (const SweepRange& range : ranges) {
    header += range.field->name;
    header += ',';
  }
  header += kResultColumns;
  if (standard) {
    header += ',';
    header += kStandardColumns;
  }
  header += '\n';
  if (!write(header)) {
    return false;
  }
  if (ranges.empty()) {
    return true;
  }

  // A row is at most one number of 25 characters per field and the result
  // cells; the buffer is handed on whenever one more row might not fit.
  constexpr std::size_t kChunk = 1 << 16;
  const std::size_t maxRow = ranges.size() * 26 + kResultCellsBytes + 1;
  std::vector<char> buffer(kChunk + maxRow);
  char* const begin = buffer.data();
  // A row with the standard check takes about a millisecond (the overall
  // stability's search): it goes out at once, so that a failed write ends the
  // sweep within a row. Each row's search starts from the row before's
  // circles.
  char* const limit = begin + (standard ? 1 : kChunk);
  char* const end = begin + buffer.size();
  char* at = begin;

  core::DesignCase designCase = base;
  std::vector<std::size_t> index(ranges.size(), 0);
  for (std::size_t k = 0; k < ranges.size(); ++k) {
    ranges[k].field->ref(designCase) = ranges[k].values[0];
  }
  // The outer fields change once in many rows: their text is kept and
  // rebuilt only when one of them moves.
  const std::size_t inner = ranges.size() - 1;
  std::string outerText;
  const auto formatOuter = [&] {
    outerText.clear();
    char number[32];
    for (std::size_t k = 0; k < inner; ++k) {
      outerText.append(number,
                       PutNumber(number, number + sizeof number, ranges[k].values[index[k]]));
      outerText += ',';
    }
  };
  formatOuter();
  core::OverallStart start;
  while (true) {
    at = std::copy(outerText.begin(), outerText.end(), at);
    at = PutNumber(at, end, ranges[inner].values[index[inner]]);
    *at++ = ',';
    if (standard) {
      const core::DesignCheck check = core::CheckDesign(designCase, {.start = &start});
      at = PutResultCells(at, check.legacy, &check);
    } else {
      at = PutResultCells(at, core::CalculateValues(designCase), nullptr);
    }
    *at++ = '\n';
    if (at >= limit) {
      if (!write(std::string_view(begin, static_cast<std::size_t>(at - begin)))) {
        return false;
      }
      at = begin;
    }

    // Next combination: the last range turns fastest, like nested loops in
    // the order the ranges were given.
    std::size_t k = ranges.size();
    while (k > 0) {
      --k;
      if (++index[k] < ranges[k].values.size()) {
        ranges[k].field->ref(designCase) = ranges[k].values[index[k]];
        if (k < inner) {
          formatOuter();
        }
        break;
      }
      index[k] = 0;
      ranges[k].field->ref(designCase) = ranges[k].values[0];
      if (k == 0) {
        return write(std::string_view(begin, static_cast<std::size_t>(at - begin)));
      }
    }
  }
}

std::optional<std::string> Utf8ToGb18030(std::string_view utf8, std::string& out) {
  iconv_t converter = iconv_open("GB18030", "UTF-8");
  // iconv_open reports failure as (iconv_t)-1.
  const auto failed = reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr)
  if (converter == failed) {
    return std::string("no GB18030 converter on this system: ") + std::strerror(errno);
  }
  // GB18030 needs at most four bytes per character, UTF-8 at least one.
  std::string converted(utf8.size() * 4, '\0');
  char* in = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size();
  char* to = converted.data();
  std::size_t toLeft = converted.size();
  const std::size_t done = iconv(converter, &in, &inLeft, &to, &toLeft);
  const int reason = errno;
  iconv_close(converter);
  if (done == static_cast<std::size_t>(-1)) {
    return "cannot convert the report to GB18030 at byte " + std::to_string(utf8.size() - inLeft) +
           ": " + std::strerror(reason);
  }
  converted.resize(converted.size() - toLeft);
  out = std::move(converted);
  return std::nullopt;
}

// Numbers in full, as every json number.
std::string SlopeJson(const core::SlipSearchResult& result) {
  const Json json = {
      {"F", result.F},
      {"circle", {{"xc", result.circle.xc}, {"yc", result.circle.yc}, {"R", result.circle.R}}},
      {"entry", {result.entry.x, result.entry.y}},
      {"exit", {result.exit.x, result.exit.y}},
      {"circles", result.circles}};
  return Dump(json);
}

// Three decimals cut off, as every number the check prints to be read.
std::string SlopeText(const core::SlipSearchResult& result) {
  const auto point = [](const core::Point& p) {
    return "(" + core::ValueText(p.x) + ", " + core::ValueText(p.y) + ")";
  };
  return "F = " + core::ValueText(result.F) + " (simplified Bishop)\n" + "circle: centre " +
         point({result.circle.xc, result.circle.yc}) + ", radius " +
         core::ValueText(result.circle.R) + "\n" + "enters the ground at " + point(result.entry) +
         ", leaves it at " + point(result.exit) + "\n" + std::to_string(result.circles) +
         " circles tried\n";
}

}  // namespace wallcheck::cli
