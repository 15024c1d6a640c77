/*
 * Checks the table word of every kind and of out-of-range kinds, and the template form check on a
 * stub with a ScriptName, a plain QObject and null. Also checks that filling the combo picks only
 * the kind's user-defined rows and leaves the dataset unfiltered.
 */
#include "services/template_kinds.h"

#include "services/json_query.h"
#include "services/testsupport/template_form_stubs.h"

#include <gtest/gtest.h>

using namespace services;

namespace {

class RecordingCombo final : public IValueListCombo {
public:
    void ClearItemsAndValues() override
    {
        // Clearing replaces the contents with a marker, so the tests see both that the starting
        // "old" entries were dropped and that the clear came before the additions.
        items = {QStringLiteral("<cleared>")};
        values.clear();
    }
    void AddItemWithValue(const QString &item, const QString &value) override
    {
        items << item;
        values << value;
    }
    QStringList items{QStringLiteral("old")};
    QStringList values{QStringLiteral("old")};
};

} // namespace

TEST(TemplateKindsTest, TableWordsAndTemplateForms)
{
    const QStringList words{"ITEMS", "PRODUCTS", "CUSTOMERS", "TASKS", "EMPLOYEES", "THREADS", "TYPES", "MEMBERS",
                            "GROUPS", "MASTERS", "ACTIVITIES", "THREADDETAILS", "BaseCustoms", "THREADSVIEW", "POLLEXS"};
    for (int kind = 1; kind <= 15; ++kind)
        EXPECT_EQ(FormTypeTableName(kind), words[kind - 1]);
    EXPECT_EQ(FormTypeTableName(ftThreadDetails), QStringLiteral("THREADDETAILS"));
    EXPECT_EQ(FormTypeTableName(ftNone), QString());
    EXPECT_EQ(FormTypeTableName(16), QString());

    TemplateFormStub templateForm;
    OtherFormStub otherForm;
    EXPECT_TRUE(IsBaseTemplateForm(&templateForm));
    EXPECT_FALSE(IsBaseTemplateForm(&otherForm));
    EXPECT_FALSE(IsBaseTemplateForm(nullptr));
}

TEST(TemplateKindsTest, UserDefinedChoicesOfTheKind)
{
    TMvJSONQuery parameters;
    // Of the four rows, only the first and the third match ITEMS; the TASKS row and the row
    // without the .USERDEFINED suffix must be skipped.
    parameters.LoadFromJSONText(QStringLiteral(
        R"([{"Module_Name":"ITEMS.SCRIPT.USERDEFINED","Param_Name":"RED","Value_Str":"Red"},)"
        R"({"Module_Name":"TASKS.SCRIPT.USERDEFINED","Param_Name":"LATE","Value_Str":"Late"},)"
        R"({"Module_Name":"ITEMS.SCRIPT.USERDEFINED","Param_Name":"BLUE","Value_Str":"Blue"},)"
        R"({"Module_Name":"ITEMS.SCRIPT","Param_Name":"MAIN","Value_Str":""}])"));
    RecordingCombo combo;
    FillUserDefinedCombo(parameters, combo, ftItems);
    EXPECT_EQ(combo.items, (QStringList{QStringLiteral("<cleared>"), QStringLiteral("Red"), QStringLiteral("Blue")}));
    EXPECT_EQ(combo.values, (QStringList{QStringLiteral("RED"), QStringLiteral("BLUE")}));
    // The filter is gone afterwards.
    EXPECT_FALSE(parameters.filtered());
    EXPECT_TRUE(parameters.filter().isEmpty());
    // All four rows are visible again once the filter is gone.
    EXPECT_EQ(parameters.recordCount(), 4);

    // A kind without choices (or without a table word) leaves the combo empty.
    for (const int kind : {int(ftGroups), int(ftNone)}) {
        // The groups kind has no rows here, and the none kind has no table word.
        FillUserDefinedCombo(parameters, combo, kind);
        EXPECT_EQ(combo.items, QStringList{QStringLiteral("<cleared>")});
        EXPECT_TRUE(combo.values.isEmpty());
    }
}
