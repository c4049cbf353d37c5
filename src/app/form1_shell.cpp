// File-type association at start-up and the association dialog's menu entry.
#include "app/form1.h"

#include "common/module1.h"
#include "common/program_info.h"
#include "common/ui/message_box.h"
#include "lang/language_lookup.h"
#include "shell/desktop_integration.h"
#include "shell/frm_file_association.h"
#include "shell/mod_registry.h"
#include "shell/registry_store.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QShortcut>

namespace {

const QString kCommandKey = QStringLiteral("qlmfile\\shell\\open\\command");

QString registeredCommand() {
    const modRegistry::RegData value = modRegistry::regGetValue(
        qm::RegistryRoot::ClassesRoot, kCommandKey, QString(), qm::RegistryType::String, QString());
    const QString *text = std::get_if<QString>(&value);
    return text ? *text : QString();
}

} // namespace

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
    const QString folder = qm::programFolder();
    // The executable's name on Linux; the comparison stays exact, letter case included.
    const QString program = folder + QStringLiteral("/quillmeter");
    const QString parameter = QStringLiteral("%1");

    if (registeredCommand() != program + QLatin1Char(' ') + parameter) {
        modRegistry::regRegisterFileType(QStringLiteral("qlm"), program, parameter,
                                         folder + QStringLiteral("/Icons/qlm.ico"));
        // Registry writes report nothing; only the value read back tells.
        if (registeredCommand().isEmpty())
            qm::showMessage(
                this,
                qm::lang::MeldungLaden(QLatin1String(qm::lang::kFileTypesNotAssociatedKey),
                                       static_cast<qint16>(Module1::gSprachIndex)),
                QStringLiteral("Installation"), QMessageBox::NoIcon);
    }

    // The desktop opens project files through its own entry, pointing at the real executable.
    qm::desktop::integrate(
        {folder + QLatin1Char('/') + QFileInfo(QCoreApplication::applicationFilePath()).fileName(),
         folder + QStringLiteral("/Icons"), qm::desktop::dataHome(), this});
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
