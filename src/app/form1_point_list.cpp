// The point list, its statistics and the tilt-angle correction of the main window.
#include "app/form1.h"
#include "common/ui/box_text.h"
#include "common/ui/placement.h"

#include "app/icon_button.h"
#include "app/key_sink_edit.h"
#include "app/select_all_edit.h"
#include "calibration/statistics.h"
#include "calibration/tilt_correction.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTimer>

#include <functional>
#include <utility>

namespace {

// Runs a handler when the watched box gets the keyboard focus.
class FocusInWatcher : public QObject {
public:
    FocusInWatcher(QObject *parent, std::function<void(Qt::FocusReason)> handler)
        : QObject(parent), m_handler(std::move(handler)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::FocusIn)
            m_handler(static_cast<QFocusEvent *>(event)->reason());
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(Qt::FocusReason)> m_handler;
};

// Runs a handler when a mouse button is released over the watched widget.
class ReleaseWatcher : public QObject {
public:
    ReleaseWatcher(QObject *parent, std::function<void()> handler)
        : QObject(parent), m_handler(std::move(handler)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::MouseButtonRelease)
            m_handler();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_handler;
};

} // namespace

QString Form1::statistics() const {
    return qm::Mean_X_und_Y_ausrechnen({qm::boxText(txtErg), txtFormatX->text(), txtFormatY->text(),
                                        SEMmodus != 0, txtWinkel->text()});
}

void Form1::showStatistics() {
    qm::setBoxText(txtAvg, statistics());
}

void Form1::connectPointList() {
    connect(cmdAdd, &QPushButton::clicked, this, &Form1::cmdAdd_Click);
    connect(cmdCls, &QPushButton::clicked, this, &Form1::cmdCls_Click);
    connect(cmdCopy, &QPushButton::clicked, this, &Form1::cmdCopy_Click);
    txtAvg->installEventFilter(new FocusInWatcher(txtAvg, [this](Qt::FocusReason reason) {
        showStatistics();
        txtAvg->selectAll();
        // The press that gave the focus places the caret afterwards, and a move before its
        // release drags a selection: select again after the press and after the release.
        m_avgClickFocus = reason == Qt::MouseFocusReason;
        if (m_avgClickFocus)
            QTimer::singleShot(0, txtAvg, [box = txtAvg] { box->selectAll(); });
    }));
    txtAvg->viewport()->installEventFilter(new ReleaseWatcher(txtAvg, [this] {
        if (!std::exchange(m_avgClickFocus, false))
            return;
        QTimer::singleShot(0, txtAvg, [box = txtAvg] { box->selectAll(); });
    }));
    connect(picSEM, &IconButton::clicked, this, [this] {
        SEMmodus = static_cast<qint16>(~SEMmodus);
        SEM_AnAusschalten();
    });
    connect(txtWinkel, &QLineEdit::textChanged, this, [this] {
        showTiltFactor();
        showStatistics();
    });
}

void Form1::cmdAdd_Click() {
    QString line = lblCoords->text();
    // No readout yet, or one that could not be written: there is no point to append.
    if (line.isEmpty()) {
        txtCoords->setFocus();
        return;
    }
    line.replace(QStringLiteral("\r\n"), QStringLiteral("\t"));
    // Appended in place: rebuilding the whole text would grow slow with a long list.
    QTextCursor end(txtErg->document());
    end.movePosition(QTextCursor::End);
    end.insertText(line + QLatin1Char('\n'));
    txtErg->setTextCursor(end);
    txtCoords->setFocus();
    showStatistics();
}

void Form1::cmdCls_Click() {
    txtErg->clear();
    txtAvg->clear();
    clearExtraction();
    txtCoords->setFocus();
}

void Form1::cmdCopy_Click() {
    QClipboard *clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setText(qm::boxText(txtErg));
    txtCoords->setFocus();
}

void Form1::SEM_AnAusschalten() {
    picSEM->setBorderStyle(SEMmodus != 0 ? 1 : 0);
    frameSem->setVisible(SEMmodus != 0);
    // No factor (a sine of 0) shows nothing; the statistics then stay uncorrected.
    showTiltFactor();
    showStatistics();
}

void Form1::showTiltFactor() {
    lblKomp->setText(qm::tiltFactorText(txtWinkel->text()));
    // A long factor (10792.89 at 180°) takes the room up to the panel's edge.
    qm::growToText(lblKomp);
}
