#pragma once

// The match type as the screens show it: "Cash" is a word and is translated, "MTT" stays as it is.

#include <QString>

#include "model/enum_text.h"
#include "model/tables.h"
#include "utils/tr.h"

inline QString matchTypeText(MatchType type) {
    return type == MatchType::Cash ? trText(QT_TRANSLATE_NOOP("Quintor", "Cash")) : name(type);
}
