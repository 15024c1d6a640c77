#pragma once
// Named jump labels of one compilation. A jump may name a label before the
// label is defined: the reference waits in the label's queue until
// DefineLabel patches it. Labels are found by name without regard to ASCII
// case and kept in creation order.

#include <QHash>
#include <QString>

#include <deque>
#include <vector>

struct TSimplifiedCode;

// A reference waiting for its label: the referring instruction and its code line.
struct TAddress {
    int Address = -1;
    TSimplifiedCode *Code = nullptr;
};

struct TLabelSpec {
    QString Name;
    // Code line of the label: the index of the last instruction before it,
    // -1 when it stands before the first instruction. Meaningful once Defined.
    int Address = -1;
    bool Defined = false;
    // Pending references in the order they were made.
    std::vector<TAddress> References;
};

class TLabelList {
public:
    TLabelSpec &FindOrCreate(const QString &name);
    TLabelSpec *Find(const QString &name) const;
    int Count() const { return int(labels_.size()); }
    TLabelSpec &Items(int index) { return labels_.at(std::size_t(index)); }
    const TLabelSpec &Items(int index) const { return labels_.at(std::size_t(index)); }
    void Clear();

private:
    // A deque keeps every label in place as more are added, without an
    // allocation per label.
    std::deque<TLabelSpec> labels_;
    QHash<QString, TLabelSpec *> byName_;
};
