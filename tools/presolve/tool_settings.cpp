/*
 * Redirects the process's default settings to a temporary folder and then copies a given INI file
 * into them, raising an exception when the folder or the file cannot be used.
 */
#include "tool_settings.h"

#include <QFileInfo>
#include <QSettings>
#include <stdexcept>
#include <utility>
#include <vector>

#include "model/SettingsStore.h"

namespace presolve {

ToolSettings::ToolSettings(const std::optional<QString>& sourceFile) {
    if (!dir_.isValid()) {
        throw std::runtime_error("cannot create a temporary folder for the settings: " +
                                 dir_.errorString().toStdString());
    }
    // This affects only QSettings objects made afterwards, so it comes before any value is stored.
    // Without a source file the private store simply starts empty.
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.path());
    if (!sourceFile) {
        return;
    }
    if (!QFileInfo(*sourceFile).isFile()) {
        throw std::runtime_error("--settings: no such file: " + sourceFile->toStdString());
    }
    const QSettings source(*sourceFile, QSettings::IniFormat);
    // A file can exist and still fail to parse or open, which QSettings reports only through its
    // status.
    if (source.status() != QSettings::NoError) {
        throw std::runtime_error("--settings: cannot read " + sourceFile->toStdString() + " as an INI file");
    }
    std::vector<std::pair<QString, QVariant>> values;
    for (const QString& key : source.allKeys()) {
        values.emplace_back(key, source.value(key));
    }
    // A copy the disk refuses is logged and still in force for the run.
    settings_store::setValues(values);
}

}  // namespace presolve
