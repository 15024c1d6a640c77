#pragma once
// Dates and times picked by the user: TDateEdit (with a calendar to drop
// down) and TTimeEdit, whose Text is the value written by Format in the
// run-time library's picture language (the format settings' short date or
// long time format when Format is empty); and TCalendar, a month to pick a
// day from. Date is a date (a day serial without time for scripts), Time a
// time of day. IsEmpty shows no value until one is set or picked.

#include "toolkit/controls/styled_control.h"

#include <QDate>
#include <QTime>

class QDateTimeEdit;
class QCalendarWidget;

namespace toolkit {

class TCustomDateTimeEdit : public TTextControl {
    Q_OBJECT
    Q_PROPERTY(QString Format READ Format WRITE SetFormat)
    Q_PROPERTY(bool IsEmpty READ IsEmpty WRITE SetIsEmpty)

public:
    QString Format() const { return format_; }
    void SetFormat(const QString &value);
    bool IsEmpty() const { return empty_; }
    void SetIsEmpty(bool value);

    TEventSlot<TNotifyEvent> OnChange{this, "OnChange"};

protected:
    TCustomDateTimeEdit(TComponent *owner, bool time);
    QWidget *createView() override;
    // The value as a day serial (dates without time, times without date).
    double serial() const { return serial_; }
    void setSerial(double value, bool byUser);
    QDateTimeEdit *editor() const;

private:
    void showValue();
    QString effectiveFormat() const;

    bool time_;
    double serial_ = 0;
    QString format_;
    bool empty_ = false;
};

class TDateEdit : public TCustomDateTimeEdit {
    Q_OBJECT
    Q_PROPERTY(QDate Date READ Date WRITE SetDate)

public:
    // Today.
    Q_INVOKABLE explicit TDateEdit(toolkit::TComponent *AOwner = nullptr);
    QDate Date() const;
    void SetDate(const QDate &value);
};

class TTimeEdit : public TCustomDateTimeEdit {
    Q_OBJECT
    Q_PROPERTY(QTime Time READ Time WRITE SetTime)

public:
    // Now, to the second.
    Q_INVOKABLE explicit TTimeEdit(toolkit::TComponent *AOwner = nullptr);
    QTime Time() const;
    void SetTime(const QTime &value);
};

class TCalendar : public TPresentedControl {
    Q_OBJECT
    Q_PROPERTY(QDate Date READ Date WRITE SetDate)

public:
    Q_INVOKABLE explicit TCalendar(toolkit::TComponent *AOwner = nullptr);
    QDate Date() const { return date_; }
    void SetDate(const QDate &value);

    TEventSlot<TNotifyEvent> OnChange{this, "OnChange"};
    TEventSlot<TNotifyEvent> OnDateSelected{this, "OnDateSelected"};

protected:
    QWidget *createView() override;

private:
    QDate date_;
};

// A picture of the run-time library ("dd.mm.yyyy hh:nn") as Qt's
// date-time format ("dd.MM.yyyy HH:mm").
QString QtDateTimeFormatOf(const QString &picture);

} // namespace toolkit
