// Choice and entry controls: combo boxes and edits with lines, number
// boxes, date and time edits, the calendar and the search box.

#include "toolkit/controls/combo_box.h"
#include "toolkit/controls/date_time_edit.h"
#include "toolkit/controls/number_box.h"
#include "toolkit/errors.h"
#include "toolkit/testsupport/window_input.h"

#include "rtl/date_time.h"
#include "rtl/format_settings.h"

#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace toolkit {
namespace {

// Sizes and shows the control's view, then waits until the window is exposed so that keys, clicks
// and popups reach a mapped widget. A failed ASSERT in this void helper ends only the helper, not
// the calling test.
void showEntryView(TControl &control)
{
    QWidget *view = control.view();
    view->resize(200, 30);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
}

// Types into an edit's view and ends editing as leaving it would.
void typeAndFinish(TControl &edit, const QString &text)
{
    // The cast holds only for controls whose view is a QLineEdit. selectAll makes the typed text
    // replace what is shown instead of being inserted at the caret.
    auto *line = static_cast<QLineEdit *>(edit.view());
    line->selectAll();
    QTest::keyClicks(line, text);
    // The view never loses focus in the test, so the signal is emitted directly to make the
    // control act as if the user had left the field.
    emit line->editingFinished();
}

// Swaps in a set of default format settings for one scope and puts the saved ones back in its
// destructor. The old settings are therefore restored even when an ASSERT returns early from the
// test body.
class SettingsScope {
public:
    explicit SettingsScope(const rtl::FormatSettings &settings) : saved_(rtl::defaultFormatSettings())
    {
        rtl::setDefaultFormatSettings(settings);
    }
    ~SettingsScope() { rtl::setDefaultFormatSettings(saved_); }

private:
    rtl::FormatSettings saved_;
};

TEST(ComboBox, ItemsSelectionAndTheUsersChoice)
{
    TComboBox combo;
    int changes = 0;
    combo.OnChange = TNotifyEvent([&](QObject *) { ++changes; });
    combo.Items()->SetCommaText(QStringLiteral("red,green,blue"));
    EXPECT_EQ(combo.Count(), 3);
    // With no item chosen, the index is -1 and Selected gives nullptr.
    EXPECT_EQ(combo.ItemIndex(), -1);
    EXPECT_EQ(combo.Selected(), nullptr);
    combo.SetItemIndex(1);
    EXPECT_EQ(combo.Selected()->Text(), QStringLiteral("green"));
    EXPECT_EQ(changes, 1);
    // Inserting at 0 moves "green" from index 1 to 2, and the selection follows the item rather
    // than the number.
    combo.Items()->Insert(0, QStringLiteral("black"));
    EXPECT_EQ(combo.ItemIndex(), 2);
    EXPECT_EQ(combo.Selected()->Text(), QStringLiteral("green"));
    // Deleting the selected item clears the selection. The list is now black, red, blue, so valid
    // indices are 0 to 2 and 3 throws.
    combo.Items()->Delete(2);
    EXPECT_EQ(combo.ItemIndex(), -1);
    EXPECT_THROW(combo.SetItemIndex(3), EListError);
    EXPECT_THROW(combo.ListItems(-1), EListError);

    showEntryView(combo);
    auto *view = static_cast<QComboBox *>(combo.view());
    EXPECT_EQ(view->count(), 3);
    changes = 0;
    // With no current item, Down picks index 0 in the view, and that change reaches the control
    // and fires OnChange once.
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(combo.ItemIndex(), 0);
    EXPECT_EQ(changes, 1);
    combo.Clear();
    EXPECT_EQ(view->count(), 0);
    EXPECT_EQ(combo.ItemIndex(), -1);
}

TEST(ComboEdit, TheIndexFollowsTheTextAndTakesALine)
{
    TComboEdit edit;
    edit.Items()->SetCommaText(QStringLiteral("Ankara,Izmir"));
    int changes = 0;
    edit.OnChange = TNotifyEvent([&](QObject *) { ++changes; });
    // Choosing an index copies the item's text into Text and counts as one change.
    edit.SetItemIndex(1);
    EXPECT_EQ(edit.Text(), QStringLiteral("Izmir"));
    EXPECT_EQ(changes, 1);
    // A text that matches no item leaves no index selected.
    edit.SetText(QStringLiteral("Bursa"));
    EXPECT_EQ(edit.ItemIndex(), -1);
    EXPECT_THROW(edit.SetItemIndex(2), EListError);
}

TEST(SearchBox, TheClearButtonEmptiesTheText)
{
    TSearchBox search;
    showEntryView(search);
    search.SetText(QStringLiteral("abc"));
    int changes = 0;
    search.OnChangeTracking = TNotifyEvent([&](QObject *) { ++changes; });
    // Found by the object name that QLineEdit gives to its clear-button action.
    auto *clear = search.view()->findChild<QAction *>(QStringLiteral("_q_qlineeditclearaction"));
    ASSERT_NE(clear, nullptr);
    clear->trigger();
    EXPECT_EQ(search.Text(), QString());
    // Clearing by the button counts as one tracked change.
    EXPECT_EQ(changes, 1);
}

TEST(NumberBox, ValuesStayWithinBoundsAndTypedTextBecomesTheValue)
{
    // Turkish settings use a comma as the decimal mark, as the expected texts show.
    SettingsScope turkish(rtl::turkishFormatSettings());
    TNumberBox box;
    EXPECT_EQ(box.Text(), QStringLiteral("0"));
    box.SetValue(150);
    // 150 is above the box's upper bound, so the value is held at 100.
    EXPECT_EQ(box.Value(), 100);
    EXPECT_EQ(box.Text(), QStringLiteral("100"));
    box.SetValueType(TCustomEditBox::TNumValueType::Float);
    box.SetDecimalDigits(1);
    box.SetValue(12.345);
    // 12.345 with one decimal digit shows as 12,3.
    EXPECT_EQ(box.Text(), QStringLiteral("12,3"));
    showEntryView(box);
    int changes = 0;
    box.OnChange = TNotifyEvent([&](QObject *) { ++changes; });
    struct Case {
        const char *typed;
        double value;
        const char *shown;
    };
    // Either decimal mark is read; what is no number puts the value back.
    for (const Case &c : {Case{"7,25", 7.25, "7,3"}, Case{"8.5", 8.5, "8,5"}, Case{"abc", 8.5, "8,5"},
                          Case{"-4", 0, "0,0"}}) {
        SCOPED_TRACE(c.typed);
        typeAndFinish(box, QString::fromUtf8(c.typed));
        EXPECT_EQ(box.Value(), c.value);
        EXPECT_EQ(box.Text(), QString::fromUtf8(c.shown));
    }
    // Three typed values change the value (7.25, 8.5 and 0), and "abc" changes nothing new, so
    // only a lower bound is checked.
    EXPECT_GE(changes, 3);

    TSpinBox spin;
    // The maximum is 2, so the third step up from 0 is held at 2 and one step down gives 1.
    spin.SetMax(2);
    spin.Step(true);
    spin.Step(true);
    spin.Step(true);
    EXPECT_EQ(spin.Value(), 2);
    spin.Step(false);
    EXPECT_EQ(spin.Text(), QStringLiteral("1"));
}

TEST(DateTimeEdit, PicturesBecomeQtFormats)
{
    SettingsScope english(rtl::englishFormatSettings());
    // Per case: mm is the month except after an hour, where it is minutes; nn is minutes; hh
    // becomes 24-hour HH unless ampm (AP) is present; separators are quoted; and a quoted word
    // such as 'at' is kept as literal text.
    const std::pair<const char *, const char *> cases[] = {
        {"dd.mm.yyyy", "dd'.'MM'.'yyyy"},
        {"d/m/yy", "d'/'M'/'yy"},
        {"hh:nn:ss", "HH':'mm':'ss"},
        {"h:mm ampm", "h':'mm' 'AP"},
        {"dddd d mmmm", "dddd' 'd' 'MMMM"},
        {"yyyy-mm-dd 'at' hh:nn", "yyyy'-'MM'-'dd' at 'HH':'mm"},
    };
    for (const auto &[picture, qt] : cases)
        EXPECT_EQ(QtDateTimeFormatOf(QString::fromUtf8(picture)), QString::fromUtf8(qt)) << picture;
}

// An empty date holds the editor's earliest day; its calendar must still
// open where a user picks days, and a held date's calendar at that date.
TEST(DateTimeEdit, TheCalendarOpensAtTodayWhenEmptyAndAtTheDateHeld)
{
    // Today's date comes from the library's date source, converted to a QDate for the comparisons.
    const QDate today = rtl::QDateTimeFromDateTime(rtl::Date()).date();
    struct Case {
        const char *name;
        bool empty;
        QDate shown;
    };
    const Case cases[] = {{"empty", true, today}, {"held", false, QDate(2024, 3, 9)}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TDateEdit date;
        date.SetDate(QDate(2024, 3, 9));
        // The date is set first in both cases, so only the emptiness decides where the calendar
        // opens.
        date.SetIsEmpty(c.empty);
        showEntryView(date);
        QCalendarWidget *calendar = windowinput::OpenCalendarOf(date);
        ASSERT_NE(calendar, nullptr);
        EXPECT_EQ(calendar->yearShown(), c.shown.year());
        EXPECT_EQ(calendar->monthShown(), c.shown.month());
        EXPECT_EQ(date.IsEmpty(), c.empty) << "opening the calendar picks nothing";
        calendar->window()->close();
    }
    // A field emptied while its calendar is open (a script clears it): the
    // editor puts the calendar back on the field's date, its earliest day;
    // the calendar stays at today's month.
    TDateEdit date;
    date.SetDate(QDate(2024, 3, 9));
    showEntryView(date);
    QCalendarWidget *calendar = windowinput::OpenCalendarOf(date);
    ASSERT_NE(calendar, nullptr);
    date.SetIsEmpty(true);
    EXPECT_EQ(calendar->yearShown(), today.year());
    EXPECT_EQ(calendar->monthShown(), today.month());
    calendar->window()->close();
}

TEST(DateTimeEdit, DatesAndTimesShowByTheirFormatAndReportChanges)
{
    SettingsScope turkish(rtl::turkishFormatSettings());
    TDateEdit date;
    int changes = 0;
    date.OnChange = TNotifyEvent([&](QObject *) { ++changes; });
    date.SetDate(QDate(2024, 3, 9));
    // In the Turkish short date the day has no leading zero but the month does.
    EXPECT_EQ(date.Text(), QStringLiteral("9.03.2024"));
    date.SetFormat(QStringLiteral("yyyy-mm-dd"));
    EXPECT_EQ(date.Text(), QStringLiteral("2024-03-09"));
    date.SetIsEmpty(true);
    EXPECT_EQ(date.Text(), QString());
    // Over SetDate, SetFormat and SetIsEmpty, only one OnChange is counted.
    EXPECT_EQ(changes, 1);
    showEntryView(date);
    // Setting the date on the view, as a user would, fills the field again and counts as a second
    // change.
    static_cast<QDateEdit *>(date.view())->setDate(QDate(2025, 1, 31));
    EXPECT_EQ(date.Date(), QDate(2025, 1, 31));
    EXPECT_FALSE(date.IsEmpty());
    EXPECT_EQ(date.Text(), QStringLiteral("2025-01-31"));
    EXPECT_EQ(changes, 2);

    TTimeEdit time;
    time.SetFormat(QStringLiteral("hh:nn"));
    time.SetTime(QTime(7, 5, 30));
    // The hh:nn format hides the seconds in the text, but Time still holds 7:05:30.
    EXPECT_EQ(time.Text(), QStringLiteral("07:05"));
    EXPECT_EQ(time.Time(), QTime(7, 5, 30));

    TCalendar calendar;
    calendar.SetDate(QDate(2024, 2, 29));
    showEntryView(calendar);
    int picked = 0;
    calendar.OnChange = TNotifyEvent([&](QObject *) { ++picked; });
    // A date picked in the calendar view reaches Date and fires OnChange once.
    static_cast<QCalendarWidget *>(calendar.view())->setSelectedDate(QDate(2024, 3, 1));
    EXPECT_EQ(calendar.Date(), QDate(2024, 3, 1));
    EXPECT_EQ(picked, 1);
}

} // namespace
} // namespace toolkit
