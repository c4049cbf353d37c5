#pragma once

#include "lang/language_lookup.h"

#include <QHash>
#include <QString>

class QObject;

// Where the texts of a key table go: the named control of a window and its caption or tool tip.
namespace qm::lang {

// The controls of a window by name, gathered once for the many keys of a table: `find` gives
// the control named `control` among root's children, menus and actions. An array item
// "Label(4)" is the object named "Label4". Other windows inside root (dialogs) are not searched,
// so their controls never stand in for root's own.
class TextTargetIndex {
public:
    explicit TextTargetIndex(QObject *root);
    QObject *find(const QString &control) const;

private:
    QHash<QString, QObject *> m_byName;
};

// Puts text on target as its caption or tool tip; false when target has no such property.
bool setTargetText(QObject *target, TextProperty property, const QString &text);

// The caption or tool tip that target shows now.
QString targetText(const QObject *target, TextProperty property);

} // namespace qm::lang
