#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

namespace wallcheck::gui {

// A text from outside (a file name, a reason from the system) as a message
// quotes it: core's Quoted() on its UTF-8, so that control characters and
// broken text cannot garble the box.
QString Quoted(const QString& text);

// Makes a message box at least as wide as its caption needs in the title bar:
// left to itself a box sizes to its text and buttons, and the window manager
// cuts a caption longer than that ("wall…eck").
void FitCaption(QMessageBox& box);

// The caption of every message box of the program.
inline constexpr char kMessageBoxTitle[] = "挡土墙计算";

// A message box of the program over `parent`: kMessageBoxTitle as its
// caption, shown whole, one OK button.
void ShowMessage(QWidget* parent, const QString& text, QMessageBox::Icon icon);

enum class UnsavedAnswer {
  Save,
  Discard,
  Cancel,
};

// Asks whether to save the changes to the design file `fileName` first, or
// with no file (`fileName` empty) whether to save the values entered:
// 保存 / 不保存 / 取消 (Esc and the close box cancel).
UnsavedAnswer AskToSaveChanges(QWidget* parent, const QString& fileName);

}  // namespace wallcheck::gui
