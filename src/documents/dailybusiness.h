// Daily business — new documents, postings, documents read in from files —
// is open only while the work state System.Sys2 is "1". After month-end ("2")
// and month-start ("0") it waits for the start of work, whoever asks: the
// windows, the companion tool, another process on the same book.
#pragma once

#include <QString>

class Database;

namespace dailybusiness {

inline const QString kClosed = "月末处理后还没有开工，不能进行日常业务处理！";

// Whether the book is open for daily business now. Asked inside the write
// transaction that does the business, so that no month-end of another process
// can come between the look and the write.
bool isOpen(Database& db);

}  // namespace dailybusiness
