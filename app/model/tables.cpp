/*
 * Gives a heads-up pairing its label, or a null string for a value outside the two pairings.
 */
#include "model/tables.h"

QString displayText(HeadUpMatch match) {
    switch (match) {
        case HeadUpMatch::BBvsUtg:
            return QStringLiteral("BB vs UTG");
        case HeadUpMatch::BBvsBu:
            return QStringLiteral("BB vs Button");
    }
    return {};
}
