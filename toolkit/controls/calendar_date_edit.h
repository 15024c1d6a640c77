#pragma once

#include <QDateEdit>

class QCalendarWidget;

namespace toolkit {

// The date editor of the date edits, with its calendar to drop down. An
// empty edit holds its earliest day (September 1752), and its calendar
// would show that month: a user would page through centuries to reach a day
// worth picking. While the edit is empty its calendar shows today's month
// instead, however often the editor puts the calendar back on its date
// (each opening, a change of focus); nothing is picked until the user picks.
class TCalendarDateEdit : public QDateEdit {
public:
    explicit TCalendarDateEdit(QWidget *parent = nullptr);

private:
    void pageShown(int year, int month);

    QCalendarWidget *calendar_ = nullptr;
};

} // namespace toolkit
