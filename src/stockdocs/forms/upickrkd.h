// The find dialogs of the stock documents: Tfrmpickrkd, Tfrmpickckd.
#pragma once

#include "documents/forms/documentfind.h"

class Tfrmpickrkd : public DocumentFindDialog {
    Q_OBJECT
public:
    Tfrmpickrkd(RowSet& headers, Prompter& prompter, QWidget* parent = nullptr);
};

class Tfrmpickckd : public DocumentFindDialog {
    Q_OBJECT
public:
    Tfrmpickckd(RowSet& headers, Prompter& prompter, QWidget* parent = nullptr);
};
