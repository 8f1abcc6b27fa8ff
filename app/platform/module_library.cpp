#include "platform/module_library.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QMutex>

#include <map>

#if defined(Q_OS_UNIX)
#include <dlfcn.h>
#endif

namespace vp {

namespace {

// The folder of the library or program this code was linked into: the modules are built and
// installed beside the application's library.
QString ownFolder()
{
#if defined(Q_OS_UNIX)
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void *>(&ownFolder), &info) && info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
#endif
    return QString();
}

using Entry = const void *(*)();

} // namespace

const void *moduleTable(const QString &name, const char *entry)
{
    static QMutex lock;
    static std::map<QString, const void *> tables;
    const QMutexLocker locked(&lock);
    const auto known = tables.find(name);
    if (known != tables.end()) return known->second;

    const QString file = QStringLiteral("vitrel_pannex_") + name;
    // Beside this code first; then where the build put the modules, for the tests and
    // benchmarks that link the layers themselves.
    QStringList folders = {ownFolder()};
#ifdef VP_MODULE_DIR
    folders << QStringLiteral(VP_MODULE_DIR);
#endif
    const void *table = nullptr;
    for (const QString &folder : std::as_const(folders)) {
        if (folder.isEmpty()) continue;
        QLibrary library(QDir(folder).filePath(file));
        if (!library.load()) continue;
        if (const auto get = reinterpret_cast<Entry>(library.resolve(entry))) table = get();
        if (table) break;
    }
    tables.emplace(name, table);
    return table;
}

} // namespace vp
