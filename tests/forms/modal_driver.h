#pragma once

// Drives modal windows from a test: a step runs on the next modal window that
// opens, and a watchdog closes any modal window nobody expected, so that a
// wrong turn fails the test instead of hanging it.

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <functional>

namespace wallcheck::test {

// Runs `step` once, on the first modal window that opens while this object
// lives (seen from inside that window's own event loop). Going out of scope
// withdraws a step that never ran, so it cannot catch a later window.
class ModalStep {
 public:
  explicit ModalStep(std::function<void(QWidget*)> step) : step_(std::move(step)) {
    before_ = QApplication::activeModalWidget();
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
  }
  ModalStep(const ModalStep&) = delete;
  ModalStep& operator=(const ModalStep&) = delete;

  bool ran() const { return ran_; }

 private:
  void Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal != before_ && modal->isVisible()) {
      timer_.stop();
      ran_ = true;
      step_(modal);
    }
  }

  std::function<void(QWidget*)> step_;
  QPointer<QWidget> before_;
  QTimer timer_;
  bool ran_ = false;
};

// Closes the message box `modal` with its OK button and hands back its text
// and caption.
struct SeenMessage {
  QString caption;
  QString text;
  int buttons = 0;
};
inline void AnswerMessage(QWidget* modal, SeenMessage* seen) {
  auto* box = qobject_cast<QMessageBox*>(modal);
  if (box == nullptr) {
    seen->caption = QStringLiteral("<not a message box: %1>").arg(modal->windowTitle());
    static_cast<QDialog*>(modal)->reject();
    return;
  }
  seen->caption = box->windowTitle();
  seen->text = box->text();
  seen->buttons = static_cast<int>(box->buttons().size());
  box->button(QMessageBox::Ok)->click();
}

// Closes any modal window left open longer than a few seconds and keeps its
// caption, for the test to report.
class ModalWatchdog {
 public:
  ModalWatchdog() {
    timer_.setInterval(100);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Check(); });
    timer_.start();
  }

  QStringList TakeClosed() {
    QStringList closed = closed_;
    closed_.clear();
    return closed;
  }

 private:
  void Check() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != watched_) {
      watched_ = modal;
      since_.start();
      return;
    }
    if (modal == nullptr || since_.elapsed() < 4000) {
      return;
    }
    closed_ << modal->windowTitle();
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      dialog->reject();
    } else {
      modal->close();
    }
  }

  QTimer timer_;
  QPointer<QWidget> watched_;
  QElapsedTimer since_;
  QStringList closed_;
};

}  // namespace wallcheck::test
