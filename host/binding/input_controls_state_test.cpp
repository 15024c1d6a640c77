// Enabling, hiding, showing and clearing a record form's input controls by
// name, with their layouts, guide buttons and linked labels.
#include "host/binding/input_controls_state.h"

#include "host/binding/testsupport/binding_fixtures.h"
#include "host/controls/skin/skin_controls.h"
#include "host/controls/skin/skin_edit.h"
#include "host/controls/wrappers/layout_wrappers.h"
#include "host/controls/wrappers/text_wrappers.h"
#include "rtl/date_time.h"
#include "toolkit/controls/combo_box.h"
#include "toolkit/controls/date_time_edit.h"
#include "toolkit/controls/layout.h"
#include "toolkit/controls/memo.h"
#include "toolkit/data/strings.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace bindingtest;
using namespace host::controls;

namespace {

// A detail page: a styled code edit with a guide button in a styled
// layout, a name edit and a memo in plain layouts, a combo box, each with a
// linked label; and an unnamed edit.
class DetailPage : public ::testing::Test {
protected:
    // Links the guide button to the code edit and each label to its control, which is what
    // withCompanions and the linked-label pass look up.
    DetailPage()
    {
        code.SetBtGuideButton(&guide);
        codeLabel.SetBtFocusControl(&code);
        nameLabel.SetBtFocusControl(&name);
        noteLabel.SetBtFocusControl(&note);
        kindLabel.SetBtFocusControl(&kind);
        kind.Items()->SetText(QStringLiteral("A\nB"));
    }

