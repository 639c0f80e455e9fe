#include "admin/bookconversion.h"

#include "audit/audit.h"
#include "database/bookclaim.h"
#include "database/database.h"

#include <QFile>
#include <QFileInfo>

namespace bookconversion {

Result Conversion::run(const std::function<void()>& starting) {
    // Pages are the encrypted file's own; a server keeps its book its own way.
    if (Database::isServerBook(file_)) return {};
    // Asked for first, so that no other program can open the book between
    // the look at its layout and the end of the conversion.
    const bookclaim::Sole sole(file_);
    Database book;
    try {
        book.open(file_);
        if (!book.olderLayout()) return {};
    } catch (const DbError&) {
        return {};
    }
    if (!sole.held()) return {Outcome::InUse, {}};
    if (starting) starting();

    const QString temporary = durable::temporaryBeside(file_);
    const auto failed = [&temporary](const QString& why) {
        QFile::remove(temporary);
        QFile::remove(temporary + "-journal");
        return Result{Outcome::Failed, why};
    };
    try {
        durable::removeLeftovers(file_);
        book.copyInPresentLayout(temporary);
        Database converted;
        converted.open(temporary);
        if (converted.olderLayout()) return failed("转换后的文件仍是原来的格式");
        if (const QString finding = converted.check(false); finding != "ok")
            return failed("转换后的文件检查出错: " + finding);
        // The old book's own findings, if it has any, come along unchanged;
        // it is read only when the new one is not clean, as it seldom is.
        const audit::Report after = audit::run(converted);
        if (!after.clean() && after.lines() != audit::run(book).lines())
            return failed("转换后的帐套一致性检查结果与原来的不同");
        converted.close();
        book.close();
    } catch (const DbError& e) {
        return failed(e.message());
    }
    // Only syncing the folder fails after the rename: the book is the new file then.
    if (const QString why = placeFile(temporary, file_); !why.isEmpty() && QFileInfo::exists(temporary))
        return failed(why);
    return {Outcome::Converted, {}};
}

}  // namespace bookconversion
