#pragma once

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <functional>

// Watches for modal windows while it lives. Each one it finds is handed to
// `handle` (which may close it), then closed if still open and listed in
// `seen`, so that no test waits forever on a box that nobody answers.
class ModalWatchdog : public QObject {
 public:
  explicit ModalWatchdog(int intervalMs = 20) {
    connect(&timer_, &QTimer::timeout, this, &ModalWatchdog::Check);
    timer_.start(intervalMs);
  }

  struct Seen {
    QString title;
    QString text;  // a message box's text, empty for other windows
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
  };

  std::function<void(QWidget*)> handle;
  QList<Seen> seen;

 private:
  void Check() {
    QPointer<QWidget> modal = QApplication::activeModalWidget();
    if (modal == nullptr) {
      return;
    }
    Seen entry{modal->windowTitle(), {}, QMessageBox::NoIcon, 0};
    if (auto* box = qobject_cast<QMessageBox*>(modal.data())) {
      entry.text = box->text();
      entry.icon = box->icon();
      entry.buttons = static_cast<int>(box->buttons().size());
    }
    seen.append(entry);
    if (handle) {
      handle(modal);
    }
    if (modal != nullptr && modal->isVisible()) {
      if (auto* dialog = qobject_cast<QDialog*>(modal.data())) {
        dialog->reject();
      } else {
        modal->close();
      }
    }
  }

  QTimer timer_;
};
