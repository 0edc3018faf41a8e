/*
 * Recognises the engine's out-of-memory message by a pattern, lifts the figures out of it and puts
 * them into a translatable sentence with the same meaning.
 */
#include "model/SolveFailureText.h"

#include <QHash>
#include <QRegularExpression>

#include "utils/tr.h"

QString solveFailureText(const QString& reason) {
    // The pattern is anchored at both ends and must follow the engine's wording exactly; a changed
    // word there means the reason is shown untranslated.
    static const QRegularExpression memory(QStringLiteral(
        "^not enough memory for this solve: it needs ([0-9.]+ [KMGT]?B), the machine has ([0-9.]+ "
        "[KMGT]?B) available; (?:(use fewer bet sizes or narrower ranges)|compressed storage would "
        "need about ([0-9.]+ [KMGT]?B))$"));
    const QRegularExpressionMatch match = memory.match(reason);
    if (!match.hasMatch()) {
        return reason;
    }
    const QHash<QString, QString> figures = {{QStringLiteral("needs"), match.captured(1)},
                                             {QStringLiteral("available"), match.captured(2)},
                                             {QStringLiteral("compressed"), match.captured(4)}};
    // Groups 3 and 4 are alternatives, so one of them is empty after a match. Group 3 holds the
    // advice on bet sizes and ranges, group 4 the size with compressed storage.
    if (!match.captured(3).isEmpty()) {
        return trFormat(
            QT_TRANSLATE_NOOP("Quintor",
                              "not enough memory for this solve: it needs {needs}, the machine "
                              "has {available} available; use fewer bet sizes or narrower ranges"),
            {}, figures);
    }
    return trFormat(
        QT_TRANSLATE_NOOP("Quintor",
                          "not enough memory for this solve: it needs {needs}, the machine has "
                          "{available} available; compressed storage would need about {compressed}"),
        {}, figures);
}
