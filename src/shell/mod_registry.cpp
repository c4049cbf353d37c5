/*
 * Small registry helpers over the store that openRegistryStore returns, fetched afresh for each
 * operation, which then does one query, write or delete. Strings pass through the ANSI codec and
 * DWORDs through little-endian byte order. Readers check the stored type and fall back to their
 * default. The RegData variant lets regSaveValue and regGetValue pick the typed writer or reader.
 * regRegisterFileType deletes an old registration key by key, then writes the new one through
 * regSaveValue.
 */
#include "shell/mod_registry.h"

#include "common/ansi_codec.h"
#include "shell/file_type_keys.h"
#include "shell/registry_store.h"

#include <QtEndian>

namespace modRegistry {
namespace {

std::optional<qm::RegistryValue> query(quint32 hKey, const QString &sPath, const QString &sValue) {
    return qm::openRegistryStore()->queryValue(hKey, sPath, sValue);
}

void save(quint32 hKey, const QString &sPath, const QString &sValue, quint32 type,
          const QByteArray &data) {
    qm::openRegistryStore()->setValue(hKey, sPath, sValue, qm::RegistryValue{type, data});
}

} // namespace

void regCreateKey(quint32 hKey, const QString &sPath) {
    qm::openRegistryStore()->createKey(hKey, sPath);
}

void regDeleteKey(quint32 hKey, const QString &sPath) {
    qm::openRegistryStore()->deleteKey(hKey, sPath);
}

void regDeleteValue(quint32 hKey, const QString &sPath, const QString &sValue) {
    qm::openRegistryStore()->deleteValue(hKey, sPath, sValue);
}

void regSaveString(quint32 hKey, const QString &sPath, const QString &sValue,
                   const QString &iData) {
    save(hKey, sPath, sValue, qm::RegistryType::String, qm::ansi::encode(iData));
}

void regSaveDword(quint32 hKey, const QString &sPath, const QString &sValue, qint32 iData) {
    QByteArray bytes(4, Qt::Uninitialized);
    // Four bytes, least significant first: 258 is stored as 02 01 00 00.
    qToLittleEndian(iData, bytes.data());
    save(hKey, sPath, sValue, qm::RegistryType::Dword, bytes);
}

void regSaveBinary(quint32 hKey, const QString &sPath, const QString &sValue,
                   const QByteArray &iData) {
    save(hKey, sPath, sValue, qm::RegistryType::Binary, iData);
}

QString regGetString(quint32 hKey, const QString &sPath, const QString &sValue,
                     const QString &sDefault) {
    const auto value = query(hKey, sPath, sValue);
    // A value of another type under the same name, e.g. a DWORD, gives sDefault rather than being
    // converted.
    if (!value || value->type != qm::RegistryType::String)
        return sDefault;
    // Stops at the first zero byte, so stored "ab\0c" reads as "ab" and a stored terminator is
    // dropped.
    const qsizetype zero = value->data.indexOf('\0');
    return qm::ansi::decode(zero < 0 ? value->data : value->data.left(zero));
}

qint32 regGetDword(quint32 hKey, const QString &sPath, const QString &sValue, qint32 lDefault) {
    const auto value = query(hKey, sPath, sValue);
    // Any size other than 4 counts as missing, so qFromLittleEndian always reads exactly the
    // stored bytes.
    if (!value || value->type != qm::RegistryType::Dword || value->data.size() != 4)
        return lDefault;
    return qFromLittleEndian<qint32>(value->data.constData());
}

RegData regGetBinary(quint32 hKey, const QString &sPath, const QString &sValue,
                     const RegData &vDefault) {
    const auto value = query(hKey, sPath, sValue);
    if (value && value->type == qm::RegistryType::Binary)
        return value->data;
    // A default that is not a byte array, including the empty monostate default, becomes the
    // integer 0, so a caller can tell a miss by the variant holding qint32.
    if (std::holds_alternative<QByteArray>(vDefault))
        return vDefault;
    return qint32(0);
}

void regSaveValue(quint32 hKey, const QString &sPath, const QString &sValue, const RegData &iData) {
    // A qint16 is not widened here, unlike in regGetValue's code 4, so it writes nothing.
    if (const auto *text = std::get_if<QString>(&iData))
        regSaveString(hKey, sPath, sValue, *text);
    else if (const auto *number = std::get_if<qint32>(&iData))
        regSaveDword(hKey, sPath, sValue, *number);
    else if (const auto *bytes = std::get_if<QByteArray>(&iData))
        regSaveBinary(hKey, sPath, sValue, *bytes);
}

RegData regGetValue(quint32 hKey, const QString &sPath, const QString &sValue, qint32 lType,
                    const RegData &vDefault) {
    switch (lType) {
    // The codes are the registry type numbers: 1 REG_SZ, 3 REG_BINARY, 4 REG_DWORD.
    case 1: {
        const auto *text = std::get_if<QString>(&vDefault);
        return regGetString(hKey, sPath, sValue, text ? *text : QString());
    }
    case 4: {
        qint32 number = 0;
        if (const auto *n32 = std::get_if<qint32>(&vDefault))
            number = *n32;
        else if (const auto *n16 = std::get_if<qint16>(&vDefault))
            number = *n16;
        return regGetDword(hKey, sPath, sValue, number);
    }
    case 3:
        // The whole default is passed on so regGetBinary can return a byte-array default
        // unchanged.
        return regGetBinary(hKey, sPath, sValue, vDefault);
    default:
        // Gives a monostate without querying the store.
        return {};
    }
}

void regRegisterFileType(const QString &extension, const QString &program, const QString &parameter,
                         const QString &icon) {
    if (extension.isEmpty())
        return;
    const qm::FileTypeKeys keys = qm::fileTypeKeys(extension);
    const quint32 root = qm::RegistryRoot::ClassesRoot;
    const QString &type = keys.typeName;

    // Deepest first: a key that still has subkeys is not deleted.
    regDeleteKey(root, keys.extensionKey);
    // The leaves DefaultIcon and command go before open, shell and the type key; a key that keeps
    // other subkeys stays, along with its parents, and the writes below add to it.
    regDeleteKey(root, type + QStringLiteral("\\DefaultIcon"));
    regDeleteKey(root, type + QStringLiteral("\\shell\\open\\command"));
    regDeleteKey(root, type + QStringLiteral("\\shell\\open"));
    regDeleteKey(root, type + QStringLiteral("\\shell"));
    regDeleteKey(root, type);

    // type is a QString, so regSaveValue picks the string writer and all three default values end
    // up as REG_SZ.
    regSaveValue(root, keys.extensionKey, QString(), type);
    regSaveValue(root, type + QStringLiteral("\\shell\\open\\command"), QString(),
                 program + QLatin1Char(' ') + parameter);
    regSaveValue(root, type + QStringLiteral("\\DefaultIcon"), QString(), icon);
}

} // namespace modRegistry
