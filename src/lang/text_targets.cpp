/*
 * Finds a window's controls by name and reads or writes their caption or tool tip. TextTargetIndex
 * walks the object tree once, taking each level's names before going deeper, and `find` turns
 * array notation into an object name before the hash lookup. setTargetText and targetText dispatch
 * on the object's Qt type.
 */
#include "lang/text_targets.h"

#include "common/ui/placement.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <algorithm>

namespace qm::lang {
namespace {

// "mnuLanguage(1)", an item of a control array, is the object "mnuLanguage1".
QString objectNameOf(const QString &control) {
    // Example: for "mnuLanguage(1)" `open` is 11, the name is "mnuLanguage" and the index is "1",
    // giving "mnuLanguage1". A name is required before "(" and at least one character between the
    // parentheses, so "Label()" (open 5, size 7) is returned unchanged.
    const qsizetype open = control.indexOf(QLatin1Char('('));
    if (open < 1 || !control.endsWith(QLatin1Char(')')) || open + 2 >= control.size())
        return control;
    const QStringView name = QStringView(control).left(open);
    const QStringView index = QStringView(control).mid(open + 1, control.size() - open - 2);
    auto word = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
    // A name with characters other than letters, digits and "_", or an index with non-digits,
    // leaves the control string as it is.
    if (!std::all_of(name.begin(), name.end(), word) ||
        !std::all_of(index.begin(), index.end(), [](QChar c) { return c.isDigit(); }))
        return control;
    return name.toString().append(index);
}

// A parent's own children before their descendants, the first of a name kept; other windows
// inside (dialogs) are not entered, menus are.
void gather(QObject *parent, QHash<QString, QObject *> &byName) {
    // All direct children are named first, so a child wins over a deeper descendant of the same
    // name; among equals, the first one found is kept.
    for (QObject *child : parent->children()) {
        const QString name = child->objectName();
        if (!name.isEmpty() && !byName.contains(name))
            byName.insert(name, child);
    }
    for (QObject *child : parent->children()) {
        const auto *w = qobject_cast<const QWidget *>(child);
        // Top-level widgets are skipped, except menus: a QMenu is itself a window, and without
        // this exception its actions would never be found.
        if (w && w->isWindow() && !qobject_cast<const QMenu *>(w))
            continue;
        gather(child, byName);
    }
}

} // namespace

TextTargetIndex::TextTargetIndex(QObject *root) {
    if (root)
        gather(root, m_byName);
}

// An unknown name gives nullptr.
QObject *TextTargetIndex::find(const QString &control) const {
    return m_byName.value(objectNameOf(control), nullptr);
}

bool setTargetText(QObject *target, TextProperty property, const QString &text) {
    // Tool tips can be set on widgets and on actions only; other objects give false.
    if (property == TextProperty::ToolTipText) {
        if (auto *w = qobject_cast<QWidget *>(target)) {
            w->setToolTip(text);
            return true;
        }
        if (auto *a = qobject_cast<QAction *>(target)) {
            a->setToolTip(text);
            return true;
        }
        return false;
    }
    // A caption is the title of a menu or group box, and the text of an action, button or label.
    if (auto *menu = qobject_cast<QMenu *>(target))
        menu->setTitle(text);
    else if (auto *a = qobject_cast<QAction *>(target))
        a->setText(text);
    else if (auto *box = qobject_cast<QGroupBox *>(target))
        box->setTitle(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(target))
        button->setText(text);
    else if (auto *label = qobject_cast<QLabel *>(target)) {
        label->setText(text);
        // A hidden window grows its labels when it is shown; measuring twice would slow the start.
        if (label->window()->isVisible())
            growToText(label);
    } else
        return false;
    // Every type not listed above gives false, and nothing is changed.
    return true;
}

QString targetText(const QObject *target, TextProperty property) {
    // Mirrors setTargetText's type choices; unsupported objects give an empty string.
    if (property == TextProperty::ToolTipText) {
        if (auto *w = qobject_cast<const QWidget *>(target))
            return w->toolTip();
        if (auto *a = qobject_cast<const QAction *>(target))
            return a->toolTip();
        return {};
    }
    if (auto *menu = qobject_cast<const QMenu *>(target))
        return menu->title();
    if (auto *a = qobject_cast<const QAction *>(target))
        return a->text();
    if (auto *box = qobject_cast<const QGroupBox *>(target))
        return box->title();
    if (auto *button = qobject_cast<const QAbstractButton *>(target))
        return button->text();
    if (auto *label = qobject_cast<const QLabel *>(target))
        return label->text();
    return {};
}

} // namespace qm::lang
