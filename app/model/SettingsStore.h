#pragma once

// The application's settings store: the default QSettings (see Setting.h for where it lies), plus the values
// this run set that the disk refused.
//
// A value set in this run is what this run reads, whether or not it reached the file. QSettings alone does
// not hold to that: when the file did not exist yet, the store forgets an unwritten value as soon as the
// last QSettings object of the file goes away, and the next one reads the file again. The refused values are
// therefore kept here, per settings file, until a later write puts them into the file.
//
// A refused write is logged once as an error naming the settings file; the file keeps its earlier contents.
// QSettings itself puts a partly written file in place when the disk takes only a part of the new one (and
// reports no error); such a file is replaced by the earlier one again.

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

namespace settings_store {

// The value of the key in force for this run; an invalid QVariant when the key is absent.
QVariant value(const QString& key);

// Writes the values to the file in one go. Returns whether all of them reached the file; when not, the
// error is logged and the values stay in force for the run all the same.
bool setValues(const std::vector<std::pair<QString, QVariant>>& values);
bool setValue(const QString& key, const QVariant& value);

// The text of a top-level key's value in the text of an INI file as QSettings writes it (quotes and escapes
// undone); none when the key is not in it.
std::optional<QString> iniValueText(const QByteArray& fileText, const QString& key);

}  // namespace settings_store
