/*
 * Turns pictures of the run-time library into Qt display formats and builds the date edit, time
 * edit and calendar controls on Qt's widgets. TCustomDateTimeEdit keeps its value as a day serial
 * plus an empty flag, and its Text is always that serial written with the effective format. Script
 * changes go through setSerial with byUser false, which also pushes the value into the view with
 * its signals blocked. User changes come from the view's dateTimeChanged and go through setSerial
 * with byUser true. TCalendar keeps a QDate and mirrors it into a QCalendarWidget the same way.
 */
#include "toolkit/controls/date_time_edit.h"

#include "toolkit/controls/calendar_date_edit.h"

#include "rtl/date_time.h"

#include <QCalendarWidget>
#include <QDateTimeEdit>

#include <cmath>

namespace toolkit {

// ---- pictures ------------------------------------------------------------------------------------------

QString QtDateTimeFormatOf(const QString &picture)
{
    const rtl::FormatSettings &settings = rtl::defaultFormatSettings();
    QString source = picture;
    // The whole-date and whole-time letters stand for the settings' formats.
    source.replace(QStringLiteral("dddddd"), settings.longDateFormat);
    source.replace(QStringLiteral("ddddd"), settings.shortDateFormat);
    // A lone "c", in either case, stands for the short date and the long time joined by a space.
    if (source.compare(QStringLiteral("c"), Qt::CaseInsensitive) == 0)
        source = settings.shortDateFormat + u' ' + settings.longTimeFormat;
    // The whole picture is searched before the scan because the hour letters may come before the
    // am/pm marker, and they must already know to use Qt's 12-hour "h" instead of "H".
    const bool twelveHours = source.contains(QStringLiteral("ampm"), Qt::CaseInsensitive)
                          || source.contains(QStringLiteral("am/pm"), Qt::CaseInsensitive)
                          || source.contains(QStringLiteral("a/p"), Qt::CaseInsensitive);
    QString out;
    QString literal;
    // Wraps the gathered literal text in single quotes, doubling any quote inside, so "o'clock"
    // becomes 'o''clock'.
    auto flushLiteral = [&] {
        if (literal.isEmpty())
            return;
        out += u'\'' + QString(literal).replace(u'\'', QStringLiteral("''")) + u'\'';
        literal.clear();
    };
    // Decides whether "m" means minutes or month: it is true only right after an hour token, so
    // "hh:mm" gives "HH:mm" while a leading "mm" gives "MM"; separators don't reset it.
    bool afterHour = false;
    for (qsizetype i = 0; i < source.size();) {
        const QChar c = source[i];
        const QChar lower = c.toLower();
        // Counts how many times the same letter repeats, ignoring case.
        qsizetype run = 1;
        while (i + run < source.size() && source[i + run].toLower() == lower)
            ++run;
        // Quoted text is copied as a literal up to the matching quote; an unclosed quote takes the
        // rest of the picture.
        if (c == u'"' || c == u'\'') {
            const qsizetype end = source.indexOf(c, i + 1);
            literal += source.mid(i + 1, (end < 0 ? source.size() : end) - i - 1);
            i = end < 0 ? source.size() : end + 1;
            continue;
        }
        // Markers are matched before the letter cases so the "m" and "p" inside "ampm" are not
        // read as month or anything else; all three become Qt's "AP".
        if (source.mid(i, 4).compare(QStringLiteral("ampm"), Qt::CaseInsensitive) == 0
            || source.mid(i, 5).compare(QStringLiteral("am/pm"), Qt::CaseInsensitive) == 0
            || source.mid(i, 3).compare(QStringLiteral("a/p"), Qt::CaseInsensitive) == 0) {
            flushLiteral();
            out += QStringLiteral("AP");
            i += source.mid(i, 4).compare(QStringLiteral("ampm"), Qt::CaseInsensitive) == 0 ? 4
               : source.mid(i, 5).compare(QStringLiteral("am/pm"), Qt::CaseInsensitive) == 0 ? 5
                                                                                              : 3;
            continue;
        }
        QString token;
        switch (lower.unicode()) {
        // Day runs longer than four are cut to four.
        case u'd': token = QString(std::min<qsizetype>(run, 4), u'd'); break;
        case u'm':
            token = afterHour ? QString(std::min<qsizetype>(run, 2), u'm') : QString(std::min<qsizetype>(run, 4), u'M');
            break;
        case u'n': token = QString(std::min<qsizetype>(run, 2), u'm'); break;
        // One or two "y" give "yy"; three or more give "yyyy".
        case u'y': token = run <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy"); break;
        case u'h': token = QString(std::min<qsizetype>(run, 2), twelveHours ? u'h' : u'H'); break;
        case u's': token = QString(std::min<qsizetype>(run, 2), u's'); break;
        // Three or more "z" give milliseconds as "zzz", fewer give "z".
        case u'z': token = run >= 3 ? QStringLiteral("zzz") : QStringLiteral("z"); break;
        // Separators take the settings' characters and go out as quoted literals.
        case u'/': literal += QString(run, settings.dateSeparator); break;
        case u':': literal += QString(run, settings.timeSeparator); break;
        default: literal += source.mid(i, run); break;
        }
        if (!token.isEmpty()) {
            flushLiteral();
            out += token;
            // Any token other than an hour clears afterHour, so after "hh:nn:ss" a later "mm"
            // would be a month.
            afterHour = lower == u'h';
        }
        i += run;
    }
    flushLiteral();
    return out;
}

// ---- TCustomDateTimeEdit --------------------------------------------------------------------------------

TCustomDateTimeEdit::TCustomDateTimeEdit(TComponent *owner, bool time) : TTextControl(owner), time_(time)
{
    SetBounds(0, 0, 100, 22);
    SetCanFocus(true);
    const double now = rtl::Now();
    // A time starts at now cut down to whole seconds of the day (86400 per day); a date starts at
    // today without time.
    serial_ = time ? rtl::TimeOf(std::floor(now * 86400) / 86400) : rtl::DateOf(now);
    // Fills Text before any view exists.
    showValue();
}

QDateTimeEdit *TCustomDateTimeEdit::editor() const { return static_cast<QDateTimeEdit *>(existingView()); }

QString TCustomDateTimeEdit::effectiveFormat() const
{
    if (!format_.isEmpty())
        return format_;
    const rtl::FormatSettings &settings = rtl::defaultFormatSettings();
    return time_ ? settings.longTimeFormat : settings.shortDateFormat;
}

QWidget *TCustomDateTimeEdit::createView()
{
    // A date edit gets a calendar popup, a time edit does not.
    QDateTimeEdit *view = time_ ? static_cast<QDateTimeEdit *>(new QTimeEdit) : new TCalendarDateEdit;
    view->setCalendarPopup(!time_);
    view->setDisplayFormat(QtDateTimeFormatOf(effectiveFormat()));
    // The blank special text shows whenever the view sits at its minimum, which is how the empty
    // state is displayed.
    view->setSpecialValueText(QStringLiteral(" "));
    const QDateTime moment = rtl::QDateTimeFromDateTime(serial_);
    if (empty_)
        view->setDateTime(view->minimumDateTime());
    else if (time_)
        view->setTime(moment.time());
    else
        view->setDate(moment.date());
    connect(view, &QDateTimeEdit::dateTimeChanged, this, [this, view](const QDateTime &value) {
        // The minimum stands for empty, so reaching it in the view never sets a value.
        if (value == view->minimumDateTime())
            return;
        DispatchGuarded([&] {
            // A time is pinned to 30 December 1899 so that only the time of day counts, and a date
            // to midnight; TimeOf and DateOf then keep the matching part.
            setSerial(time_ ? rtl::TimeOf(rtl::DateTimeFromQDateTime(QDateTime(QDate(1899, 12, 30), value.time())))
                            : rtl::DateOf(rtl::DateTimeFromQDateTime(QDateTime(value.date(), QTime(0, 0)))),
                      true);
        });
    });
    return view;
}

void TCustomDateTimeEdit::setSerial(double value, bool byUser)
{
    // Leaving the empty state counts as a change even when the serial is the same.
    const bool changed = value != serial_ || empty_;
    serial_ = value;
    empty_ = false;
    showValue();
    // Only script values are pushed into the view, with its signals blocked so dateTimeChanged
    // does not come back into setSerial; a user's value is already there.
    if (QDateTimeEdit *view = editor(); view && !byUser) {
        const QSignalBlocker quiet(view);
        const QDateTime moment = rtl::QDateTimeFromDateTime(serial_);
        if (time_)
            view->setTime(moment.time());
        else
            view->setDate(moment.date());
    }
    // OnChange is held back while loading.
    if (changed && !IsLoading())
        (void)OnChange.fire(this);
}

void TCustomDateTimeEdit::showValue() { SetText(empty_ ? QString() : rtl::FormatDateTime(effectiveFormat(), serial_)); }

// Updates both Text and the view's display format, each from the effective format.
void TCustomDateTimeEdit::SetFormat(const QString &value)
{
    format_ = value;
    showValue();
    if (QDateTimeEdit *view = editor())
        view->setDisplayFormat(QtDateTimeFormatOf(effectiveFormat()));
}

void TCustomDateTimeEdit::SetIsEmpty(bool value)
{
    // Setting the same state again does nothing, and no OnChange is fired either way.
    if (value == empty_)
        return;
    empty_ = value;
    showValue();
    if (QDateTimeEdit *view = editor()) {
        const QSignalBlocker quiet(view);
        // Empty parks the view at its minimum, where the blank text shows; leaving empty puts the
        // kept serial back.
        view->setDateTime(value ? view->minimumDateTime() : rtl::QDateTimeFromDateTime(serial_));
    }
}

TDateEdit::TDateEdit(TComponent *AOwner) : TCustomDateTimeEdit(AOwner, false) {}

QDate TDateEdit::Date() const { return rtl::QDateTimeFromDateTime(serial()).date(); }

void TDateEdit::SetDate(const QDate &value)
{
    // The date is taken at midnight and reduced to a whole-day serial.
    setSerial(rtl::DateOf(rtl::DateTimeFromQDateTime(QDateTime(value, QTime(0, 0)))), false);
}

TTimeEdit::TTimeEdit(TComponent *AOwner) : TCustomDateTimeEdit(AOwner, true) {}

QTime TTimeEdit::Time() const { return rtl::QDateTimeFromDateTime(serial()).time(); }

void TTimeEdit::SetTime(const QTime &value)
{
    setSerial(rtl::TimeOf(rtl::DateTimeFromQDateTime(QDateTime(QDate(1899, 12, 30), value))), false);
}

// ---- TCalendar -------------------------------------------------------------------------------------------

TCalendar::TCalendar(TComponent *AOwner) : TPresentedControl(AOwner), date_(QDate::currentDate())
{
    SetBounds(0, 0, 230, 190);
    SetCanFocus(true);
}

QWidget *TCalendar::createView()
{
    auto *view = new QCalendarWidget;
    view->setSelectedDate(date_);
    view->setGridVisible(true);
    // A day picked in the widget goes through SetDate, which fires OnChange.
    connect(view, &QCalendarWidget::selectionChanged, this, [this, view] {
        DispatchGuarded([&] { SetDate(view->selectedDate()); });
    });
    // OnDateSelected fires on every click, even on the already selected day, where SetDate ignores
    // the equal date and no OnChange follows.
    connect(view, &QCalendarWidget::clicked, this, [this] { DispatchGuarded([this] { return OnDateSelected.fire(this); }); });
    return view;
}

void TCalendar::SetDate(const QDate &value)
{
    // Equal and invalid dates are ignored.
    if (value == date_ || !value.isValid())
        return;
    date_ = value;
    if (auto *view = static_cast<QCalendarWidget *>(existingView())) {
        const QSignalBlocker quiet(view);
        view->setSelectedDate(value);
    }
    if (!IsLoading())
        (void)OnChange.fire(this);
}

} // namespace toolkit
