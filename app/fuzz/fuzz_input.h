#pragma once

// What the application-side fuzz targets share: the input as the text a user would have typed or saved,
// and the check that what a reader accepted writes back to a text it reads the same way.

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>

inline QString fuzzText(const std::uint8_t* data, std::size_t size) {
    return QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// Aborts unless write(read(written)) gives `written` again. Texts are compared rather than values: a
// hand-edited number may be .nan, which equals nothing. An empty text, what is written for no entries, is
// not read back: the loaders take an empty file for an absent one before any parsing.
template <typename Read, typename Write>
void requireStableRewrite(const QString& written, Read read, Write write) {
    if (written.isEmpty()) return;
    try {
        if (write(read(written)) != written) std::abort();
    } catch (const std::exception&) {
        std::abort();  // a reader must accept what the writer wrote
    }
}
