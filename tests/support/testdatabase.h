// A temporary working directory holding a fresh database, opened: a file
// book, or a book on the test server when one is named (see testdatabase.cpp).
#pragma once

#include "database/database.h"

#include <QTemporaryDir>

class TestDatabase {
public:
    static constexpr const char* kAdminPassword = "Adm1n-pw";

    TestDatabase();
    ~TestDatabase();
    QString workingDirectory() const { return dir_.path(); }
    QString databaseFile() const;
    Database& db() { return db_; }

private:
    QTemporaryDir dir_;
    Database db_;
    QString serverDatabase_;  // the test book's database on a test server; empty for a file book
};
