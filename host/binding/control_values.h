#pragma once
// Reading and writing the value of a bound input control through its
// published properties, so that every class of a kind is served the same
// way: Text (memos), ItemIndex (combo boxes), DateTime or Date (date edits
// and pickers, as a date serial, a date-time or a date).

#include "rtl/date_time.h"

#include <QString>

class QObject;

namespace host {

QString ControlText(const QObject &control);
void SetControlText(QObject &control, const QString &text);
int ControlItemIndex(const QObject &control);
void SetControlItemIndex(QObject &control, int index);
rtl::DateTime ControlDateTime(const QObject &control);
void SetControlDateTime(QObject &control, rtl::DateTime value);
// TagString of the control; empty for objects that carry none.
QString ControlTagText(const QObject &control);
void SetControlTagText(QObject &control, const QString &text);

} // namespace host
