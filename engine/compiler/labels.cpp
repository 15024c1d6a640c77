/*
 * Stores labels in a deque, so the pointers in byName_ stay valid as labels are added, and indexes
 * them by upper-cased name; look-ups fold the name into a stack buffer rather than building a new
 * string.
 */
#include "engine/compiler/labels.h"

#include "rtl/string_routines.h"

#include <array>

namespace {

// A label's key folded on the stack for a look-up: a compilation looks up
// thousands of labels and stores each key only once.
class FoldedLookupKey {
public:
    explicit FoldedLookupKey(const QString &name)
    {
        // Names longer than the 64-character buffer fall back to rtl::UpperCase.
        if (name.size() > qsizetype(buffer_.size())) {
            key_ = rtl::UpperCase(name);
            return;
        }
        for (qsizetype i = 0; i < name.size(); ++i) {
            const char16_t c = name[i].unicode();
            // Only ASCII a–z fold: 'q' (113) becomes 'Q' (81).
            buffer_[std::size_t(i)] = c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
        }
        // fromRawData does not copy, so key_ is valid only while this object and its buffer live.
        key_ = QString::fromRawData(reinterpret_cast<const QChar *>(buffer_.data()), name.size());
    }
    FoldedLookupKey(const FoldedLookupKey &) = delete;
    FoldedLookupKey &operator=(const FoldedLookupKey &) = delete;

    const QString &key() const { return key_; }

private:
    std::array<char16_t, 64> buffer_;
    QString key_;
};

} // namespace

TLabelSpec &TLabelList::FindOrCreate(const QString &name)
{
    if (TLabelSpec *label = Find(name))
        return *label;
    TLabelSpec &result = labels_.emplace_back();
    result.Name = name;
    byName_.insert(rtl::UpperCase(name), &result);
    return result;
}

TLabelSpec *TLabelList::Find(const QString &name) const
{
    const FoldedLookupKey folded(name);
    return byName_.value(folded.key());
}

void TLabelList::Clear()
{
    byName_.clear();
    labels_.clear();
}
