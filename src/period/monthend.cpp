#include "period/monthend.h"

#include "period/routine.h"
#include "shell/durablefile.h"
#include "shell/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>


namespace period {

namespace {

// Each count compares the status with the text 3, so every document not
// posted counts, voided and audited ones included.
struct DocumentCount {
    const char* sql;
    const char* line;
    const char* numbers;  // the same documents' numbers, lowest first
    const char* word;
};
const DocumentCount kCounts[] = {
    {"select count(*) as djcc from asprkd where bzw<>\"3\"", "还有未记帐的入库单,",
     "select DJHM from asprkd where bzw<>\"3\" order by DJHM", "入库单"},
    {"select count(*) as djcc from aspckd where bzw<>\"3\"", "还有未记帐的出库单,",
     "select DJHM from aspckd where bzw<>\"3\" order by DJHM", "出库单"},
    {"select count(*) as djcc from askd where bzw<>\"3\"", "还有未记帐的收款单,",
     "select Djhm from askd where bzw<>\"3\" order by Djhm", "收款单"},
    {"select count(*) as djcc from afkd where bzw<>\"3\"", "还有未记帐的付款单,",
     "select Djhm from afkd where bzw<>\"3\" order by Djhm", "付款单"},
};

// "入库单000000042、000000043等5张": the first few numbers of a kind, and how
// many there are when they are more.
QString firstNumbers(Database& db, const DocumentCount& count, qint64 total) {
    QStringList numbers;
    Statement rows(db, count.numbers);
    while (numbers.size() < MonthEnd::kNumbersNamed && rows.next()) numbers.append(rows.value(0).toString());
    QString text = count.word + numbers.join("、");
    if (total > numbers.size()) text += QString("等%1张").arg(total);
    return text;
}

const char* const kSummaries[] = {
    "insert into  aspmxzm (spbm,rq,zyxx,rksl,cksl,kcsl,kcje,kcjg) select spbm,:xrq as rq,'本月合计' as zyxx,byrksl,bycksl,kcsl,kcje,kcjg from aspkm",
    "insert into  aspmxzm (spbm,rq,zyxx,rksl,cksl,kcsl,kcje,kcjg) select spbm,:xrq as rq,'本月累计' as zyxx,bnrksl,bncksl,kcsl,kcje,kcjg from aspkm",
    "insert into  axslsz (spbm,rq,zyxx,sl,dj,je) select spbm,:xrq as rq,'本月合计' as zyxx,bycksl,0,byxsje from aspkm",
    "insert into  axslsz (spbm,rq,zyxx,sl,dj,je) select spbm,:xrq as rq,'本月累计' as zyxx,bncksl,0,bnxsje from aspkm",
    "insert into abmmxz (dwbh,rq,zyxx,jfje,dfje,jyje) select bm as dwbh,:xrq as rq,'本月合计' as zyxx,byjf,bydf,jyje from abmk",
    "insert into abmmxz (dwbh,rq,zyxx,jfje,dfje,jyje) select bm as dwbh,:xrq as rq,'本月累计' as zyxx,bnjf,bndf,jyje from abmk",
    "insert into agymxz (dwbh,rq,zyxx,jfje,dfje,jyje) select bm as dwbh,:xrq as rq,'本月合计' as zyxx,byjf,bydf,jyje from agys",
    "insert into agymxz (dwbh,rq,zyxx,jfje,dfje,jyje) select bm as dwbh,:xrq as rq,'本月累计' as zyxx,bnjf,bndf,jyje from agys",
};

}  // namespace

QStringList MonthEnd::summaryStatements() {
    QStringList out;
    for (const char* sql : kSummaries) out.append(sql);
    return out;
}

MonthEnd::MonthEnd(Database& db, const QString& workingDirectory, const QDate& businessDate)
    : db_(db), workingDirectory_(workingDirectory), date_(businessDate) {}

QString MonthEnd::backupPath() const { return paths::monthCopyFile(workingDirectory_, date_); }

bool MonthEnd::backupExists() const { return QFileInfo::exists(backupPath()); }

QStringList MonthEnd::unpostedDocuments() {
    QStringList lines, named;
    for (const DocumentCount& count : kCounts) {
        const qint64 total = db_.scalar(count.sql).toLongLong();
        if (total <= 0) continue;
        lines.append(count.line);
        named.append(firstNumbers(db_, count, total));
    }
    if (lines.isEmpty()) return lines;
    // What to post before trying again, so the refusal is not a riddle.
    return lines << kCannotNow << kToPost + named.join("；");
}

QStringList MonthEnd::refusal() {
    if (workState(db_) != "1") return {kNotWorking};
    return unpostedDocuments();
}

void MonthEnd::writeSummaries(Database& db) const {
    // A month closed again (work started anew from state "2") replaces the
    // month's summary rows rather than adding a second set.
    const QDate first(date_.year(), date_.month(), 1);
    const Params month{{"first", first}, {"next", first.addMonths(1)}};
    for (const char* table : {"aspmxzm", "axslsz", "abmmxz", "agymxz"})
        db.exec(QString("delete from %1 where zyxx in ('本月合计', '本月累计') and rq >= :first and rq < :next").arg(table),
                month);
    for (const char* sql : kSummaries) db.exec(sql, {{"xrq", date_}});
}

void MonthEnd::run(bool withBackup, const std::function<void(Stage)>& stage) {
    auto tell = [&stage](Stage s) {
        if (stage) stage(s);
    };
    const auto failed = [](const char* line, const QString& detail) {
        return Stopped(Stopped::Kind::Failed, {line}, detail);
    };
    const QString target = backupPath();
    // The copy is made beside its place and moved into it, synced, before the
    // book commits the month as closed: a failure or a kill at any point
    // leaves the book as it was (with or without a new copy) or the month
    // closed with its copy in place, never closed without it.
    const QString temporary = durable::temporaryBeside(target);
    const bool hadCopy = QFileInfo::exists(target);
    bool copyPlaced = false;
    try {
        // A damaged book is neither closed nor copied as the month's copy.
        requireSoundBook(db_);
        Database::Transaction tx(db_);
        // Asked inside the unit, with the write lock held: nothing may slip in
        // between the checks and the writes.
        if (const QStringList lines = refusal(); !lines.isEmpty()) throw Stopped(Stopped::Kind::Refused, lines);
        tell(Stage::Summaries);
        if (withBackup) {
            tell(Stage::Backup);
            makeCopy(temporary, target);
            copyPlaced = true;
        }
        try {
            writeSummaries(db_);
            setWorkState(db_, "2");
        } catch (const DbError& e) {
            throw failed(kNotCompleted, e.message());
        }
        try {
            tx.commit();
        } catch (const DbError& e) {
            throw failed(kNotCompleted, e.message());
        }
    } catch (const Stopped&) {
        // The book is as it was: a copy this run added for it goes again.
        if (copyPlaced && !hadCopy) QFile::remove(target);
        throw;
    } catch (const DbError& e) {  // checking the book, beginning the unit or reading the counts
        if (copyPlaced && !hadCopy) QFile::remove(target);
        throw failed(kNotCompleted, e.message());
    }
}

void MonthEnd::makeCopy(const QString& temporary, const QString& target) {
    const auto backupFailed = [](const QString& detail) {
        return Stopped(Stopped::Kind::Failed, {kBackupFailed}, detail);
    };
    if (QFileInfo(target).isDir()) throw backupFailed(QString("%1 是一个目录").arg(target));
    QDir().mkpath(QFileInfo(target).path());
    // Left by a run that was killed; with the write lock held no other
    // month-end is at work on them.
    durable::removeLeftovers(target);
    // The book as last committed, then the month's summary rows written
    // into the copy as they are about to be written into the book: the copy
    // holds the month as it is closed, the work state still "1".
    Database copy;
    try {
        db_.copyCommitted(temporary);
        copy.open(temporary);
    } catch (const DbError& e) {
        QFile::remove(temporary);
        throw backupFailed(e.message());
    }
    try {
        Database::Transaction tx(copy);
        writeSummaries(copy);
        tx.commit();
        copy.close();
    } catch (const DbError& e) {
        copy.close();
        QFile::remove(temporary);
        throw Stopped(Stopped::Kind::Failed, {kNotCompleted}, e.message());
    }
    // A journal left beside an older copy (a history session stopped while it
    // wrote its work-log row there) would be played back into the new one.
    QFile::remove(target + "-journal");
    if (const QString why = placeCopy(temporary, target); !why.isEmpty()) {
        QFile::remove(temporary);
        throw backupFailed(why);
    }
}

}  // namespace period
