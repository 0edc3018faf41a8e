#include "tool_settings.h"

#include <QFileInfo>
#include <QSettings>
#include <stdexcept>

namespace presolve {

ToolSettings::ToolSettings(const std::optional<QString>& sourceFile) {
    if (!dir_.isValid()) {
        throw std::runtime_error("cannot create a temporary folder for the settings: " +
                                 dir_.errorString().toStdString());
    }
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.path());
    if (!sourceFile) {
        return;
    }
    if (!QFileInfo(*sourceFile).isFile()) {
        throw std::runtime_error("--settings: no such file: " + sourceFile->toStdString());
    }
    const QSettings source(*sourceFile, QSettings::IniFormat);
    if (source.status() != QSettings::NoError) {
        throw std::runtime_error("--settings: cannot read " + sourceFile->toStdString() + " as an INI file");
    }
    QSettings store;
    for (const QString& key : source.allKeys()) {
        store.setValue(key, source.value(key));
    }
    store.sync();
}

}  // namespace presolve
