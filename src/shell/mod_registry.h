#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <variant>

// Small registry operations: each opens or creates its key, does one job and closes the key
// again. None reports a failure: writers that cannot write do nothing, readers that find
// nothing fitting return their default. A caller that must know reads the value back.
// Strings are stored as ANSI (Windows-1252) bytes without a terminating zero.
namespace modRegistry {

// The kinds of data a value may be handed over as; only a string, a 32-bit integer and a
// byte array reach the registry, the other kinds are there to be refused.
using RegData = std::variant<std::monostate, QString, qint32, QByteArray, qint16, double>;

// Creates the key and its missing parents.
void regCreateKey(quint32 hKey, const QString &sPath);
// Deletes one key; a key that still has subkeys stays.
void regDeleteKey(quint32 hKey, const QString &sPath);
// Deletes one value; a missing key is left missing.
void regDeleteValue(quint32 hKey, const QString &sPath, const QString &sValue);

void regSaveString(quint32 hKey, const QString &sPath, const QString &sValue, const QString &iData);
void regSaveDword(quint32 hKey, const QString &sPath, const QString &sValue, qint32 iData);
void regSaveBinary(quint32 hKey, const QString &sPath, const QString &sValue,
                   const QByteArray &iData);

// A REG_SZ value up to its first zero character; anything else gives sDefault.
QString regGetString(quint32 hKey, const QString &sPath, const QString &sValue,
                     const QString &sDefault = QString());
// A REG_DWORD value of exactly 4 bytes; anything else gives lDefault.
qint32 regGetDword(quint32 hKey, const QString &sPath, const QString &sValue, qint32 lDefault = 0);
// A REG_BINARY value as a byte array; otherwise vDefault if that is a byte array, else the
// 32-bit integer 0.
RegData regGetBinary(quint32 hKey, const QString &sPath, const QString &sValue,
                     const RegData &vDefault = {});

// Writes through the writer that fits the kind of iData; other kinds write nothing.
void regSaveValue(quint32 hKey, const QString &sPath, const QString &sValue, const RegData &iData);
// Reads by type code: 1 a string, 4 a 32-bit integer, 3 as regGetBinary; any other code gives
// an empty result and touches nothing. For code 1 a default that is not a string counts as
// the empty string, for code 4 one that is not an integer counts as 0.
RegData regGetValue(quint32 hKey, const QString &sPath, const QString &sValue, qint32 lType,
                    const RegData &vDefault = {});

// Ties the extension to program below HKEY_CLASSES_ROOT after deleting the old registration:
// ".ext" gets "extfile", "extfile\shell\open\command" gets program, a space and parameter,
// "extfile\DefaultIcon" gets icon. An empty extension does nothing.
void regRegisterFileType(const QString &extension, const QString &program, const QString &parameter,
                         const QString &icon);

} // namespace modRegistry
