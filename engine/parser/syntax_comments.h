#pragma once
// Comment delimiter pairs and include buffers of the parser.

#include "engine/parser/ascii.h"

#include <QString>
#include <QVariant>

#include <array>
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
    void Clear()
    {
        items_.clear();
        openings_ = {};
        nonAsciiOpenings_ = false;
    }
    void Add(QString openString, QString closeString, QString priorDelims = {})
    {
        if (!openString.isEmpty()) {
            const char16_t c = openString[0].unicode();
            if (c >= 128) {
                nonAsciiOpenings_ = true;
            } else {
                for (const char16_t variant : {syntax_parser::asciiUpper(c), syntax_parser::asciiLower(c)})
                    openings_[variant >> 6] |= quint64(1) << (variant & 63);
            }
        }
        items_.push_back({std::move(openString), std::move(closeString), std::move(priorDelims)});
    }

    // Whether a comment may open with character c (ASCII letters in either
    // case), so that text is passed over at a glance.
    bool MayOpenWith(char16_t c) const
    {
        return c < 128 ? ((openings_[c >> 6] >> (c & 63)) & 1) != 0 : nonAsciiOpenings_;
    }
    // The first characters of the openings below 128, as a bit set.
    const std::array<quint64, 2> &AsciiOpenings() const { return openings_; }
    bool NonAsciiOpenings() const { return nonAsciiOpenings_; }

private:
    std::vector<TSyntaxComment> items_;
    std::array<quint64, 2> openings_{};
    bool nonAsciiOpenings_ = false;
};

// A text brought into the input by IncludeInput.
struct TInclude {
    QString Name;
    QVariant InfoObject;
    QString InputBuffer;
};
