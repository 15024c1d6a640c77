#pragma once
// Reading and writing the value of a bound input control through its
// published properties, so that every class of a kind is served the same
// way: Text (memos), ItemIndex (combo boxes), DateTime or Date (date edits
// and pickers, as a date serial, a date-time or a date).

#include "rtl/date_time.h"

#include <QString>

#include <optional>

class QObject;

namespace host {

QString ControlText(const QObject &control);
void SetControlText(QObject &control, const QString &text);
int ControlItemIndex(const QObject &control);
void SetControlItemIndex(QObject &control, int index);
rtl::DateTime ControlDateTime(const QObject &control);
void SetControlDateTime(QObject &control, rtl::DateTime value);
// A date control's date; nullopt when it shows none (its IsEmpty is set, or
// it holds the empty-date marker of field_dates.h).
std::optional<rtl::DateTime> ControlDate(const QObject &control);
// nullopt shows no date: IsEmpty where the class has it, else the marker.
void SetControlDate(QObject &control, const std::optional<rtl::DateTime> &value);
// TagString of the control; empty for objects that carry none.
QString ControlTagText(const QObject &control);
void SetControlTagText(QObject &control, const QString &text);

} // namespace host
