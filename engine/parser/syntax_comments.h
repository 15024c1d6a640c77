#pragma once
// Comment delimiter pairs and include buffers of the parser.

#include <QString>
#include <QVariant>
#include <vector>

struct TSyntaxComment {
    QString OpenString;
    QString CloseString;
    // One of these characters must precede the opening (empty: any, and the
    // very start of the text always qualifies).
    QString PriorDelims;
};

class TSyntaxComments {
public:
    int Count() const { return int(items_.size()); }
    const TSyntaxComment &Items(int index) const { return items_[std::size_t(index)]; }
    void Clear() { items_.clear(); }
    void Add(QString openString, QString closeString, QString priorDelims = {})
    {
        items_.push_back({std::move(openString), std::move(closeString), std::move(priorDelims)});
    }

private:
    std::vector<TSyntaxComment> items_;
};

// A text brought into the input by IncludeInput.
struct TInclude {
    QString Name;
    QVariant InfoObject;
    QString InputBuffer;
};
