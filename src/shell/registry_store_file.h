#pragma once

#include "shell/registry_store.h"

namespace qm {

// The registry outside Windows: every key, value and type in one JSON file, read for each
// call and replaced atomically by each change. Key and value names are looked up without
// regard to letter case and keep the case they were created with. An unreadable or
// malformed file counts as an empty registry.
class FileRegistryStore final : public RegistryStore {
public:
    explicit FileRegistryStore(const QString &filePath) : m_filePath(filePath) {}

    // userConfigFolder() + "/registry.json", unless setDefaultFilePath chose another file.
    static QString defaultFilePath();
    // For tests: the file openRegistryStore uses; empty restores the default.
    static void setDefaultFilePath(const QString &filePath);

    QString filePath() const { return m_filePath; }

    bool createKey(quint32 root, const QString &path) override;
    bool deleteKey(quint32 root, const QString &path) override;
    bool deleteValue(quint32 root, const QString &path, const QString &name) override;
    bool setValue(quint32 root, const QString &path, const QString &name,
                  const RegistryValue &value) override;
    std::optional<RegistryValue> queryValue(quint32 root, const QString &path,
                                            const QString &name) override;
    bool keyExists(quint32 root, const QString &path) override;

private:
    QString m_filePath;
};

} // namespace qm
