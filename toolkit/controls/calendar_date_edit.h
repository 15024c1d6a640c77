#pragma once

#include <QDateEdit>

namespace toolkit {

// The date editor of the date edits. An empty edit holds its earliest day
// (September 1752), and its calendar would open there: a user would page
// through centuries to reach a day worth picking. Opened on an empty edit,
// the calendar shows today's month instead; nothing is picked until the
// user picks.
class TCalendarDateEdit : public QDateEdit {
public:
    using QDateEdit::QDateEdit;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showTodayWhenEmpty();
};

} // namespace toolkit
