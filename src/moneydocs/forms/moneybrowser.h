// The history browsers of receipts and payments, Tfrmskdcx and Tfrmfkdcx
// (twins): one document at a time, read only, with find and the summary.
#pragma once

#include "documents/forms/documentbrowser.h"

// Tfrmskdcx: the receipts of the open book (a month's copy, in history mode).
class Tfrmskdcx : public DocumentBrowser {
    Q_OBJECT
public:
    explicit Tfrmskdcx(const AppContext& context, QWidget* parent = nullptr);
};

// Tfrmfkdcx: the payments of the open book.
class Tfrmfkdcx : public DocumentBrowser {
    Q_OBJECT
public:
    explicit Tfrmfkdcx(const AppContext& context, QWidget* parent = nullptr);
};
