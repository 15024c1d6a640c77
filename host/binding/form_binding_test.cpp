// Copying between a record form's named controls and a dataset row, by
// control kind, both ways; prompts, labels and the fields never copied.
#include "host/binding/form_binding.h"

#include "host/binding/testsupport/binding_fixtures.h"
#include "host/controls/skin/skin_edit.h"
#include "host/controls/wrappers/text_wrappers.h"
#include "platform/errors.h"
#include "rtl/date_time.h"
#include "rtl/exception.h"
#include "toolkit/controls/combo_box.h"
#include "toolkit/controls/date_time_edit.h"
#include "toolkit/controls/memo.h"
#include "toolkit/data/strings.h"

#include <QDate>

#include <gtest/gtest.h>

#include <functional>

using namespace bindingtest;
using host::controls::TMvLabel;
using host::controls::TMvOrLabel;
using host::controls::TMvSkinFMXEdit;
using host::controls::TSkinFMXDateEdit;
using host::controls::TSkinFMXEdit;
using platform::FieldType;

namespace {

// An edit filtered to these characters is shown and read as a number, as the cases that use it
// expect.
const QString kDigits = QStringLiteral("0123456789.,");

// One row field bound to one control: how it is shown after the row is copied in, and what the
// field holds after a change is copied back.
struct KindCase {
    const char *name;
    // The bound field, placed first in the row.
    RowField field;
    // Extra fields of the row (a GUID's name field).
    std::vector<RowField> others;
    // Adds the control to the form under the field's name.
    std::function<void(toolkit::TComponent &form, const QString &name)> make;
    // What the control shows after the row is copied in.
    std::function<QString(toolkit::TComponent &control)> shown;
    // Compared with shown(control) right after DataSetToFormControls.
    QString expectShown;
    // The user's change, then what the row holds after copying back.
    std::function<void(toolkit::TComponent &control)> change;
    // Compared with the field's asString after FormControlsToDataSet.
    QString expectStored;
};

// Text and tag text joined by "|", so one string checks both the name shown and the GUID kept,
// e.g. "Tools|{G-1}".
QString editShows(toolkit::TComponent &c)
{
    auto &edit = static_cast<TSkinFMXEdit &>(c);
    return edit.Text() + u'|' + edit.TagString();
}
// Formatted to the minute, so the dropped time of day shows: "2024-03-05 10:20:30" shows as
// "2024-03-05 00:00".
QString dateShows(toolkit::TComponent &c)
{
    return rtl::FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn"), static_cast<TSkinFMXDateEdit &>(c).Date());
}

// Rebuilt on each call; ValuesIn copies the cases into the parameterized suite.
std::vector<KindCase> kindCases()
{
    // An empty filter gives a plain text edit; kDigits gives a numeric one.
    const auto edit = [](const QString &filter) {
        return [filter](toolkit::TComponent &form, const QString &name) {
            add<TSkinFMXEdit>(form, name).SetFilterChar(filter);
        };
    };
    // Returns a change that types the given UTF-8 text into the edit.
    const auto typeText = [](const char *text) {
        return [text](toolkit::TComponent &c) { static_cast<TSkinFMXEdit &>(c).SetText(QString::fromUtf8(text)); };
    };
    return {
        {"text edit", {"Item_Name", FieldType::String, QStringLiteral("Kalem Ä")}, {}, edit(QString()), editShows,
         QStringLiteral("Kalem Ä|"), typeText("Kalem B"), QStringLiteral("Kalem B")},
        {"numeric edit shows separators and reads them back", {"Product_Price", FieldType::Float, 1234.5}, {},
         edit(kDigits), editShows, QStringLiteral("1,234.50|"), [](toolkit::TComponent &) {}, QStringLiteral("1234.5")},
        {"numeric edit takes the other decimal mark", {"Product_Price1", FieldType::Float, 2.0}, {}, edit(kDigits),
         editShows, QStringLiteral("2.00|"), typeText("7,25"), QStringLiteral("7.25")},
        {"float-typed styled edit without a filter", {"Product_Price2", FieldType::Float, 12.5}, {},
         [](toolkit::TComponent &form, const QString &name) {
             // Without a filter, the edit shows the field's plain text ("12.5", not "12.50"), yet
             // its float type makes the typed "3,000.5" be read as the number 3000.5.
             add<TMvSkinFMXEdit>(form, name).BtTypeOfField = host::controls::taFloat;
         },
         editShows, QStringLiteral("12.5|"), typeText("3,000.5"), QStringLiteral("3000.5")},
        {"GUID edit shows the name and keeps the GUID",
         {"Item_Group_GUID", FieldType::String, QStringLiteral("{G-1}")},
         {{"Item_Group_Name", FieldType::String, QStringLiteral("Tools")}}, edit(QString()), editShows,
         QStringLiteral("Tools|{G-1}"),
         [](toolkit::TComponent &c) { static_cast<TSkinFMXEdit &>(c).SetTagString(QStringLiteral("{G-2}")); },
         QStringLiteral("{G-2}")},
        {"Detail_GUID never shows a name", {"Detail_GUID", FieldType::String, QStringLiteral("{D-1}")},
         {{"Detail_Name", FieldType::String, QStringLiteral("Line")}}, edit(QString()), editShows,
         QStringLiteral("{D-1}|{D-1}"), [](toolkit::TComponent &) {}, QStringLiteral("{D-1}")},
        {"memo", {"Product_Description", FieldType::String, QStringLiteral("two\r\nlines")}, {},
         [](toolkit::TComponent &form, const QString &name) { add<toolkit::TMemo>(form, name); },
         [](toolkit::TComponent &c) { return static_cast<toolkit::TMemo &>(c).Text(); },
         QStringLiteral("two\r\nlines"),
         [](toolkit::TComponent &c) { static_cast<toolkit::TMemo &>(c).SetText(QStringLiteral("new")); },
         QStringLiteral("new")},
        {"date edit reads SQL text", {"Task_DateDue", FieldType::String, QStringLiteral("2024-03-05 10:20:30")}, {},
         [](toolkit::TComponent &form, const QString &name) { add<TSkinFMXDateEdit>(form, name); }, dateShows,
         QStringLiteral("2024-03-05 00:00"),
         [](toolkit::TComponent &c) { static_cast<TSkinFMXDateEdit &>(c).SetDate(rtl::EncodeDate(2025, 1, 2)); },
         QStringLiteral("2025-01-02 00:00:00")},
        {"date picker", {"Task_DateCreated", FieldType::String, QStringLiteral("2024-02-29")},
         {}, [](toolkit::TComponent &form, const QString &name) { add<toolkit::TDateEdit>(form, name); },
         [](toolkit::TComponent &c) { return static_cast<toolkit::TDateEdit &>(c).Date().toString(Qt::ISODate); },
         QStringLiteral("2024-02-29"),
         [](toolkit::TComponent &c) { static_cast<toolkit::TDateEdit &>(c).SetDate(QDate(2024, 12, 31)); },
         QStringLiteral("2024-12-31 00:00:00")},
        {"combo box takes the field as its index", {"Customer_Gender", FieldType::String, QStringLiteral("1")}, {},
         [](toolkit::TComponent &form, const QString &name) {
             // The field "1" selects the second item; picking item 0 stores "0" as text.
             add<toolkit::TComboBox>(form, name).Items()->SetText(QStringLiteral("Male\nFemale"));
         },
         [](toolkit::TComponent &c) { return QString::number(static_cast<toolkit::TComboBox &>(c).ItemIndex()); },
         QStringLiteral("1"), [](toolkit::TComponent &c) { static_cast<toolkit::TComboBox &>(c).SetItemIndex(0); },
         QStringLiteral("0")},
        {"combo box bound to an empty field shows no selection", {"Task_Status", FieldType::String, QString()}, {},
         [](toolkit::TComponent &form, const QString &name) {
             // The combo is set to item 1 before binding, so the test shows that an empty field
             // clears it to -1.
             auto &combo = add<toolkit::TComboBox>(form, name);
             combo.Items()->SetText(QStringLiteral("High\nLow"));
             // With -1 left as shown, the field stays empty rather than becoming "-1", so
             // expectStored is an empty text.
             combo.SetItemIndex(1);
         },
         [](toolkit::TComponent &c) { return QString::number(static_cast<toolkit::TComboBox &>(c).ItemIndex()); },
         QStringLiteral("-1"), [](toolkit::TComponent &) {}, QString()},
    };
}

class BindingByKind : public ::testing::TestWithParam<KindCase> {};

TEST_P(BindingByKind, RowToControlsAndBack)
{
    // English settings: comma groups thousands and point marks decimals, so 1234.5 shows as
    // "1,234.50".
    ScopedFormatSettings english(rtl::englishFormatSettings());
    const KindCase &c = GetParam();
    toolkit::TComponent form;
    c.make(form, c.field.name);
    // The bound field goes first and any extra fields follow, such as the GUID's name field.
    std::vector<RowField> fields = c.others;
    fields.insert(fields.begin(), c.field);
    auto row = OneRow(fields);

    host::DataSetToFormControls(form, *row);
    // Found by the field's name, the same way the binding finds it.
    toolkit::TComponent &control = *form.FindComponent(c.field.name);
    EXPECT_EQ(c.shown(control), c.expectShown) << c.name;

    // Cases with an empty change test that an unchanged control leaves the field as it was, e.g.
    // 1234.5 shown as "1,234.50" and stored back as "1234.5".
    c.change(control);
    host::FormControlsToDataSet(form, *row);
    EXPECT_EQ(row->fieldByName(c.field.name).asString(), c.expectStored) << c.name;
    // FormControlsToDataSet only sets values; the row stays in edit state until the caller posts
    // it.
    EXPECT_EQ(row->state(), platform::DataSet::State::Edit) << "nothing is posted";
}

// Each case is named by its index, because the descriptive names contain spaces, which gtest does
// not allow in parameter names.
INSTANTIATE_TEST_SUITE_P(Kinds, BindingByKind, ::testing::ValuesIn(kindCases()),
                         [](const auto &info) { return "case" + std::to_string(info.index); });

TEST(FormControlsToDataSet, NeverCopiesAuditFieldsNorFieldsWithoutAControl)
{
    toolkit::TComponent form;
    // Every control gets the same typed text, so any field that changes was copied.
    for (const char *name : {"REC", "Rec_UpDate", "rec_changed", "Item_Code"})
        add<TSkinFMXEdit>(form, QString::fromLatin1(name)).SetText(QStringLiteral("typed"));
    auto row = OneRow({{"REC", FieldType::String, QStringLiteral("kept")},
                       {"Rec_UpDate", FieldType::String, QStringLiteral("kept")},
                       {"rec_changed", FieldType::String, QStringLiteral("kept")},
                       {"Item_Code", FieldType::String, QStringLiteral("old")},
                       {"Item_Unbound", FieldType::String, QStringLiteral("kept")}});
    // The three REC fields are audit fields, whatever their case, and Item_Unbound has no control,
    // so only Item_Code takes the typed text.
    host::FormControlsToDataSet(form, *row);
    for (const char *name : {"REC", "Rec_UpDate", "rec_changed", "Item_Unbound"})
        EXPECT_EQ(row->fieldByName(QString::fromLatin1(name)).asString(), QStringLiteral("kept")) << name;
    EXPECT_EQ(row->fieldByName(QStringLiteral("Item_Code")).asString(), QStringLiteral("typed"));
}

TEST(FormControlsToDataSet, ThousandsSeparatorsRoundTripInBothLocales)
{
    // Both settings are run, so the digit groups are written and read back under each convention.
    for (const rtl::FormatSettings *settings : {&rtl::englishFormatSettings(), &rtl::turkishFormatSettings()}) {
        ScopedFormatSettings scoped(*settings);
        toolkit::TComponent form;
        add<TSkinFMXEdit>(form, QStringLiteral("Product_Price")).SetFilterChar(kDigits);
        auto row = OneRow({{"Product_Price", FieldType::Float, 1234567.25}});
        // 1234567.25 shows with digit groups and two decimals, e.g. "1,234,567.25" in English.
        host::DataSetToFormControls(form, *row);
        // Zeroing the field makes the edit's text differ from what the field would now show, so
        // the text is parsed and written back rather than skipped as unchanged.
        row->fieldByName(QStringLiteral("Product_Price")).setAsFloat(0);
        host::FormControlsToDataSet(form, *row);
        // The locale's collation name only labels a failure.
        EXPECT_DOUBLE_EQ(row->fieldByName(QStringLiteral("Product_Price")).asFloat(), 1234567.25)
            << settings->collationLocale.toStdString();
    }
}

TEST(DataSetToFormControls, NumericEditsReadTextColumnsInEitherConventionAndShowOtherTextAsItStands)
{
    // Turkish settings: point groups thousands and comma marks decimals.
    ScopedFormatSettings turkish(rtl::turkishFormatSettings());
    toolkit::TComponent form;
    auto &price = add<TSkinFMXEdit>(form, QStringLiteral("Product_Price"));
    price.SetFilterChar(kDigits);
    auto &note = add<TSkinFMXEdit>(form, QStringLiteral("Product_Weight"));
    note.SetFilterChar(kDigits);
    auto row = OneRow({{"Product_Price", FieldType::String, QStringLiteral("1234.5")},
                       {"Product_Weight", FieldType::String, QStringLiteral("n/a")}});
    // "1234.5" reads with its decimal point first and shows as "1.234,50"; "n/a" is no number and
    // is shown as it stands.
    host::DataSetToFormControls(form, *row);
    EXPECT_EQ(price.Text(), QStringLiteral("1.234,50"));
    EXPECT_EQ(note.Text(), QStringLiteral("n/a")) << "not shown as 0,00, which would be saved as 0";
    // Both edits still show what their fields hold, so neither field is written.
    host::FormControlsToDataSet(form, *row);
    EXPECT_EQ(row->fieldByName(QStringLiteral("Product_Weight")).asString(), QStringLiteral("n/a"))
        << "left alone, the text stays";
    note.SetText(QStringLiteral("n/b"));
    // "n/b" differs from what is shown and is no number, so the copy throws.
    EXPECT_THROW(host::FormControlsToDataSet(form, *row), rtl::EConvertError);
    note.SetText(QStringLiteral("2,5"));
    // "2,5" is read as 2.5 under Turkish settings and goes into the text column as "2.5"; the
    // price edit still shows "1.234,50", so its field is skipped.
    host::FormControlsToDataSet(form, *row);
    EXPECT_EQ(row->fieldByName(QStringLiteral("Product_Price")).asString(), QStringLiteral("1234.5"))
        << "left as it was";
    EXPECT_EQ(row->fieldByName(QStringLiteral("Product_Weight")).asString(), QStringLiteral("2.5"))
        << "a text column's number goes out with a decimal point";
}

// A text column holds numbers as the cloud writes them, with a decimal
// point: "1.234" is one and a bit, not a thousand, under a decimal comma.
TEST(DataSetToFormControls, ATextColumnsNumberReadsWithItsDecimalPointFirst)
{
    ScopedFormatSettings turkish(rtl::turkishFormatSettings());
    toolkit::TComponent form;
    auto &weight = add<TSkinFMXEdit>(form, QStringLiteral("Product_Weight"));
    weight.SetFilterChar(kDigits);
    auto row = OneRow({{"Product_Weight", FieldType::String, QStringLiteral("1.234")}});
    // "1.234" is read as 1.234 and shown with two decimals under a decimal comma: "1,23".
    host::DataSetToFormControls(form, *row);
    EXPECT_EQ(weight.Text(), QStringLiteral("1,23"));
    // Typed in the Turkish convention, "1.234,5" is 1234.5, and the text column gets "1234.5".
    weight.SetText(QStringLiteral("1.234,5"));
    host::FormControlsToDataSet(form, *row);
    EXPECT_EQ(row->fieldByName(QStringLiteral("Product_Weight")).asString(), QStringLiteral("1234.5"));
}

TEST(FormControlsToDataSet, TextThatIsNoNumberIsRefusedBeforeAnyFieldIsWritten)
{
    ScopedFormatSettings english(rtl::englishFormatSettings());
    toolkit::TComponent form;
    // Product_Name comes before Product_Price in field order, so it would be written first if
    // values were stored while reading the controls.
    add<TSkinFMXEdit>(form, QStringLiteral("Product_Name")).SetText(QStringLiteral("changed"));
    auto &price = add<TSkinFMXEdit>(form, QStringLiteral("Product_Price"));
    price.SetFilterChar(kDigits);
    // Digit groups in the wrong places make this text no number.
    price.SetText(QStringLiteral("12,34.5"));
    auto row = OneRow({{"Product_Name", FieldType::String, QStringLiteral("before")},
                       {"Product_Price", FieldType::Float, 9.0}});
    EXPECT_THROW(host::FormControlsToDataSet(form, *row), rtl::EConvertError);
    // No field was written, because all values are checked before the first one is set.
    EXPECT_EQ(row->fieldByName(QStringLiteral("Product_Name")).asString(), QStringLiteral("before"));
    EXPECT_DOUBLE_EQ(row->fieldByName(QStringLiteral("Product_Price")).asFloat(), 9.0);
    EXPECT_EQ(price.Text(), QStringLiteral("12,34.5")) << "the form keeps what the user typed";
}

TEST(FormControlsToDataSet, NeedsTheRowInEditOrInsertState)
{
    toolkit::TComponent form;
    add<TSkinFMXEdit>(form, QStringLiteral("Item_Name")).SetText(QStringLiteral("x"));
    auto row = OneRow({{"Item_Name", FieldType::String, QStringLiteral("before")}});
    // Posting takes the row out of edit state.
    row->post();
    // The dataset refuses the write, and the exception reaches the caller.
    EXPECT_THROW(host::FormControlsToDataSet(form, *row), platform::EDatabaseError);
    EXPECT_EQ(row->fieldByName(QStringLiteral("Item_Name")).asString(), QStringLiteral("before"));
}

TEST(DataSetToThreadLabels, ValuesGoToTheirLabelsAndEditPrompts)
{
    toolkit::TComponent form;
    auto &code = add<TSkinFMXEdit>(form, QStringLiteral("Thread_Code"));
    auto &label = add<TMvOrLabel>(form, QStringLiteral("Lbl_Thread_Code"));
    auto &emptyLabel = add<TMvOrLabel>(form, QStringLiteral("Lbl_Thread_Name"));
    // An empty Thread_Name field with a control shows that empty values are skipped.
    add<TSkinFMXEdit>(form, QStringLiteral("Thread_Name"));
    emptyLabel.SetCaption(QStringLiteral("Name"));
    auto row = OneRow({{"Thread_Code", FieldType::String, QStringLiteral("T-7")},
                       {"Thread_Name", FieldType::String, QString()}});
    // Each non-empty value becomes the caption of its "Lbl_" label and the prompt of its edit; the
    // edit's text is left alone.
    host::DataSetToThreadLabels(form, *row);
    EXPECT_EQ(label.Caption(), QStringLiteral("T-7"));
    EXPECT_EQ(code.TextPrompt(), QStringLiteral("T-7"));
    EXPECT_EQ(code.Text(), QString());
    EXPECT_EQ(emptyLabel.Caption(), QStringLiteral("Name")) << "an empty value changes nothing";
}

TEST(DataSetToDetailPrompts, ValuesBecomePromptsAndTagsThenCaptionsOfVisibleLinkedLabels)
{
    toolkit::TComponent form;
    auto &name = add<TSkinFMXEdit>(form, QStringLiteral("Item_Name"));
    auto &combo = add<toolkit::TComboBox>(form, QStringLiteral("Item_Kind"));
    auto &nameLabel = add<TMvLabel>(form, QStringLiteral("LblName"));
    // Links the label to the edit; after the prompts are set, visible linked labels take their
    // control's tag text as caption.
    nameLabel.SetBtFocusControl(&name);
    auto &hiddenLabel = add<TMvLabel>(form, QStringLiteral("LblKind"));
    hiddenLabel.SetBtFocusControl(&combo);
    // A hidden linked label is passed over and keeps its caption.
    hiddenLabel.SetVisible(false);
    hiddenLabel.SetCaption(QStringLiteral("Kind"));
    auto row = OneRow({{"Item_Name", FieldType::String, QStringLiteral("Name|Ad")},
                       {"Item_Kind", FieldType::String, QStringLiteral("Kind|Tür")}});
    // The edit gets the value as both prompt and tag text, the combo as tag text only; then the
    // visible label takes the edit's tag.
    host::DataSetToDetailPrompts(form, *row);
    EXPECT_EQ(name.TextPrompt(), QStringLiteral("Name|Ad"));
    EXPECT_EQ(name.TagString(), QStringLiteral("Name|Ad"));
    EXPECT_EQ(combo.TagString(), QStringLiteral("Kind|Tür"));
    EXPECT_EQ(nameLabel.Text(), QStringLiteral("Name|Ad"));
    EXPECT_EQ(hiddenLabel.Text(), QStringLiteral("Kind"));
}

} // namespace
