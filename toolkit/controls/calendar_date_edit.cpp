#include "toolkit/controls/calendar_date_edit.h"

#include "rtl/date_time.h"

#include <QCalendarWidget>

namespace toolkit {

void TCalendarDateEdit::mousePressEvent(QMouseEvent *event)
{
    QDateEdit::mousePressEvent(event);
    showTodayWhenEmpty();
}

void TCalendarDateEdit::keyPressEvent(QKeyEvent *event)
{
    QDateEdit::keyPressEvent(event);
    showTodayWhenEmpty();
}

void TCalendarDateEdit::showTodayWhenEmpty()
{
    // The popup is made on first opening, as a child of the edit; looking it
    // up (rather than asking for it) does not make one.
    auto *calendar = findChild<QCalendarWidget *>();
    if (!calendar || !calendar->isVisible() || date() != minimumDate())
        return;
    const QDate today = rtl::QDateTimeFromDateTime(rtl::Date()).date();
    calendar->setCurrentPage(today.year(), today.month());
}

} // namespace toolkit
