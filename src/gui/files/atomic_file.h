#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace wallcheck::gui {

// A file name as the system has it (bytes) in a QString, and back. Qt
// decodes a name that is not UTF-8 with U+FFFD in the place of the bad bytes
// and would then name another file; here such a name keeps every byte above
// 0x7F as U+DC80..U+DCFF (the "surrogate escape" of Python's file names), so
// that SystemFileName gives the very bytes back. A UTF-8 name, and every
// name from Qt's own dialogs, is the ordinary QString.
QString FileNameFromSystem(std::string_view bytes);
std::string SystemFileName(const QString& name);

// A file name to show: its bytes as UTF-8, U+FFFD for what is not.
QString DisplayFileName(const QString& name);

// The system's reason `systemError` (errno) in Chinese, for the desktop's
// messages: "磁盘空间不足", "文件超过了允许的大小", ...
QString SystemReason(int systemError);

// Writes `bytes` to `path` whole or not at all, through the core's atomic
// writer: a new file beside the old one, flushed to disk, takes its place
// only once complete, so a failure at any point (a full disk, a file-size
// limit) leaves an old file as it was; a device or named pipe is written
// into. Returns the reason in Chinese on failure.
std::optional<QString> WriteFileAtomically(const QString& path, const QByteArray& bytes);

}  // namespace wallcheck::gui
