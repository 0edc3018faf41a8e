/*
 * Takes the folder from the running executable's own path, so the working directory plays no part.
 */
#include "ProgramDirectory.h"

#include <QFileInfo>

#ifdef _WIN32
#include "win32/program_path.h"
#endif

QString programDirectory() {
#ifdef _WIN32
    const QString program = QString::fromStdWString(win32::programPath());
#else
    // The link is resolved to the real program file.
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
#endif
    return QFileInfo(program).absolutePath();
}
