#include "support/testdatabase.h"

#include "database/schema.h"
#include "shell/inifile.h"
#include "shell/paths.h"

#include <QCoreApplication>
#include <QDir>

#include <atomic>

namespace {

// QUORVEL_TEST_SERVER, when set, names a server (tests/support/pgserver.sh
// starts one): each test book is then a new database on it, named in the
// working directory's SYS_VEXA.INI as a workstation names its shop's book.
QString testServer() { return qEnvironmentVariable("QUORVEL_TEST_SERVER"); }

QString serverDatabaseName() {
    static std::atomic<int> books = 0;
    return QString("quorvel_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(++books);
}

void onServer(const QString& statement) {
    Database server;
    server.open(testServer());
    server.exec(statement);
}

}  // namespace

TestDatabase::TestDatabase() {
    QDir(dir_.path()).mkpath("DATA");
    if (!testServer().isEmpty()) {
        serverDatabase_ = serverDatabaseName();
        onServer(QString("create database %1").arg(serverDatabase_));
        IniFile ini(dir_.path() + "/SYS_VEXA.INI");
        ini.setValue("数据库", "连接字符串", testServer() + " dbname=" + serverDatabase_);
        ini.save();
    }
    schema::createDatabase(databaseFile(), kAdminPassword);
    db_.open(databaseFile());
    schema::upgrade(db_);
}

TestDatabase::~TestDatabase() {
    db_.close();
    if (serverDatabase_.isEmpty()) return;
    try {
        // Whatever the test left connected goes with it.
        onServer(QString("drop database %1 with (force)").arg(serverDatabase_));
    } catch (const DbError&) {
    }
}

QString TestDatabase::databaseFile() const { return paths::databaseFile(dir_.path()); }
