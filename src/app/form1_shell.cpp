// File-type association at start-up and the association dialog's menu entry.
#include "app/form1.h"

#include "common/module1.h"
#include "common/program_info.h"
#include "common/ui/message_box.h"
#include "lang/language_lookup.h"
#include "shell/frm_file_association.h"
#include "shell/start_association.h"

#include <QAction>
#include <QShortcut>

void Form1::connectShell() {
    // The menu entry stays hidden and disabled, so its own shortcut never fires; F5 still
    // opens the dialog.
    auto *f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    f5->setContext(Qt::WindowShortcut);
    connect(f5, &QShortcut::activated, this, &Form1::mnuFileAssoc_Click);
    connect(mnuFileAssoc, &QAction::triggered, this, &Form1::mnuFileAssoc_Click);
    connect(mnuAbout, &QAction::triggered, this, &Form1::mnuAbout_Click);
}

void Form1::DateienVerknüpfen() {
    if (!qm::associateProjectFiles(this))
        qm::showMessage(this,
                        qm::lang::MeldungLaden(QLatin1String(qm::lang::kFileTypesNotAssociatedKey),
                                               static_cast<qint16>(Module1::gSprachIndex)),
                        QStringLiteral("Installation"), QMessageBox::NoIcon);
}

void Form1::mnuFileAssoc_Click() {
    if (!fileAssociationDialog) {
        fileAssociationDialog = new frmFileAssociation(this);
        fileAssociationDialog->setAttribute(Qt::WA_DeleteOnClose);
    }
    fileAssociationDialog->show();
    fileAssociationDialog->raise();
    fileAssociationDialog->activateWindow();
}
