/*
 * Passes each RegistryStore call straight to the Windows registry's ANSI functions, turning root
 * ids into predefined handles and names into the ANSI code page. Every method that opens or
 * creates a key closes its handle before returning, so no handle outlives a call. Any result other
 * than ERROR_SUCCESS becomes false or an empty optional.
 */
#include "shell/registry_store.h"

#include "common/ansi_codec.h"

#include <windows.h>

namespace qm {
namespace {

// The 32-bit root value sign-extended, as the predefined handles are on 64-bit Windows.
HKEY rootHandle(quint32 root) {
    // 0x80000001 becomes a negative LONG, and widening it to LONG_PTR on 64-bit gives
    // 0xFFFFFFFF80000001, the value of the predefined handle.
    return reinterpret_cast<HKEY>(static_cast<LONG_PTR>(static_cast<LONG>(root)));
}

// Names travel in the ANSI code page, zero-terminated.
QByteArray ansiName(const QString &text) {
    return qm::ansi::encode(text);
}

// The Windows registry through its ANSI functions.
class Win32RegistryStore final : public RegistryStore {
public:
    bool createKey(quint32 root, const QString &path) override {
        HKEY key = nullptr;
        // RegCreateKeyA also opens a key that already exists, so true covers both cases; the
        // handle is only kept long enough to close it.
        if (RegCreateKeyA(rootHandle(root), ansiName(path).constData(), &key) != ERROR_SUCCESS)
            return false;
        RegCloseKey(key);
        return true;
    }

    bool deleteKey(quint32 root, const QString &path) override {
        // No handle is opened; the key is deleted by its path below the root.
        return RegDeleteKeyA(rootHandle(root), ansiName(path).constData()) == ERROR_SUCCESS;
    }

    bool deleteValue(quint32 root, const QString &path, const QString &name) override {
        HKEY key = nullptr;
        if (RegOpenKeyA(rootHandle(root), ansiName(path).constData(), &key) != ERROR_SUCCESS)
            return false;
        // The key is closed whether or not the delete succeeded.
        const bool ok = RegDeleteValueA(key, ansiName(name).constData()) == ERROR_SUCCESS;
        RegCloseKey(key);
        return ok;
    }

    bool setValue(quint32 root, const QString &path, const QString &name,
                  const RegistryValue &value) override {
        HKEY key = nullptr;
        if (RegCreateKeyA(rootHandle(root), ansiName(path).constData(), &key) != ERROR_SUCCESS)
            return false;
        const QByteArray n = ansiName(name);
        // The type code goes to the registry unchanged, so the bytes must already be laid out as
        // that type expects.
        const bool ok = RegSetValueExA(key, n.constData(), 0, value.type,
                                       reinterpret_cast<const BYTE *>(value.data.constData()),
                                       static_cast<DWORD>(value.data.size())) == ERROR_SUCCESS;
        RegCloseKey(key);
        return ok;
    }

    std::optional<RegistryValue> queryValue(quint32 root, const QString &path,
                                            const QString &name) override {
        HKEY key = nullptr;
        if (RegOpenKeyA(rootHandle(root), ansiName(path).constData(), &key) != ERROR_SUCCESS)
            return std::nullopt;
        const QByteArray n = ansiName(name);
        std::optional<RegistryValue> result;
        DWORD type = 0;
        DWORD size = 0;
        // First the type and size, then the data into a buffer of that size.
        if (RegQueryValueExA(key, n.constData(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
            QByteArray data(static_cast<qsizetype>(size), '\0');
            DWORD got = size;
            // A zero-size value skips the second call and gives an empty byte array; if the second
            // call fails, for instance because the value grew in between, the result stays empty.
            if (size == 0 ||
                RegQueryValueExA(key, n.constData(), nullptr, &type,
                                 reinterpret_cast<BYTE *>(data.data()), &got) == ERROR_SUCCESS) {
                // got can come back smaller than size, and the data is cut to the bytes actually
                // written.
                data.truncate(static_cast<qsizetype>(qMin(got, size)));
                result = RegistryValue{static_cast<quint32>(type), data};
            }
        }
        RegCloseKey(key);
        return result;
    }

    bool keyExists(quint32 root, const QString &path) override {
        HKEY key = nullptr;
        if (RegOpenKeyA(rootHandle(root), ansiName(path).constData(), &key) != ERROR_SUCCESS)
            return false;
        RegCloseKey(key);
        return true;
    }
};

} // namespace

// A new store for each call; it keeps no handle or state between calls.
std::unique_ptr<RegistryStore> openRegistryStore() {
    return std::make_unique<Win32RegistryStore>();
}

} // namespace qm
