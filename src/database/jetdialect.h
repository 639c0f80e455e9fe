// The Jet dialect step: every statement passes through it before the engine sees it.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// What differs between engines in the words the dialect step writes; the
// embedded engine's are the defaults, another engine gives its own.
struct JetWords {
    QString trueWord = "1";
    QString falseWord = "0";
    // [Name] as the engine names it: kept, or quoted in lower case for an
    // engine that folds unquoted names to lower case (so both spellings meet).
    bool lowerQuotedNames = false;
    // Stored definitions' types, by Jet's name in lower case ("text" is Text(n)).
    QHash<QString, QString> types = {
        {"short", "INTEGER"},  {"long", "INTEGER"},    {"integer", "INTEGER"},  {"byte", "INTEGER"},
        {"counter", "INTEGER"}, {"logical", "BOOLEAN"}, {"yesno", "BOOLEAN"},   {"bit", "BOOLEAN"},
        {"memo", "TEXT"},      {"longtext", "TEXT"},   {"double", "REAL"},      {"float", "REAL"},
        {"single", "REAL"},    {"currency", "REAL"},   {"datetime", "DATETIME"}, {"date", "DATETIME"},
    };
    // Text(n): its width kept or left to the column's check; how it compares.
    QString textType = "TEXT";
    bool keepTextWidth = true;
    QString textCollation = " COLLATE NOCASE";
};

// Rewrites what the engine lacks and leaves the rest alone:
// - "…" string literals become '…' (Jet quotes strings either way);
// - #…# date literals (#2003-07-01#, #07/01/2003#, with or without a time)
//   become 'yyyy-MM-dd HH:mm:ss' texts, the form dates are stored in;
// - True / False become 1 / 0;
// - in "alter table" and "create table", the Jet type names (Short, Long,
//   logical, Yes/No, Text(n), Memo, Double, DateTime…) become the declared
//   types the data layer converts by.
// - Jet's operators become calls of its operator functions, their operands
//   found by Jet's precedence: a & b jet_concat(a, b), a + b jet_add(a, b),
//   a Mod b jet_mod(a, b), a \ b jet_intdiv(a, b) (see jetfunctions.h); in
//   stored definitions (create, alter) & is the engine's || and + its own;
// - TOP n becomes a limit at the end of its select; DISTINCTROW is dropped;
// - Left(, Right(, IsNull( and Asc( become jet_left( … (the engine reads the
//   bare words as joins, a test for Null, an order), Date() and Now() the
//   engine's jet_date() and jet_now().
// Single-quoted literals, [bracketed] names and :parameters pass unchanged.
QString translateJetSql(const QString& jetSql, const JetWords& words = {});

// The statements of a text that holds several, split at the semicolons that
// stand outside literals, [names] and comments; pieces holding nothing but
// blanks and comments are left out.
QStringList splitJetStatements(const QString& jetSql);
