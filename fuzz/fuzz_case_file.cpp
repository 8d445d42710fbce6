// The case-file reader on arbitrary bytes, and on arbitrary texts in the
// place of one field's value. A refused file leaves the case untouched and
// says why in one line; an accepted file sets only finite values, the same
// ones whatever the case held before, and reads a number exactly as a form's
// field would. What the reader accepts it has consumed whole: anything more
// after it, a NUL included, is refused. An accepted case written out as a
// design file reads back to the same 25 values, bit for bit. A ground it
// accepts is one FirstGroundFault accepts, and the trial wedge takes it,
// with a thrust or a reason; the bytes as a ground file likewise.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "core/files/case_file.h"
#include "core/gb50007/trial_wedge.h"
#include "core/model/design_case.h"
#include "core/model/number_field.h"
#include "fuzz_check.h"

namespace {

using namespace wallcheck::core;

DesignCase OddStart() {
  DesignCase start;
  double value = -7.25;
  for (const DesignField& field : DesignFields()) {
    field.ref(start) = value;
    value -= 1.5;
  }
  return start;
}

// An accepted ground is valid; the trial wedge gives a finite thrust or a
// reason for the case's wall under it.
void CheckGround(const DesignCase& d) {
  FUZZ_CHECK(!FirstGroundFault(d.ground).has_value());
  if (d.ground.Empty()) {
    return;
  }
  const gb50007::TrialWedge wedge = gb50007::CaseTrialWedge(d, false);
  FUZZ_CHECK(wedge.applicable ? std::isfinite(wedge.Ea) && std::isfinite(wedge.action.z)
                              : !wedge.reason.empty());
}

void CheckWholeFile(std::string_view bytes) {
  const DesignCase defaults;
  DesignCase read;
  const std::optional<std::string> error = ReadCaseFile(bytes, read);
  if (error) {
    FUZZ_CHECK(!error->empty());
    FUZZ_CHECK(error->find_first_of("\r\n") == std::string::npos);
    FUZZ_CHECK(SameDesignCase(read, defaults));
    return;
  }
  for (const DesignField& field : DesignFields()) {
    FUZZ_CHECK(std::isfinite(field.get(read)));
  }
  CheckGround(read);

  for (const std::string_view more : {std::string_view("x"), std::string_view("\0", 1),
                                      std::string_view("}"), std::string_view("{}")}) {
    DesignCase longer;
    FUZZ_CHECK(ReadCaseFile(std::string(bytes) + std::string(more), longer).has_value());
  }

  DesignCase reread;
  FUZZ_CHECK(!ReadCaseFile(WriteCaseFile(read), reread).has_value());
  FUZZ_CHECK(SameDesignCase(reread, read));

  // Reading the same file over another case succeeds too; a field the file
  // sets has the same value, a field it leaves out keeps the start value.
  const DesignCase start = OddStart();
  DesignCase other = start;
  FUZZ_CHECK(!ReadCaseFile(bytes, other).has_value());
  for (const DesignField& field : DesignFields()) {
    const bool set = SameBits(field.get(read), field.get(other));
    const bool leftOut = SameBits(field.get(read), field.get(defaults)) &&
                         SameBits(field.get(other), field.get(start));
    FUZZ_CHECK(set || leftOut);
  }
}

// The bytes as a ground file: refused with a reason in one line, or a
// ground that is valid and that the trial wedge takes.
void CheckGroundFile(std::string_view bytes) {
  Ground ground;
  ground.lines = {{7, 7}};
  if (const auto error = ParseGroundFile(bytes, ground)) {
    const std::string text = CaseFileErrorText(*error);
    FUZZ_CHECK(!text.empty() && text.find_first_of("\r\n") == std::string::npos);
    FUZZ_CHECK(ground.lines.size() == 1 && ground.lines[0].P == 7);
    return;
  }
  DesignCase d;
  d.ground = ground;
  CheckGround(d);
}

// The bytes as the value of B1: whatever the number-field rule accepts and
// JSON accepts as a number must give the field's very double.
void CheckFieldValue(std::string_view text) {
  if (text.size() > 64) {
    return;
  }
  const std::string file = "{\"B1\":" + std::string(text) + "}";
  DesignCase read;
  if (ReadCaseFile(file, read).has_value()) {
    return;
  }
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) {
    return;
  }
  const std::string_view token = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
  const std::optional<double> asField = ReadNumberField(token);
  if (asField && !SameBits(*asField, read.wallSection.B1)) {
    std::fprintf(stderr, "case file reads %.17g, the field %.17g, from %.*s\n", read.wallSection.B1,
                 *asField, static_cast<int>(token.size()), token.data());
    FUZZ_CHECK(SameBits(*asField, read.wallSection.B1));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CheckWholeFile(bytes);
  CheckFieldValue(bytes);
  CheckGroundFile(bytes);
  return 0;
}
