// The Jet dialect step: every statement passes through it before the engine sees it.
#pragma once

#include <QString>
#include <QStringList>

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
QString translateJetSql(const QString& jetSql);

// The statements of a text that holds several, split at the semicolons that
// stand outside literals, [names] and comments; pieces holding nothing but
// blanks and comments are left out.
QStringList splitJetStatements(const QString& jetSql);
