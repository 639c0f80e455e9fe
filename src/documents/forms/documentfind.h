// The find dialog of a kind of document: moves the caller's header cursor
// to the number typed; whatever row is current when it closes stays current.
// Tfrmpkdjhm is the number picker the summaries of every kind share.
#pragma once

#include <QDialog>

class DataGrid;
class Prompter;
class QLineEdit;
class RowSet;

class DocumentFindDialog : public QDialog {
    Q_OBJECT
public:
    struct Kind {
        const char* objectName;
        const char* caption;
        const char* label;
        const char* groupTitle;
        QList<const char*> columns;  // titled as the caller's cursor titles them
        // Titles for the columns a caller's cursor leaves untitled (a
        // summary's own cursor over the documents), in the columns' order.
        QList<const char*> untitled = {};
    };
    DocumentFindDialog(const Kind& kind, RowSet& headers, const QString& numberField, Prompter& prompter,
                       QWidget* parent = nullptr);

    QLineEdit* Edit1;  // the number searched for
    DataGrid* grid;

    // The search key of a typed text: left-padded with "0" to nine characters.
    static QString searchKey(const QString& typed);

private:
    RowSet& headers_;
    QString numberField_;
};

class Tfrmpkdjhm : public DocumentFindDialog {
    Q_OBJECT
public:
    Tfrmpkdjhm(RowSet& headers, Prompter& prompter, QWidget* parent = nullptr);
};
