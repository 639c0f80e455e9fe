/*
 * Carries out the write-beside-then-rename scheme. temporaryBeside names a file after this
 * process's pid. removeLeftovers deletes such files whose pid is this process's own or no longer
 * running. moveIntoPlace syncs the file, renames it in one step with renameat2 and syncs the
 * folder so the rename itself lasts.
 */
#include "shell/durablefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace durable {

namespace {

QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

bool syncPath(const QString& path, int flags) {
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// Signal 0 only checks that the process exists; EPERM means it exists under another user and so
// still counts as running.
bool running(qint64 pid) { return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM); }

}  // namespace

QString temporaryBeside(const QString& target) {
    return QString("%1.%2.tmp").arg(target).arg(QCoreApplication::applicationPid());
}

void removeLeftovers(const QString& target) {
    const QFileInfo place(target);
    // Matches "book.db.1234.tmp" and its "-journal" companion, ignoring case; the digits are the
    // pid.
    const QRegularExpression leftover("^" + QRegularExpression::escape(place.fileName()) + R"(\.(\d+)\.tmp(-journal)?$)",
                                      QRegularExpression::CaseInsensitiveOption);
    for (const QFileInfo& file : QDir(place.path()).entryInfoList(QDir::Files)) {
        const QRegularExpressionMatch m = leftover.match(file.fileName());
        if (!m.hasMatch()) continue;
        const qint64 pid = m.captured(1).toLongLong();
        if (pid == QCoreApplication::applicationPid() || !running(pid)) QFile::remove(file.filePath());
    }
}

QString moveIntoPlace(const QString& from, const QString& to, bool replace) {
    // Fails before the target is touched, leaving any old file in place.
    if (!syncPath(from, O_RDONLY)) return QString("无法把 %1 写入磁盘: %2").arg(from, systemError());
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    // With RENAME_NOREPLACE the rename fails when `to` already exists, instead of overwriting it.
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), replace ? 0 : RENAME_NOREPLACE) != 0)
        return QString("无法把 %1 改名为 %2: %3").arg(from, to, systemError());
    if (!syncPath(QFileInfo(to).path(), O_RDONLY | O_DIRECTORY))
        return QString("无法把目录 %1 写入磁盘: %2").arg(QFileInfo(to).path(), systemError());
    return {};
}

}  // namespace durable
