// "mvComponent".SetupComponent as scripts call it: a form's factory makes the
// control, one style text goes to every kind, and each kind keeps only the
// keys it honours.

#include "host/app/testsupport/script_host_fixture.h"
#include "host/controls/lists/mv_pro_list_view.h"
#include "host/controls/styled/pro_controls.h"
#include "host/controls/styled/pro_edit.h"
#include "host/forms/basis/basis_form.h"
#include "toolkit/forms/application.h"

#include <QPointer>

#include <functional>

namespace {

using host::controls::TSkinMaterial;
using host::controls::TMVListViewType;

// Every key that some kind honours, except the picture download.
const char kStyle[] =
    R"({"caption": "Styled", "Width": 77, "BackgroundColor": "#102030", "RoundHeight": 7, "BorderWidth": 2,)"
    R"( "PromptText": "Find", "ItemSpace": 5, "ItemHeight": 61, "ItemWidth": 90, "ItemColumnCount": 3,)"
    R"( "ListType": "Cart"})";

// Looks up the material in the same order as Target and returns null for any other kind.
TSkinMaterial *materialOf(QObject *control)
{
    if (auto *skinned = qobject_cast<host::controls::TSkinFMXControl *>(control))
        return skinned->SelfOwnMaterial();
    if (auto *edit = qobject_cast<host::controls::TSkinFMXEdit *>(control))
        return edit->SelfOwnMaterial();
    if (auto *date = qobject_cast<host::controls::TSkinFMXDateEdit *>(control))
        return date->SelfOwnMaterial();
    if (auto *list = qobject_cast<host::TSkinFMXListView *>(control))
        return list->SelfOwnMaterial();
    return nullptr;
}

// One control kind, the script that makes it, and what the style must do to it.
struct StyledKindCase {
    // The class the made control must report, which also labels each case's failures through
    // SCOPED_TRACE.
    const char *className;
    const char *made;  // a base-language expression that makes the control named C on the form F
    // False means the control must keep a width other than 77 after setup.
    bool styled;
    // Null for kinds checked only by width.
    std::function<void(toolkit::TControl &)> moreChecks;
};

// Checks what kStyle's background keys write. "#102030" is read as opaque 0xFF102030,
// fillBackground turns fill on and transparency off, and RoundHeight 7 switches rounding on.
void expectBackground(toolkit::TControl &control)
{
    TSkinMaterial *material = materialOf(&control);
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->BackColor()->FillColor(), 0xFF102030u);
    EXPECT_TRUE(material->BackColor()->IsFill());
    EXPECT_FALSE(material->IsTransparent());
    EXPECT_EQ(material->BackColor()->RoundHeight(), 7);
    EXPECT_TRUE(material->BackColor()->IsRound());
    EXPECT_EQ(material->BackColor()->BorderWidth(), 2);
}