    // It is declared first so it exists before every control that add creates with it as owner.
    toolkit::TComponent form;
    // Members are built in declaration order, so each layout exists before the control placed in
    // it.
    TMvLayout &codeLayout = add<TMvLayout>(form, QStringLiteral("LytCode"));
    TMvSkinFMXEdit &code = add<TMvSkinFMXEdit>(form, QStringLiteral("Item_Code"), &codeLayout);
    // The guide button sits in the code layout and is reached only as the code edit's companion.
    TSkinFMXButton &guide = add<TSkinFMXButton>(form, QStringLiteral("BtnGuide"), &codeLayout);
    toolkit::TLayout &nameLayout = add<toolkit::TLayout>(form, QStringLiteral("LytName"));
    TSkinFMXEdit &name = add<TSkinFMXEdit>(form, QStringLiteral("Item_Name"), &nameLayout);
    toolkit::TLayout &noteLayout = add<toolkit::TLayout>(form, QStringLiteral("LytNote"));
    toolkit::TMemo &note = add<toolkit::TMemo>(form, QStringLiteral("Item_Note"), &noteLayout);
    toolkit::TComboBox &kind = add<toolkit::TComboBox>(form, QStringLiteral("Item_Kind"));
    TMvLabel &codeLabel = add<TMvLabel>(form, QStringLiteral("LblCode"));
    TMvLabel &nameLabel = add<TMvLabel>(form, QStringLiteral("LblName"));
    TMvLabel &noteLabel = add<TMvLabel>(form, QStringLiteral("LblNote"));
    TMvLabel &kindLabel = add<TMvLabel>(form, QStringLiteral("LblKind"));
    // This edit has no name, so it is never listed. Mode 0 hides it and ShowAllInputControls
    // brings it back.
    TSkinFMXEdit &unnamed = *new TSkinFMXEdit(&form);
};

TEST_F(DetailPage, HidingEveryControlButOneHidesTheirLayoutsAndTheirLabelsFollow)
{
    // The names are lower case yet still match, because matching is done on upper-cased text. In
    // mode 0 the flag has no effect.
    host::SetInputControlsState(form, QStringLiteral("item_name"), 0, true);
    EXPECT_TRUE(name.Visible());
    EXPECT_TRUE(nameLayout.Visible());
    EXPECT_TRUE(nameLabel.Visible());
    // Each unlisted control is hidden with its layout and, for the code edit, its guide button.
    // The labels of those controls follow because the label pass runs after the hiding.
    for (toolkit::TControl *hidden : std::initializer_list<toolkit::TControl *>{
             &code, &codeLayout, &guide, &note, &noteLayout, &kind, &codeLabel, &noteLabel, &kindLabel, &unnamed})
        EXPECT_FALSE(hidden->Visible()) << hidden->Name().toStdString();

    // The combo box and the labels stay hidden because the show pass uses a different class test
    // and never touches labels.
    host::ShowAllInputControls(form);
    for (toolkit::TControl *shown : std::initializer_list<toolkit::TControl *>{
             &code, &codeLayout, &guide, &note, &noteLayout, &unnamed})
        EXPECT_TRUE(shown->Visible()) << shown->Name().toStdString();
    EXPECT_FALSE(kind.Visible()) << "combo boxes are not shown again";
    EXPECT_FALSE(codeLabel.Visible()) << "labels are not shown again";
}

TEST_F(DetailPage, ListedControlsAreDisabledWithLayoutAndGuideAndNamesInsideLongerOnesCount)
{
    // "Item_CodeX" holds "ITEM_CODE"; "Item_Kind" is listed with ";".
    host::DisableInputControls(form, QStringLiteral("Item_CodeX;Item_Kind"));
    // The guide button and the code layout are disabled through the code edit. Kind has no layout,
    // so only the combo box itself changes.
    for (toolkit::TControl *disabled : std::initializer_list<toolkit::TControl *>{&code, &codeLayout, &guide, &kind})
        EXPECT_FALSE(disabled->Enabled()) << disabled->Name().toStdString();
    for (toolkit::TControl *enabled :
         std::initializer_list<toolkit::TControl *>{&name, &nameLayout, &note, &unnamed})
        EXPECT_TRUE(enabled->Enabled()) << enabled->Name().toStdString();
    EXPECT_TRUE(codeLabel.Visible() && kindLabel.Visible()) << "mode 1 leaves labels alone";

    // The separator and the case differ from the disable call, and the controls still match
    // because names are matched by containment.
    host::EnableInputControls(form, QStringLiteral("ITEM_CODE, ITEM_KIND"));
    EXPECT_TRUE(code.Enabled() && codeLayout.Enabled() && guide.Enabled() && kind.Enabled());
}

TEST_F(DetailPage, TheStyledEditsPlainLayoutIsTreatedToo)
{
    // A plain layout and a guid-named styled edit are added to the fixture's controls, showing
    // that a plain layout parent is disabled along with the edit.
    auto &layout = add<toolkit::TLayout>(form, QStringLiteral("LytGroup"));
    auto &group = add<TMvSkinFMXEdit>(form, QStringLiteral("Item_Group_GUID"), &layout);
    host::DisableInputControls(form, QStringLiteral("Item_Group_GUID"));
    EXPECT_FALSE(group.Enabled());
    EXPECT_FALSE(layout.Enabled());
}

// One control of each kind is set to a non-empty state, so each reset shows in the expectations.
TEST(ClearInputControls, EmptiesEditsAndMemosKeepsCombosAndDatesShowNow)
{
    toolkit::TComponent form;
    auto &text = add<TSkinFMXEdit>(form, QStringLiteral("Item_Name"));
    text.SetText(QStringLiteral("old"));
    auto &price = add<TSkinFMXEdit>(form, QStringLiteral("Item_Price"));
    // The price edit starts with a digits-only filter, and clearing it should widen that filter to
    // accept both decimal marks.
    price.SetFilterChar(QStringLiteral("0123456789"));
    price.SetText(QStringLiteral("12"));
    auto &guid = add<TMvSkinFMXEdit>(form, QStringLiteral("Item_Group_GUID"));
    guid.SetText(QStringLiteral("Tools"));
    // The tag string must be emptied together with the shown text.
    guid.SetTagString(QStringLiteral("{G-1}"));
    auto &memo = add<toolkit::TMemo>(form, QStringLiteral("Item_Note"));
    memo.SetText(QStringLiteral("note"));
    auto &combo = add<toolkit::TComboBox>(form, QStringLiteral("Item_Kind"));
    combo.Items()->SetText(QStringLiteral("A\nB"));
    // Index 1 is expected to survive the clear.
    combo.SetItemIndex(1);
    auto &dateEdit = add<TSkinFMXDateEdit>(form, QStringLiteral("Item_Date"));
    // Both date controls get a date long past, so moving to the present can be seen.
    dateEdit.SetDate(rtl::EncodeDate(2001, 1, 1));
    auto &picker = add<toolkit::TDateEdit>(form, QStringLiteral("Item_Due"));
    picker.SetDate(QDate(2001, 1, 1));

    const QDate today = QDate::currentDate();
    // The clock is read on both sides of the clear, so the date check holds whenever the test
    // runs.
    const rtl::DateTime before = rtl::Date();
    host::ClearInputControls(form);
    const rtl::DateTime after = rtl::Date();

    EXPECT_EQ(text.Text(), QString());
    EXPECT_EQ(text.FilterChar(), QString()) << "a text edit stays a text edit";
    EXPECT_EQ(price.Text(), QString());
    EXPECT_EQ(price.FilterChar(), QStringLiteral("0123456789.,"));
    EXPECT_EQ(guid.Text(), QString());
    EXPECT_EQ(guid.TagString(), QString());
    EXPECT_EQ(memo.Text(), QString());
    EXPECT_EQ(combo.ItemIndex(), 1);
    EXPECT_GE(dateEdit.Date(), before);
    EXPECT_LE(dateEdit.Date(), after);
    EXPECT_GE(picker.Date(), today);
}

} // namespace
