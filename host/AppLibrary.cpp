/*
 * Loads the application library in the constructor and keeps its two entry points as function
 * pointers for the inline calls of the class. Construction either ends with both pointers set or
 * throws StartFailure, so those calls need no null check.
 */
#include "AppLibrary.h"

#include <QDir>
#include <QFileInfo>

#include "StartFailure.h"

QString AppLibrary::fileName() {
#ifdef _WIN32
    return QStringLiteral("app.dll");
#else
    return QStringLiteral("libapp.so");
#endif
}

AppLibrary::AppLibrary(const QString& folder) : path_(QDir(folder).filePath(fileName())) {
    const QString shown = QDir::toNativeSeparators(path_);
    // Checked before load() so that a missing file gets its own message instead of the loader's
    // error text.
    if (!QFileInfo(path_).isFile()) {
        throw StartFailure("the application library " + shown.toStdString() + " is missing");
    }
    library_.setFileName(path_);
    if (!library_.load()) {
        throw StartFailure("cannot load the application library " + shown.toStdString() + ": " +
                           library_.errorString().toStdString());
    }
    createApplication_ = resolve<decltype(createApplication_)>(kQuintorCreateApplicationName);
    startEntry_ = resolve<decltype(startEntry_)>(kQuintorStartEntryName);
}

template <typename Function>
Function AppLibrary::resolve(const char* name) {
    auto function = reinterpret_cast<Function>(library_.resolve(name));
    if (function == nullptr) {
        throw StartFailure("the application library " + QDir::toNativeSeparators(path_).toStdString() +
                           " has no entry point " + name);
    }
    return function;
}
