#pragma once
// Text order as AnsiCompareStr / AnsiCompareText give it (the collation of
// the format settings' locale), with the collator made once per thread
// instead of once per comparison: lists compare thousands of lines.

#include <QString>

class QCollator;

namespace toolkit {

// Negative, zero or positive.
int CollateText(const QString &s1, const QString &s2, Qt::CaseSensitivity cs);
// The collator behind CollateText (for sort keys of many lines).
const QCollator &SharedCollator(Qt::CaseSensitivity cs);

} // namespace toolkit
