#pragma once

#include <QPixmap>
#include <functional>

class QLabel;

namespace qm {

// Gives `label` its picture when it is first shown: drawings of panels and dialogs that may
// never open cost nothing at start-up.
void drawWhenShown(QLabel *label, std::function<QPixmap()> draw);

} // namespace qm
