/*
 * Checks that settings_store::iniValueText finds a top-level key in raw INI text and returns the
 * value QSettings wrote there. QSettings writes a set of awkward values to a temporary file, the
 * file is read back as plain bytes, and each key is looked up in them. Lookups that must find
 * nothing follow at the end.
 */
#include "model/SettingsStore.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <iterator>

// The store tells a write that reached the file from a refused one by the value in the file's text, so that
// text must read back as what QSettings wrote, whatever quoting and escaping it chose.
TEST(SettingsStore, AValueReadsFromTheFileTextAsQSettingsWroteIt) {
    // These values trigger different quoting rules: separators, outer spaces, backslashes, the @
    // that QSettings uses to mark typed values, and non-ASCII text. The literal with the control
    // character is split because the compiler would otherwise read the following a as part of the
    // hex escape. 0.1 + 0.2 needs 17 significant digits.
    const QVariant values[] = {
        QStringLiteral("/home/me/flop cache"),
        QStringLiteral("C:\\Users\\me\\flopcache"),
        QStringLiteral("a,b;c=d"),
        QStringLiteral("say \"hi\""),
        QStringLiteral(" spaces at both ends "),
        QStringLiteral("@home"),
        QStringLiteral("Übung 中文简体"),
        QStringLiteral("tab\there\nand a new line"),
        QStringLiteral("\x01" "a control character before a hex digit"),
        QString(),
        0.1 + 0.2,
        33,
        true,
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("store.ini");
    {
        QSettings store(path, QSettings::IniFormat);
        for (std::size_t index = 0; index < std::size(values); ++index) {
            store.setValue(QStringLiteral("key%1").arg(static_cast<int>(index)), values[index]);
        }
        store.setValue("group/grouped", "in a group, not at the top");
        // Writing is deferred until a sync, and the status tells whether it succeeded.
        store.sync();
        ASSERT_EQ(store.status(), QSettings::NoError);
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    for (std::size_t index = 0; index < std::size(values); ++index) {
        SCOPED_TRACE(values[index].toString().toStdString());
        // With 13 values the keys run to key12, so key1 is also a prefix of key10, key11 and key12
        // and must not pick up their values.
        EXPECT_EQ(settings_store::iniValueText(text, QStringLiteral("key%1").arg(static_cast<int>(index))), values[index].toString())
            << text.toStdString();
    }
    EXPECT_EQ(settings_store::iniValueText(text, "absent"), std::nullopt);
    EXPECT_EQ(settings_store::iniValueText(text, "key"), std::nullopt) << "a key is matched whole";
    EXPECT_EQ(settings_store::iniValueText(text, "grouped"), std::nullopt) << "only top-level keys are read";
}
