// Applying a language to the main window and its menu.
#include "app/form1.h"

#include "about/frm_about.h"
#include "app/frm_hilfe.h"
#include "app/loupe_link.h"
#include "common/module1.h"
#include "common/ui/message_box.h"
#include "lang/language_lookup.h"
#include "lang/text_targets.h"
#include "storage/settings_file.h"

#include <QAction>

using qm::lang::LanguageFileStatus;

void Form1::connectLanguage() {
    for (int i = 0; i < int(mnuLanguage.size()); ++i)
        connect(mnuLanguage[i], &QAction::triggered, this, [this, i] { mnuLanguage_Click(i); });
}

void Form1::SettingsEinstellen() {
    SpracheAusgewählt(Module1::gSprachIndex);
}

void Form1::mnuLanguage_Click(int Index) {
    SpracheAusgewählt(Index);
    qm::SettingsSpeichern();
}

void Form1::SpracheAusgewählt(int SprachIndex) {
    for (QAction *item : mnuLanguage)
        item->setChecked(false);
    // An index the menu has no item for (a hand-edited Settings.txt) stops here: no item
    // checked, the index and the texts stay as they are.
    if (SprachIndex < 0 || SprachIndex >= int(mnuLanguage.size()))
        return;
    mnuLanguage[SprachIndex]->setChecked(true);
    Module1::gSprachIndex = SprachIndex;
    SpracheEinstellen();
}

void Form1::SpracheEinstellen() {
    switch (qm::lang::languageFileStatus()) {
    // A file refused unread (no regular file, over the size limit) is as good as none.
    case LanguageFileStatus::Missing:
    case LanguageFileStatus::Unreadable:
        qm::showMessage(this, QStringLiteral("Language file not found"), QStringLiteral("Error"),
                        QMessageBox::Critical);
        return;
    case LanguageFileStatus::Empty:
        qm::showMessage(this, QStringLiteral("Language File empty"), QStringLiteral("Error"),
                        QMessageBox::Critical);
        return;
    case LanguageFileStatus::Ok:
        break;
    }
    const auto index = static_cast<qint16>(Module1::gSprachIndex);
    const qm::lang::TextTargetIndex own(this);
    const qm::lang::TextTargetIndex about(m_about.data());
    for (const qm::lang::LanguageKey &row : qm::lang::mainWindowKeys()) {
        // Each key is read from the file afresh, so a file changed meanwhile counts at once.
        const QString text = qm::lang::MeldungLaden(row.key, index);
        if (row.window == QLatin1String("frmAbout") && !m_about) {
            // The About window is made when first opened; it takes the text then.
            std::erase_if(m_aboutTexts, [&](const auto &kept) {
                return kept.first.control == row.control && kept.first.property == row.property;
            });
            m_aboutTexts.emplace_back(row, text);
            continue;
        }
        QObject *target = (row.window == QLatin1String("frmAbout") ? about : own).find(row.control);
        qm::lang::setTargetText(target, row.property, text);
    }
    m_loupe->applyLanguage(index);
    applyLevellingLanguage();
    applyExtractionLanguage();
    if (m_hilfe)
        m_hilfe->applyLanguage(index);
}
