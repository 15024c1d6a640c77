#pragma once
// The load options of a chart: which members of each JSON object hold a
// point's value, its label and its colour, how values are written, and
// whether the Y axis starts at zero. TMvChart makes a TMvChartLoadOptions
// for every load from its own properties.

#include "toolkit/component.h"

namespace host {

class TUxChartLoadOptions : public toolkit::TPersistent {
    Q_OBJECT
    Q_PROPERTY(QString ValueMember MEMBER ValueMember)
    Q_PROPERTY(QString LabelMember MEMBER LabelMember)
    Q_PROPERTY(QString ColorMember MEMBER ColorMember)
    Q_PROPERTY(QString ValueFormat MEMBER ValueFormat)
    Q_PROPERTY(bool YRangeFromZero MEMBER YRangeFromZero)

public:
    Q_INVOKABLE TUxChartLoadOptions() = default;

    QString ValueMember;
    QString LabelMember;
    QString ColorMember = QStringLiteral("color");
    // How value labels are written.
    QString ValueFormat = QStringLiteral("#0.0");
    bool YRangeFromZero = false;
};

// Adds nothing (and no tag fields).
class TMvChartLoadOptions : public TUxChartLoadOptions {
    Q_OBJECT

public:
    Q_INVOKABLE TMvChartLoadOptions() = default;
};

} // namespace host
