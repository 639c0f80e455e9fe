// Claims on the folder a book's file lies in, among the programs of this
// computer. Every opening of a book holds a shared claim for as long as it
// stays open; replacing a book's file by a rewritten one needs the sole
// claim, since a program that had the old file open would go on writing into
// a file no longer under the book's name. The engine's own locks cannot tell
// this: a program holds none of them between its transactions.
#pragma once

#include <QString>

namespace bookclaim {

// Held from construction to destruction. Waits while another program holds
// the sole claim (a conversion under way), so what is opened afterwards is
// the file as it then is. A folder that cannot be claimed (no right to read
// it) is opened without a claim, as before claims were made.
class Shared {
public:
    explicit Shared(const QString& file);
    ~Shared();
    Shared(const Shared&) = delete;
    Shared& operator=(const Shared&) = delete;

private:
    QString folder_;
};

// Taken without waiting: held() is false while another program, or another
// opening in this one, has a book of the folder open. While it is held, this
// program's own openings (the book to be rewritten, the rewritten file) go on
// under it.
class Sole {
public:
    explicit Sole(const QString& file);
    ~Sole();
    Sole(const Sole&) = delete;
    Sole& operator=(const Sole&) = delete;
    bool held() const { return !folder_.isEmpty(); }

private:
    QString folder_;
};

}  // namespace bookclaim
