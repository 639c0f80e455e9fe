#include "database/bookclaim.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <map>
#include <mutex>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace bookclaim {
namespace {

// One descriptor of each claimed folder for the whole program: the kernel's
// claims belong to a descriptor, and two of this program's own would stand
// in each other's way.
struct Folder {
    int fd = -1;
    int shared = 0;  // this program's openings
    bool sole = false;
};

std::mutex guard;
std::map<QString, Folder> folders;

QString folderOf(const QString& file) { return QFileInfo(QFileInfo(file).absolutePath()).canonicalFilePath(); }

int openFolder(const QString& folder) {
    return folder.isEmpty() ? -1 : ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// Waits out a signal that arrives while the claim is waited for.
int claim(int fd, int how) {
    int rc;
    do rc = ::flock(fd, how);
    while (rc != 0 && errno == EINTR);
    return rc;
}

}  // namespace

Shared::Shared(const QString& file) : folder_(folderOf(file)) {
    if (folder_.isEmpty()) return;
    const std::lock_guard lock(guard);
    Folder& entry = folders[folder_];
    if (entry.fd < 0) {
        entry.fd = openFolder(folder_);
        if (entry.fd >= 0 && claim(entry.fd, LOCK_SH) != 0) {
            ::close(entry.fd);
            entry.fd = -1;
        }
        if (entry.fd < 0) {
            folders.erase(folder_);
            folder_.clear();
            return;
        }
    }
    ++entry.shared;
}

Shared::~Shared() {
    if (folder_.isEmpty()) return;
    const std::lock_guard lock(guard);
    Folder& entry = folders[folder_];
    if (--entry.shared > 0 || entry.sole) return;
    ::close(entry.fd);
    folders.erase(folder_);
}

Sole::Sole(const QString& file) {
    const QString folder = folderOf(file);
    const std::lock_guard lock(guard);
    if (folder.isEmpty() || folders.count(folder)) return;  // open in this program
    const int fd = openFolder(folder);
    if (fd < 0) return;
    if (claim(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return;
    }
    folders[folder] = Folder{fd, 0, true};
    folder_ = folder;
}

Sole::~Sole() {
    if (folder_.isEmpty()) return;
    const std::lock_guard lock(guard);
    Folder& entry = folders[folder_];
    entry.sole = false;
    if (entry.shared == 0) {
        ::close(entry.fd);
        folders.erase(folder_);
    } else {
        // Openings made under the sole claim and still open keep a shared one.
        claim(entry.fd, LOCK_SH);
    }
}

}  // namespace bookclaim
