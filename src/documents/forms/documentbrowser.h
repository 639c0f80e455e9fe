// The history browser of a kind of document: one read-only window over the
// kind's tables — the header boxes of its entry window above, its lines (if
// it has any) below, a navigator, the find dialog and the kind's summary. It
// shows whatever book the connection points at, so in history-data mode the
// chosen month's copy, read again whenever the window is activated. Its
// cursors are read-only: it writes nothing.
#pragma once

#include "database/rowset.h"
#include "documents/forms/headerlayout.h"
#include "shell/appcontext.h"
#include "shell/forms/childwindow.h"

#include <QSize>

#include <functional>

struct DocumentKind;
class DataGrid;
class FieldEdit;
class QLineEdit;
class QPushButton;
class QWidget;

class DocumentBrowser : public ChildWindow {
    Q_OBJECT
public:
    // How quantities and amounts show: nothing for zero.
    static constexpr const char* kQuantity = "0;-0;#";
    static constexpr const char* kMoney = "0.00;-0.00;#";

    struct LineColumn {
        const char* field;
        const char* title;
        int width;
        bool visible = true;
        const char* format = "";
        const char* footer = "";  // the footer's text; with footerSum the sum's format
        bool footerSum = false;
    };
    struct Kind {
        const char* objectName;
        const char* caption;
        const DocumentKind& document;  // its tables and party
        const char* headerOrder;
        const char* headerGroup;  // the title over the header boxes; empty for none
        HeaderLayout boxes;       // the entry window's, all read-only here
        QStringList enterMoves;   // the boxes in which Enter moves to the next control
        QList<LineColumn> lines;  // the lines grid's columns, for a kind with lines
        // The header's party-name field looked up by the party code; null when the header stores the name.
        const char* partyNameLookup;
        // The header fields' titles and display formats, as the entry window has them.
        std::function<void(RowSet& headers)> captionHeaders;
        std::function<void(RowSet& headers, Prompter& prompter, QWidget* parent)> find;
        std::function<void(const AppContext& context, QWidget* parent)> summary;
        QSize size;
    };

    DocumentBrowser(const AppContext& context, const Kind& kind, QWidget* parent = nullptr);
    void activated() override;

    // A kind's find dialog over the headers, and its summary, each shown modally.
    template <typename Finder>
    static void showFinder(RowSet& headers, Prompter& prompter, QWidget* parent) {
        Finder finder(headers, prompter, parent);
        finder.exec();
    }
    template <typename Summary>
    static void showSummary(const AppContext& context, QWidget* parent) {
        Summary summary(context, parent);
        summary.exec();
    }

    RowSet dbm;    // headers
    RowSet dbd;    // the current document's lines
    RowSet dbspk;  // goods
    RowSet dbkhk;  // the kind's parties

    DataGrid* dbg01 = nullptr;  // the lines; none for a kind without lines
    QLineEdit* ljzbz;  // the status box
    QPushButton* btnLocate;
    QPushButton* btnSum;
    FieldEdit* headerBox(const QString& field) const;

private:
    void addLines(const QList<LineColumn>& lines);
    void showStatus();

    AppContext context_;
    QList<FieldEdit*> boxes_;
};
