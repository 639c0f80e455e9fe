/*
 * Owns the connection and the System configuration row. Each open closes both first, so the cursor
 * never outlives its connection. A normal open upgrades the schema, while a history open guards
 * the file so only the two session statements are accepted.
 */
#include "shell/udbm.h"

#include "database/bookhealth.h"
#include "database/schema.h"
#include "shell/paths.h"
#include "shell/session.h"

#include <QDateTime>

// dbapp is declared before config, so it exists when config binds to it; config is opened only
// after a connection opens.
Tfdbm::Tfdbm(Session& session) : config(dbapp), session_(session) { config.setTable("System"); }

Tfdbm::~Tfdbm() { close(); }

QString Tfdbm::databaseFile() const { return paths::databaseFile(session_.workingDirectory()); }

void Tfdbm::open() { reopen(databaseFile()); }

void Tfdbm::reopen(const QString& path) {
    close();
    dbapp.open(path);
    schema::upgrade(dbapp);
    config.open();
}

void Tfdbm::openHistory(const QString& path) {
    close();
    // No schema upgrade here, so the month copy stays as it was written.
    dbapp.openGuarded(path, {kWorkLogInsert, kLoggedInUpdate});
    config.open();
}

void Tfdbm::close() {
    // The cursor is closed before the connection it reads from.
    config.close();
    dbapp.close();
}

void Tfdbm::writeWorkLog(const QString& text) {
    writeWorkLog(session_.loginName(), session_.operatorName(), text);
}

void Tfdbm::writeWorkLog(const QString& loginName, const QString& operatorName, const QString& text) {
    dbapp.exec(kWorkLogInsert,
               {{"logname", loginName.left(8)},
                {"name", operatorName.left(8)},
                {"optime", QDateTime::currentDateTime()},
                {"operation", text.left(50)}});
}

void Tfdbm::requireSoundOncePerLogin() {
    // The flag is set only when requireSound returns; after a throw it stays unset, so the next
    // posting checks again.
    if (session_.bookFoundSound()) return;
    bookhealth::requireSound(dbapp);
    session_.setBookFoundSound();
}

QString Tfdbm::workState() {
    // Period routines change Sys2 with statements; read the row afresh.
    config.refresh();
    return config.value("Sys2").toString();
}
