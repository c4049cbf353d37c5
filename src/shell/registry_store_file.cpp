/*
 * Keeps the registry as a tree of roots, keys and values in one JSON file. Each public method
 * checks the root, splits the path and loads the whole tree. It then works on the tree in memory
 * through findRoot, findKey, makeKey and findValue, and for a change writes the whole tree back
 * with save. Lookups ignore letter case. Reading leaves out whatever does not fit instead of
 * failing, so a damaged file still gives a usable tree.
 */
#include "shell/registry_store_file.h"

#include "common/file_helpers.h"
#include "common/program_info.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <vector>

namespace qm {
namespace {

// A store this large is not ours; it is treated as unreadable.
constexpr qint64 kMaxStoreBytes = 16 * 1024 * 1024;
// Written as the top object's "format" and compared exactly on loading; a file with any other
// value loads as an empty tree.
const QLatin1String kFormat("quillmeter-registry");

// One named value; within a key names are unique without regard to case, and readKey and setValue
// both keep that rule.
struct Value {
    QString name;
    RegistryValue value;
};

// A key's name is only its own path part; the root key's name is empty, so writeKey writes no
// "name" for it.
struct Key {
    QString name;
    std::vector<Value> values;
    std::vector<Key> subkeys;
};

// One root key with its 32-bit id; findRoot and load keep each id at most once in the tree.
struct Root {
    quint32 id = 0;
    Key key;
};

using Tree = std::vector<Root>;

// A function-local static, so the chosen path is shared by every store opened afterwards; empty
// means the default file.
QString &overridePath() {
    static QString path;
    return path;
}

bool sameName(const QString &a, const QString &b) {
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

// Accepts the seven ids from 0x80000000 to 0x80000006, a wider set than RegistryRoot names; any
// other id makes every public method fail.
bool isRootKey(quint32 root) {
    return root >= 0x80000000u && root <= 0x80000006u;
}

// The path's parts; empty optional when a part is empty ("a\\b", "\a", "a\").
std::optional<QStringList> splitPath(const QString &path) {
    if (path.isEmpty())
        return QStringList();
    // "Software\Foo" gives the parts "Software" and "Foo"; an empty path gives no parts and so
    // addresses the root key itself.
    QStringList parts = path.split(QLatin1Char('\\'));
    for (const QString &p : parts)
        if (p.isEmpty())
            return std::nullopt;
    return parts;
}

Key *findSubkey(Key &key, const QString &name) {
    for (Key &k : key.subkeys)
        if (sameName(k.name, name))
            return &k;
    return nullptr;
}

Value *findValue(Key &key, const QString &name) {
    for (Value &v : key.values)
        if (sameName(v.name, name))
            return &v;
    return nullptr;
}

// With create set, a missing root is appended; the push may move the other roots, so a pointer
// from an earlier call must not be kept across it.
Key *findRoot(Tree &tree, quint32 root, bool create) {
    for (Root &r : tree)
        if (r.id == root)
            return &r.key;
    if (!create)
        return nullptr;
    tree.push_back(Root{root, Key{}});
    return &tree.back().key;
}

// The root keys always exist, stored or not.
Key *findKey(Tree &tree, quint32 root, const QStringList &parts) {
    // Only the root is created here; a missing part below it ends the walk with nullptr.
    Key *key = findRoot(tree, root, true);
    for (qsizetype i = 0; key && i < parts.size(); ++i)
        key = findSubkey(*key, parts[i]);
    return key;
}

// The key, created with its missing parents; *created tells whether anything was added.
Key &makeKey(Tree &tree, quint32 root, const QStringList &parts, bool *created) {
    Key *key = findRoot(tree, root, true);
    for (const QString &part : parts) {
        // Appending may move key's other subkeys, but key lives in its parent's vector and stays
        // valid; next is taken from back() after the push.
        Key *next = findSubkey(*key, part);
        if (!next) {
            key->subkeys.push_back(Key{part, {}, {}});
            next = &key->subkeys.back();
            *created = true;
        }
        key = next;
    }
    return *key;
}

// Reading: anything that does not fit is left out, so a damaged file still gives a tree.
Key readKey(const QJsonObject &obj, const QString &name) {
    Key key{name, {}, {}};
    for (const QJsonValue &item : obj.value(QLatin1String("values")).toArray()) {
        const QJsonObject v = item.toObject();
        const QJsonValue vName = v.value(QLatin1String("name"));
        const QJsonValue vType = v.value(QLatin1String("type"));
        const QJsonValue vData = v.value(QLatin1String("data"));
        if (!vName.isString() || !vType.isDouble() || !vData.isString())
            continue;
        const double type = vType.toDouble();
        // The type must be a whole number within quint32's range: 4 passes, while 4.5 and -1 are
        // skipped, and the qint64 round trip catches fractions.
        if (!(type >= 0 && type <= 4294967295.0) || type != static_cast<double>(qint64(type)))
            continue;
        const auto data = QByteArray::fromBase64Encoding(vData.toString().toLatin1(),
                                                         QByteArray::AbortOnBase64DecodingErrors);
        // Base64 that does not decode drops the value; of two names equal without regard to case,
        // only the first is kept.
        if (!data || findValue(key, vName.toString()))
            continue;
        key.values.push_back(
            Value{vName.toString(), RegistryValue{static_cast<quint32>(type), *data}});
    }
    for (const QJsonValue &item : obj.value(QLatin1String("keys")).toArray()) {
        const QJsonObject k = item.toObject();
        const QString subName = k.value(QLatin1String("name")).toString();
        // An empty name or one holding "\" could never be reached through a path; a duplicate is
        // dropped as with values.
        if (subName.isEmpty() || subName.contains(QLatin1Char('\\')) || findSubkey(key, subName))
            continue;
        key.subkeys.push_back(readKey(k, subName));
    }
    return key;
}

Tree load(const QString &filePath) {
    // When no bytes come back, or the JSON or its format does not fit, the registry counts as
    // empty; "version" is not checked.
    const std::optional<QByteArray> bytes = Module1::readFileBytes(filePath, kMaxStoreBytes);
    if (!bytes)
        return {};
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(*bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return {};
    const QJsonObject top = doc.object();
    if (top.value(QLatin1String("format")).toString() != kFormat)
        return {};
    Tree tree;
    for (const QJsonValue &item : top.value(QLatin1String("roots")).toArray()) {
        const QJsonObject r = item.toObject();
        bool ok = false;
        // Root ids are stored as hex text, so "80000001" reads back as 0x80000001; a non-hex,
        // unknown or repeated id skips that root.
        const quint32 id = r.value(QLatin1String("root")).toString().toUInt(&ok, 16);
        if (!ok || !isRootKey(id) || findRoot(tree, id, false))
            continue;
        tree.push_back(Root{id, readKey(r, QString())});
    }
    return tree;
}

QJsonObject writeKey(const Key &key) {
    QJsonObject obj;
    if (!key.name.isEmpty())
        obj.insert(QLatin1String("name"), key.name);
    QJsonArray values;
    for (const Value &v : key.values) {
        values.append(QJsonObject{
            {QLatin1String("name"), v.name},
            {QLatin1String("type"), static_cast<qint64>(v.value.type)},
            {QLatin1String("data"), QString::fromLatin1(v.value.data.toBase64())},
        });
    }
    QJsonArray keys;
    for (const Key &k : key.subkeys)
        keys.append(writeKey(k));
    obj.insert(QLatin1String("values"), values);
    obj.insert(QLatin1String("keys"), keys);
    return obj;
}

bool save(const QString &filePath, const Tree &tree) {
    QJsonArray roots;
    for (const Root &r : tree) {
        QJsonObject obj = writeKey(r.key);
        // QString::number(0x80000001, 16) gives "80000001", which is upper-cased for the file.
        obj.insert(QLatin1String("root"), QString::number(r.id, 16).toUpper());
        roots.append(obj);
    }
    const QJsonObject top{{QLatin1String("format"), kFormat},
                          {QLatin1String("version"), 1},
                          {QLatin1String("roots"), roots}};
    const QString folder = QFileInfo(filePath).absolutePath();
    // The folder is created first; if that fails, nothing is written and the change is lost.
    if (!QDir().mkpath(folder))
        return false;
    // A store that is a link is left alone: its target may be anything.
    return bool(Module1::replaceFile(filePath, QJsonDocument(top).toJson(QJsonDocument::Indented)));
}

} // namespace

QString FileRegistryStore::defaultFilePath() {
    if (!overridePath().isEmpty())
        return overridePath();
    return userConfigFolder() + QStringLiteral("/registry.json");
}

void FileRegistryStore::setDefaultFilePath(const QString &filePath) {
    overridePath() = filePath;
}

bool FileRegistryStore::createKey(quint32 root, const QString &path) {
    const auto parts = splitPath(path);
    if (!isRootKey(root) || !parts)
        return false;
    Tree tree = load(m_filePath);
    bool created = false;
    makeKey(tree, root, *parts, &created);
    // Nothing is saved when every part already existed, so an existing key gives true without
    // touching the file.
    return !created || save(m_filePath, tree);
}

bool FileRegistryStore::deleteKey(quint32 root, const QString &path) {
    const auto parts = splitPath(path);
    // An empty path would name the root itself, which is never deleted.
    if (!isRootKey(root) || !parts || parts->isEmpty())
        return false;
    Tree tree = load(m_filePath);
    // The parent is the path without its last part; for "a" that is the root key.
    Key *parent = findKey(tree, root, parts->first(parts->size() - 1));
    if (!parent)
        return false;
    for (auto it = parent->subkeys.begin(); it != parent->subkeys.end(); ++it) {
        if (sameName(it->name, parts->last())) {
            // A key with subkeys stays and the call reports false; a key with only values is
            // removed together with them.
            if (!it->subkeys.empty())
                return false;
            parent->subkeys.erase(it);
            return save(m_filePath, tree);
        }
    }
    return false;
}

bool FileRegistryStore::deleteValue(quint32 root, const QString &path, const QString &name) {
    const auto parts = splitPath(path);
    if (!isRootKey(root) || !parts)
        return false;
    Tree tree = load(m_filePath);
    // findKey creates no key below the root, so a missing key gives false here, as does a missing
    // value.
    Key *key = findKey(tree, root, *parts);
    if (!key)
        return false;
    for (auto it = key->values.begin(); it != key->values.end(); ++it) {
        if (sameName(it->name, name)) {
            key->values.erase(it);
            return save(m_filePath, tree);
        }
    }
    return false;
}

bool FileRegistryStore::setValue(quint32 root, const QString &path, const QString &name,
                                 const RegistryValue &value) {
    const auto parts = splitPath(path);
    if (!isRootKey(root) || !parts)
        return false;
    Tree tree = load(m_filePath);
    bool created = false;
    // Unlike createKey, this saves even when the key already existed, because the value is always
    // rewritten.
    Key &key = makeKey(tree, root, *parts, &created);
    // An existing name keeps its stored letter case; only the type and bytes are replaced.
    if (Value *existing = findValue(key, name))
        existing->value = value;
    else
        key.values.push_back(Value{name, value});
    return save(m_filePath, tree);
}

std::optional<RegistryValue> FileRegistryStore::queryValue(quint32 root, const QString &path,
                                                           const QString &name) {
    const auto parts = splitPath(path);
    if (!isRootKey(root) || !parts)
        return std::nullopt;
    Tree tree = load(m_filePath);
    // A root that findKey adds in memory is thrown away with the tree, since queries never save.
    Key *key = findKey(tree, root, *parts);
    if (!key)
        return std::nullopt;
    // The name "" finds the default value the same way as any other name.
    if (const Value *v = findValue(*key, name))
        return v->value;
    return std::nullopt;
}

bool FileRegistryStore::keyExists(quint32 root, const QString &path) {
    const auto parts = splitPath(path);
    if (!isRootKey(root) || !parts)
        return false;
    Tree tree = load(m_filePath);
    return findKey(tree, root, *parts) != nullptr;
}

std::unique_ptr<RegistryStore> openRegistryStore() {
    // Each store keeps the path that is current when it is opened; a later setDefaultFilePath does
    // not change it.
    return std::make_unique<FileRegistryStore>(FileRegistryStore::defaultFilePath());
}

} // namespace qm
