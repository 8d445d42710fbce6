#pragma once

#include "core/model/design_case.h"
#include "gui/forms/number_form.h"

namespace wallcheck::gui {

// The wall section form, with the picture that defines every dimension. It
// edits a copy of the group; the owner stores the copy when exec() returns
// Accepted.
class CSectionDlg : public NumberForm {
  Q_OBJECT

 public:
  CSectionDlg(const core::WallSection& values, QWidget* parent = nullptr);

  const core::WallSection& values() const { return working().wallSection; }

  // Width and height of the section definition picture, in pixels.
  static constexpr int kPictureWidth = 278;
  static constexpr int kPictureHeight = 307;
};

}  // namespace wallcheck::gui
