#pragma once

#include <QObject>
#include <QStringList>

class QWidget;

// Makes a text box accept files dragged onto it instead of their text: a drop that carries
// local files gives their paths through filesDropped, any other drop changes nothing.
class FileDropFilter : public QObject {
    Q_OBJECT
public:
    // Watches `box` (the viewport, for a scrolling box) and is owned by it.
    static FileDropFilter *install(QWidget *box);

signals:
    void filesDropped(const QStringList &paths);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FileDropFilter(QWidget *box);
};
