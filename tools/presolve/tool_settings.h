#pragma once

// The settings a presolve run solves with. The tool never touches the user's own settings store: it points
// the process's default QSettings (which Setting and the cache root read) at a private INI file in a
// temporary folder, fills it from a settings file when one is given, and writes its overrides there. What
// the disk refuses to keep there is still in force for the run (see model/SettingsStore.h).

#include <QString>
#include <QTemporaryDir>
#include <optional>

namespace presolve {

class ToolSettings {
  public:
    // Copies every key of the INI file when given; raises std::runtime_error when it cannot be read.
    explicit ToolSettings(const std::optional<QString>& sourceFile);
    ToolSettings(const ToolSettings&) = delete;
    ToolSettings& operator=(const ToolSettings&) = delete;

    // Where the private store lies.
    QString folder() const { return dir_.path(); }

  private:
    QTemporaryDir dir_;
};

}  // namespace presolve
