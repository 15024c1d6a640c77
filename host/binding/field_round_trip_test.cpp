// A record opened in a form and saved without touching a control keeps that
// field exactly, whatever its type, value and the user's locale; a value the
// user changes is stored in the same form under every locale.
#include "host/binding/field_dates.h"
#include "host/binding/form_binding.h"
#include "host/binding/testsupport/binding_fixtures.h"
#include "host/controls/skin/skin_edit.h"
#include "host/controls/wrappers/text_wrappers.h"
#include "rtl/date_time.h"
#include "toolkit/controls/combo_box.h"
#include "toolkit/controls/date_time_edit.h"
#include "toolkit/data/strings.h"

#include <QDate>

#include <gtest/gtest.h>

#include <functional>

using namespace bindingtest;
using host::controls::TMvSkinFMXEdit;
using host::controls::TSkinFMXDateEdit;
using host::controls::TSkinFMXEdit;
using platform::FieldType;

namespace {

using MakeControl = std::function<toolkit::TComponent &(toolkit::TComponent &form, const QString &name)>;

// Each factory returns a maker that adds one kind of control to the form under the given name, so
// the binding pairs it with the same-named field; a case stores the maker and calls it once per
// bind.
MakeControl dateEdit()
{
    return [](toolkit::TComponent &form, const QString &name) -> toolkit::TComponent & {
        return add<TSkinFMXDateEdit>(form, name);
    };
}
MakeControl datePicker()
{
    return [](toolkit::TComponent &form, const QString &name) -> toolkit::TComponent & {
        return add<toolkit::TDateEdit>(form, name);
    };
}
// The filter of digits, point and comma gives the edit the numeric handling the number cases
// expect: shown with separators and two decimals, read back as a number.
MakeControl numericEdit()
{
    return [](toolkit::TComponent &form, const QString &name) -> toolkit::TComponent & {
        auto &edit = add<TSkinFMXEdit>(form, name);
        edit.SetFilterChar(QStringLiteral("0123456789.,"));
        return edit;
    };
}
// This edit has no filter; its float type alone makes FormControlsToDataSet read its text as a
// number.
MakeControl floatEdit()
{
    return [](toolkit::TComponent &form, const QString &name) -> toolkit::TComponent & {
        auto &edit = add<TMvSkinFMXEdit>(form, name);
        edit.BtTypeOfField = host::controls::taFloat;
        return edit;
    };
}
// Two items make indices 0 and 1 valid; the field holds the index, as text in a text column.
MakeControl comboBox()
{
    return [](toolkit::TComponent &form, const QString &name) -> toolkit::TComponent & {
        auto &combo = add<toolkit::TComboBox>(form, name);
        combo.Items()->SetText(QStringLiteral("High\nLow"));
        return combo;
    };
}

struct FieldCase {
    const char *name;
    MakeControl make;
    FieldType type;
    QVariant value;  // invalid: null
};

// The field as a comparable text: "<null>" or its stored value.
QString storedText(const platform::Field &field)
{
    return field.isNull() ? QStringLiteral("<null>") : field.value().toString();
}

// The third settings give a short date with month names, whose text might not read back as a date;
// dates must round-trip under it too.
std::vector<std::pair<const char *, rtl::FormatSettings>> locales()
{
    return {{"en-US", rtl::englishFormatSettings()},
            {"tr-TR", rtl::turkishFormatSettings()},
            {"month names", monthNameFormatSettings()}};
}

const std::vector<FieldCase> &untouchedCases()
{
    // 2024-03-05 14:30:15; a date edit shows only the day, so this time survives only if the
    // untouched field is skipped.
    const rtl::DateTime afternoon = rtl::EncodeDate(2024, 3, 5) + rtl::EncodeTime(14, 30, 15, 0);
    // Built once and shared by every locale pass. Each case must come back unchanged: an empty or
    // null date reads as none, and so does the marker day a date edit holds, so nothing is
    // written; the number 1234.5678 shows as "1,234.57" in English, and that unchanged text is
    // skipped, keeping all four decimals; a null number shows as 0 but stays null; an empty combo
    // field shows -1 and stays empty rather than "-1".
    static const std::vector<FieldCase> cases{
        {"null text date in a date edit", dateEdit(), FieldType::String, QVariant()},
        {"empty text date in a date edit", dateEdit(), FieldType::String, QStringLiteral("")},
        {"blank text date in a date picker", datePicker(), FieldType::String, QStringLiteral(" ")},
        {"null text date in a date picker", datePicker(), FieldType::String, QVariant()},
        {"SQL date-time keeps its time in a date edit", dateEdit(), FieldType::String,
         QStringLiteral("2024-03-05 14:30:15")},
        {"SQL date in a date picker", datePicker(), FieldType::String, QStringLiteral("2024-03-05")},
        {"text that is no date stays", dateEdit(), FieldType::String, QStringLiteral("soon")},
        {"null date-time field", dateEdit(), FieldType::DateTime, QVariant()},
        {"date-time field keeps its time", dateEdit(), FieldType::DateTime, afternoon},
        {"null date field", datePicker(), FieldType::Date, QVariant()},
        {"null number", numericEdit(), FieldType::Float, QVariant()},
        {"number with more than two decimals", numericEdit(), FieldType::Float, 1234.5678},
        {"null number in a text column", numericEdit(), FieldType::String, QVariant()},
        {"empty number in a text column", numericEdit(), FieldType::String, QStringLiteral("")},
        {"number in a text column", numericEdit(), FieldType::String, QStringLiteral("1234.5678")},
        {"null number in a float-typed edit", floatEdit(), FieldType::Float, QVariant()},
        {"empty combo field", comboBox(), FieldType::String, QStringLiteral("")},
        {"null combo field", comboBox(), FieldType::String, QVariant()},
    };
    return cases;
}

using ChangeControl = std::function<void(toolkit::TComponent &control)>;

// Binds a one-field row to a control, lets `change` act on the control (when
// given) and copies it back: the field's storedText afterwards.
QString boundAndSaved(const MakeControl &make, FieldType type, const QVariant &value, const ChangeControl &change)
{
    // A fresh form for each call keeps controls of one case out of the next.
    toolkit::TComponent form;
    // The control's name matches the row's only field, which is how the binding pairs them.
    toolkit::TComponent &control = make(form, QStringLiteral("Task_Value"));
    // The row is left in edit state, so FormControlsToDataSet may write to it.
    auto row = OneRow({{"Task_Value", type, value}});
    host::DataSetToFormControls(form, *row);
    // A null change means the user left the control alone.
    if (change)
        change(control);
    // Fields whose control still shows their value are skipped, so an untouched row comes back as
    // it was.
    host::FormControlsToDataSet(form, *row);
    return storedText(row->fieldByName(QStringLiteral("Task_Value")));
}

TEST(UntouchedControls, LeaveTheirFieldExactlyAsItWasInEveryLocale)
{
    for (const auto &[localeName, settings] : locales()) {
        // These settings apply while this pass runs every case.
        ScopedFormatSettings locale(settings);
        for (const FieldCase &c : untouchedCases()) {
            // The expectation comes from a fresh row with the same value, not a literal, so it
            // holds however the dataset turns a date-time or a number into text.
            const QString before = storedText(OneRow({{"Task_Value", c.type, c.value}})->field(0));
            // Compared as std::string so that gtest prints both texts when they differ.
            EXPECT_EQ(boundAndSaved(c.make, c.type, c.value, nullptr).toStdString(), before.toStdString())
                << localeName << ": " << c.name;
        }
    }
}

struct ChangeCase {
    const char *name;
    MakeControl make;
    FieldType type;
    QVariant value;
    ChangeControl change;
    QString expectStored;  // storedText of the field afterwards
};

const std::vector<ChangeCase> &changeCases()
{
    // Sets the day 2025-01-02 at midnight; a date-time field picked this way loses its old time,
    // giving "2025-01-02 00:00:00".
    const auto pickDay = [](toolkit::TComponent &c) {
        static_cast<TSkinFMXDateEdit &>(c).SetDate(rtl::EncodeDate(2025, 1, 2));
    };
    // Returns a change that types the given UTF-8 text into a plain or numeric edit.
    const auto typeText = [](const char *text) {
        return [text](toolkit::TComponent &c) { static_cast<TSkinFMXEdit &>(c).SetText(QString::fromUtf8(text)); };
    };
    // Every expected value is the same under all three locales: text fields get "yyyy-mm-dd
    // hh:nn:ss", a text column gets "2.5" for a typed "2,5", and a date field gets the date's
    // value, compared through QString::number. A picked combo item is stored as its index, so item
    // 1 gives "1".
    static const std::vector<ChangeCase> cases{
        {"a date picked for an empty text date", dateEdit(), FieldType::String, QVariant(), pickDay,
         QStringLiteral("2025-01-02 00:00:00")},
        {"another day for a date-time", dateEdit(), FieldType::String, QStringLiteral("2024-03-05 14:30:15"),
         pickDay, QStringLiteral("2025-01-02 00:00:00")},
        {"a day picked in the picker", datePicker(), FieldType::String, QStringLiteral(""),
         [](toolkit::TComponent &c) { static_cast<toolkit::TDateEdit &>(c).SetDate(QDate(2024, 12, 31)); },
         QStringLiteral("2024-12-31 00:00:00")},
        {"the picker emptied", datePicker(), FieldType::String, QStringLiteral("2024-03-05"),
         [](toolkit::TComponent &c) { static_cast<toolkit::TDateEdit &>(c).SetIsEmpty(true); },
         QStringLiteral("<null>")},
        {"a date picked for a date field", dateEdit(), FieldType::Date, QVariant(), pickDay,
         QString::number(rtl::EncodeDate(2025, 1, 2))},
        {"a number typed into a text column", numericEdit(), FieldType::String, QVariant(), typeText("2,5"),
         QStringLiteral("2.5")},
        {"a number typed into a float field", numericEdit(), FieldType::Float, QVariant(), typeText("7.25"),
         QStringLiteral("7.25")},
        {"an item picked for an empty combo field", comboBox(), FieldType::String, QStringLiteral(""),
         [](toolkit::TComponent &c) { static_cast<toolkit::TComboBox &>(c).SetItemIndex(1); },
         QStringLiteral("1")},
    };
    return cases;
}

TEST(ChangedControls, StoreTheSameValueInEveryLocale)
{
    for (const auto &[localeName, settings] : locales()) {
        // Each locale pass runs every change case under its own settings.
        ScopedFormatSettings locale(settings);
        for (const ChangeCase &c : changeCases())
            EXPECT_EQ(boundAndSaved(c.make, c.type, c.value, c.change).toStdString(), c.expectStored.toStdString())
                << localeName << ": " << c.name;
    }
}

TEST(DataSetToFormControls, AnEmptyDateShowsNoDate)
{
    toolkit::TComponent form;
    // The picker is bound to a null text field; the skinned edit below is bound to an empty one.
    auto &picker = add<toolkit::TDateEdit>(form, QStringLiteral("Task_DateDue"));
    auto &edit = add<TSkinFMXDateEdit>(form, QStringLiteral("Task_DateCompleted"));
    auto row = OneRow({{"Task_DateDue", FieldType::String, QVariant()},
                       {"Task_DateCompleted", FieldType::String, QStringLiteral("")}});
    host::DataSetToFormControls(form, *row);
    // The picker has an empty state of its own, and it also shows no text.
    EXPECT_TRUE(picker.IsEmpty());
    EXPECT_EQ(picker.Text(), QString());
    // The skinned date edit has no empty state: it holds the marker day.
    EXPECT_TRUE(host::IsEmptyDateMarker(edit.Date()));
}

} // namespace