// The search edit is a subclass missing from the table, so the caption must leave its Text empty.
const StyledKindCase kKinds[] = {
    {"TMvProLabel", "F.AddNewProLabel(F, 'C', 'x')", true,
     [](toolkit::TControl &c) {
         expectBackground(c);
         EXPECT_EQ(qobject_cast<host::controls::TMvProLabel *>(&c)->Caption(), QStringLiteral("Styled"));
     }},
    {"TMvProButton", "F.AddNewProButton(F, 'C', 'x')", true,
     [](toolkit::TControl &c) {
         expectBackground(c);
         EXPECT_EQ(qobject_cast<host::controls::TMvProButton *>(&c)->Caption(), QStringLiteral("Styled"));
     }},
    {"TMvProImage", "F.AddNewProImage(F, 'C')", true, expectBackground},
    {"TMvProEdit", "F.AddNewProEdit(F, 'C', 'x')", true,
     [](toolkit::TControl &c) {
         expectBackground(c);
         auto &edit = *qobject_cast<host::controls::TMvProEdit *>(&c);
         EXPECT_EQ(edit.Text(), QStringLiteral("Styled"));
         EXPECT_EQ(edit.TextPrompt(), QStringLiteral("Find"));
     }},
    {"TMvProListView", "F.AddNewProListView(F, 'C')", true,
     [](toolkit::TControl &c) {
         expectBackground(c);
         auto &list = *qobject_cast<host::TMvProListView *>(&c);
         EXPECT_EQ(list.ViewType(), TMVListViewType::lvtIcon) << "ListType Cart gives the tile view";
         EXPECT_EQ(list.ItemSpace(), 5);
         EXPECT_EQ(list.ItemHeight(), 61);
         EXPECT_EQ(list.ItemWidth(), 90);
         EXPECT_EQ(list.ColCount(), 3);
     }},
    {"TMvProListViewDesignerPanel", "F.AddNewProListViewDesignerPanel(F.AddNewProListView(F, 'L'), 'C')", true,
     expectBackground},
    {"TMvProPanel", "F.AddNewProPanel(F, 'C')", true, expectBackground},
    {"TMvProDateEdit", "F.AddNewProDateEdit(F, 'C')", true, expectBackground},
    {"TMvProSearchEdit", "F.AddNewProSearchEdit(F, 'C', 'x')", false,
     [](toolkit::TControl &c) { EXPECT_TRUE(qobject_cast<host::controls::TMvProEdit *>(&c)->Text().isEmpty()); }},
    {"TMvLabel", "F.AddNewLabel(F, 'C', 'x')", false, nullptr},
    {"TMvLayout", "F.AddNewLayout(F, 'C')", false, nullptr},
    {"TMvPanel", "F.AddNewPanel(F, 'C', 'x')", false, nullptr},
};

using ComponentSetupScript = hosttest::ScriptHostTest;

// Each kind runs in its own script. The script returns the new form's name through the global
// variable, and the test then finds the control on that form.
TEST_F(ComponentSetupScript, EachKindTakesTheKeysOfItsRow)
{
    for (const StyledKindCase &kind : kKinds) {
        SCOPED_TRACE(kind.className);
        // Cleared so that a failing case cannot find the previous case's form.
        app().fGlobalVariableString.clear();
        const QString script = QStringLiteral(
                                   "var F: TFrmMorvaneBasisForm; C: TComponent;\r\n"
                                   "begin\r\n"
                                   "  F := TFrmMorvaneBasisForm.Create(Application);\r\n"
                                   "  C := %1;\r\n"
                                   "  mvComponent.SetupComponent(C, '%2');\r\n"
                                   "  Morvane.GlobalVariableString := F.Name;\r\n"
                                   "end.\r\n")
                                   .arg(QString::fromUtf8(kind.made), QString::fromUtf8(kStyle));
        ASSERT_TRUE(app().ExecScriptInNewScripter(script)) << qPrintable(consoleText());
        // QPointer becomes null if the form is destroyed, which the next assertion checks.
        QPointer<host::TFrmMorvaneBasisForm> form = qobject_cast<host::TFrmMorvaneBasisForm *>(
            toolkit::Application()->FindComponent(app().fGlobalVariableString));
        ASSERT_FALSE(form.isNull());
        toolkit::TComponent *found = form->FindComponent(QStringLiteral("C"));
        if (!found)  // the designer panel belongs to its list
            if (toolkit::TComponent *list = form->FindComponent(QStringLiteral("L")))
                found = list->FindComponent(QStringLiteral("C"));
        auto *control = qobject_cast<toolkit::TControl *>(found);
        ASSERT_NE(control, nullptr);
        // Checks that the factory made the exact class the row names, because styling depends on
        // the exact class.
        EXPECT_EQ(control->ClassName(), QString::fromUtf8(kind.className));
        // kStyle sets Width 77, so only styled kinds should have it.
        if (kind.styled)
            EXPECT_EQ(control->Width(), 77);
        else
            EXPECT_NE(control->Width(), 77);
        if (kind.moreChecks)
            kind.moreChecks(*control);
        // Deletes the form and its controls before the next kind makes new ones named C and L.
        delete form.data();
    }
}

} // namespace
