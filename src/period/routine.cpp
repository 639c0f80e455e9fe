/*
 * Reads and writes the work state in System.Sys2, and wraps the book check and a list of
 * statements so that their failures reach the period routines as Stopped.
 */
#include "period/routine.h"

#include "database/bookhealth.h"

namespace period {

QString workState(Database& db) { return db.scalar("select Sys2 from System").toString(); }

void setWorkState(Database& db, const QString& state) {
    db.exec("update System set Sys2 = :state", {{"state", state}});
}

void requireSoundBook(Database& db) {
    try {
        bookhealth::requireSound(db);
    } catch (const DbError& e) {
        // Only a file that is not a database becomes a refusal, its message split into lines; any
        // other DbError is passed on unchanged.
        if (e.kind() != DbError::Kind::NotADatabase) throw;
        throw Stopped(Stopped::Kind::Refused, e.message().split('\n'));
    }
}

void runAsOne(Database& db, const QStringList& statements, const Params& params, const QString& failure) {
    try {
        requireSoundBook(db);
        Database::Transaction tx(db);
        for (const QString& sql : statements) db.exec(sql, params);
        tx.commit();
    } catch (const DbError& e) {
        throw Stopped(Stopped::Kind::Failed, {failure}, e.message());
    }
}

}  // namespace period
