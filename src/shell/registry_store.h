#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <memory>
#include <optional>

namespace qm {

// The registry's predefined root keys as 32-bit values.
namespace RegistryRoot {
inline constexpr quint32 ClassesRoot = 0x80000000u;
inline constexpr quint32 CurrentUser = 0x80000001u;
inline constexpr quint32 LocalMachine = 0x80000002u;
inline constexpr quint32 Users = 0x80000003u;
inline constexpr quint32 CurrentConfig = 0x80000005u;
} // namespace RegistryRoot

// Value type codes, the registry's own.
namespace RegistryType {
inline constexpr quint32 String = 1;       // REG_SZ
inline constexpr quint32 ExpandString = 2; // REG_EXPAND_SZ
inline constexpr quint32 Binary = 3;       // REG_BINARY
inline constexpr quint32 Dword = 4;        // REG_DWORD
} // namespace RegistryType

struct RegistryValue {
    quint32 type = 0;
    QByteArray data;
};

// A registry of keys below root keys, each key holding typed values. Key paths are separated
// by "\" and have no leading one; the value name "" is the key's default value. Every call is
// complete in itself: it opens what it needs and closes it again before returning.
class RegistryStore {
public:
    virtual ~RegistryStore() = default;

    // Creates the key and every missing parent.
    virtual bool createKey(quint32 root, const QString &path) = 0;
    // Deletes the key with its values; a key that has subkeys stays.
    virtual bool deleteKey(quint32 root, const QString &path) = 0;
    // Deletes one value; a missing key is not created.
    virtual bool deleteValue(quint32 root, const QString &path, const QString &name) = 0;
    // Creates the key if needed and sets the value.
    virtual bool setValue(quint32 root, const QString &path, const QString &name,
                          const RegistryValue &value) = 0;
    // The value's type and bytes; empty when the key or the value is missing.
    virtual std::optional<RegistryValue> queryValue(quint32 root, const QString &path,
                                                    const QString &name) = 0;
    virtual bool keyExists(quint32 root, const QString &path) = 0;
};

// This platform's registry: the Windows registry, elsewhere the program's own store file.
std::unique_ptr<RegistryStore> openRegistryStore();

} // namespace qm
