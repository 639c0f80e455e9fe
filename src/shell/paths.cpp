/*
 * Resolves Windows-style relative paths under a working directory one component at a time,
 * matching existing entries without regard to case. It also chooses the working book: the INI
 * connection string or the default file.
 */
#include "shell/paths.h"

#include "shell/inifile.h"

#include <QDir>
#include <QFileInfo>

namespace paths {

QString resolve(const QString& workingDirectory, const QString& relativePath) {
    QString current = QDir::cleanPath(workingDirectory);
    // Backslashes become slashes and empty parts are dropped, so doubled or leading separators add
    // nothing.
    const QStringList parts = QString(relativePath).replace('\\', '/').split('/', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        QString next = current + '/' + part;
        // The exact spelling wins when it exists. Otherwise the first case-insensitive entry is
        // used, and a missing component keeps its spelling, as do all later ones.
        if (!QFileInfo::exists(next)) {
            const QStringList entries =
                QDir(current).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            for (const QString& entry : entries) {
                if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                    next = current + '/' + entry;
                    break;
                }
            }
        }
        current = next;
    }
    return current;
}

QString databaseFile(const QString& workingDirectory) {
    const QString server =
        IniFile(resolve(workingDirectory, "SYS_VEXA.INI")).value("数据库", "连接字符串").trimmed();
    // A blank or whitespace-only connection string falls back to the file.
    return server.isEmpty() ? resolve(workingDirectory, "DATA\\DbVexa.mdb") : server;
}

}  // namespace paths
