#pragma once

#include <QString>
#include <stdexcept>

// Raised by the range library's editing, saving and copying operations; what() is the fixed message text
// ("invalid range string", "Empty src directory:" and the path, ...), translated where the user reads it.
class RangeLibraryError : public std::runtime_error {
  public:
    explicit RangeLibraryError(const QString& message) : std::runtime_error(message.toStdString()) {}

    QString message() const { return QString::fromStdString(what()); }
};
