#include "toolkit/controls/calendar_date_edit.h"

#include "rtl/date_time.h"

#include <QCalendarWidget>

namespace toolkit {

TCalendarDateEdit::TCalendarDateEdit(QWidget *parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
    // The editor moves the calendar's page to the edit's date whenever it
    // syncs the two, which it does without telling the edit: the calendar
    // tells. Heard before the calendar is handed over, whose handing over
    // syncs it the first time.
    calendar_ = new QCalendarWidget(this);
    connect(calendar_, &QCalendarWidget::currentPageChanged, this,
            [this](int year, int month) { pageShown(year, month); });
    setCalendarWidget(calendar_);
}

void TCalendarDateEdit::pageShown(int year, int month)
{
    const QDate earliest = minimumDate();
    if (date() != earliest || year != earliest.year() || month != earliest.month())
        return;
    const QDate today = rtl::QDateTimeFromDateTime(rtl::Date()).date();
    calendar_->setCurrentPage(today.year(), today.month());
}

} // namespace toolkit
