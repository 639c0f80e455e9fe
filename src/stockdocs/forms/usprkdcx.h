// The history browsers of the stock documents: Tfrmsprkdcx (stock-in) and
// Tfrmspckdcx (stock-out).
#pragma once

#include "documents/forms/documentbrowser.h"

class Tfrmsprkdcx : public DocumentBrowser {
    Q_OBJECT
public:
    explicit Tfrmsprkdcx(const AppContext& context, QWidget* parent = nullptr);
};

class Tfrmspckdcx : public DocumentBrowser {
    Q_OBJECT
public:
    explicit Tfrmspckdcx(const AppContext& context, QWidget* parent = nullptr);
};
