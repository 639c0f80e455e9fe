// Converting a book made before the present page size: its file rewritten
// once, as books are made now, under the same key. It runs as the book is
// first opened by the program or the tool (the only time a shop would expect
// a wait it did not ask for), and only when no other program has the book
// open; otherwise the book keeps working as it is and is converted at a
// later opening.
#pragma once

#include "shell/durablefile.h"

#include <QString>

#include <functional>

namespace bookconversion {

enum class Outcome {
    Unchanged,  // already in the present layout, or not opened here (whoever opens it next tells why)
    Converted,
    InUse,      // another program has the book open: converted at a later opening
    Failed      // the old file untouched and still the book
};

struct Result {
    Outcome outcome = Outcome::Unchanged;
    QString detail;  // why it failed
};

// What the program says while it converts, and after a failure.
inline const QString kConverting = "正在把数据库文件转换为新的格式，请等待....";
inline const QString kFailed = "数据库文件未能转换为新的格式，仍然使用原来的数据库文件。";
inline const QString kConverted = "数据库文件已转换为新的格式。";

class Conversion {
public:
    explicit Conversion(const QString& file) : file_(file) {}

    // The rewritten file is made beside the book and checked (the engine's
    // full check, every table's rows counted, the audit finding what it finds
    // in the old file) before it replaces the book in one rename; until then
    // the old file is the book, and on any failure it stays so, untouched.
    // `starting` is told once the conversion begins (to show a wait box).
    Result run(const std::function<void()>& starting = {});

    // Puts the checked file in the book's place: synced, renamed over it, the
    // folder synced. Returns why it failed, empty on success. A test puts a
    // failing one here.
    std::function<QString(const QString& temporary, const QString& target)> placeFile =
        [](const QString& temporary, const QString& target) { return durable::moveIntoPlace(temporary, target); };

private:
    QString file_;
};

}  // namespace bookconversion
