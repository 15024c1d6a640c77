/*
 * Builds a static table of the detail form's pages, one per record kind, with each page's tab,
 * column prefix, scan button and ordered input fields. The table is made once on first use and
 * then looked up by kind. The form builds its controls from DetailPages, finds the shown page with
 * DetailPageOf, and asks DeleteColumnsOf which columns a delete request names.
 */
#include "shell/templates/detail/detail_pages.h"

#include "services/form_template.h"

namespace shell::templates::detail {

namespace {

using DetailKind = TDetailFieldKind;

// These return fresh lists on each call. A preset given below must equal one of these texts, or
// makeCombo finds index -1 and nothing is selected.
QStringList levels() { return {QStringLiteral("High"), QStringLiteral("Medium"), QStringLiteral("Low")}; }
QStringList genders() { return {QStringLiteral("Male"), QStringLiteral("Female")}; }

// Styled combos start with the level list and an optional preset. makeCombo stores the preset in
// the combo's TagString, and SetComboxItems uses it to reselect after replacing the items.
TDetailField styled(const char *name, const QString &preset = {}) { return {name, DetailKind::StyledCombo, levels(), preset}; }

// Each entry gives the kind, tab name, prefix, scan button and fields. The prefix must match the
// page's GUID, code and name field names, because guidColumn, codeColumn and nameColumn rebuild
// them from it; for example, prefix "TType" gives "TType_GUID". Fields are listed in the order
// they are stacked on the tab.
std::vector<TDetailPage> makePages()
{
    using namespace services;
    return {
        {ftActivities, "TabActivity", "Activity", "BtnBarcode_Activity",
         {{"Activity_GUID", DetailKind::Guid}, {"Activity_Code"}, {"Activity_Name"}, {"Activity_SubName"},
          {"Activity_Group_GUID", DetailKind::GroupGuide}, {"Activity_Description", DetailKind::Memo},
          {"Activity_Priorty", DetailKind::PlainCombo, levels()}}},
        {ftCustomers, "TabCustomer", "Customer", "BtnBarcode_Customer",
         {{"Customer_GUID", DetailKind::Guid}, {"Customer_Code"}, {"Customer_Name"}, {"Customer_FirstName"},
          {"Customer_LastName"}, {"Customer_Group_GUID", DetailKind::GroupGuide}, {"Customer_Address", DetailKind::Memo},
          {"Customer_Gender", DetailKind::StyledCombo, genders()}}},
        {ftEmployees, "TabEmployee", "Employee", "BtnBarcode_Employee",
         {{"Employee_GUID", DetailKind::Guid}, {"Employee_Code"}, {"Employee_Name"}, {"Employee_FirstName"},
          {"Employee_LastName"}, {"Employee_Adress", DetailKind::Memo}, {"Employee_Gender", DetailKind::StyledCombo, genders()},
          {"Employee_Group_GUID", DetailKind::GroupGuide}}},
        {ftGroups, "TabGroup", "Group", "BtnBarcode_Group",
         {{"Group_GUID", DetailKind::Guid}, {"Group_Code"}, {"Group_Name"}}},
        {ftItems, "TabItem", "Item", "BtnBarcode_Item",
         {{"Item_GUID", DetailKind::Guid}, {"Item_Code"}, {"Item_Name"}, {"Item_Group_GUID", DetailKind::GroupGuide}}},
        {ftProducts, "TabProduct", "Product", "BtnBarcode_Product",
         {{"Product_GUID", DetailKind::Guid}, {"Product_Code"}, {"Product_Name"}, {"Product_Price"}, {"Product_Price1"},
          {"Product_Price2"}, {"Product_Price3"}, {"Product_Price4"}, {"Product_Balance_Quantity"},
          {"Product_Balance_Piece"}, {"Product_Group_GUID", DetailKind::GroupGuide}, {"Product_Description", DetailKind::Memo}}},
        {ftTasks, "TabTask", "Task", "BtnBarcode_Task",
         {{"Task_GUID", DetailKind::Guid}, {"Task_Code"}, {"Task_Name"}, {"Task_SubName"}, styled("Task_Category_ID"),
          styled("Task_SubCategory_ID"), {"Task_Description", DetailKind::Memo}, {"Task_Group_GUID", DetailKind::GroupGuide},
          styled("Task_Priorty", QStringLiteral("Medium")), {"Task_Assigned_Employee_GUID", DetailKind::EmployeeGuide},
          styled("Task_Status", QStringLiteral("High")), styled("Task_SubStatus", QStringLiteral("Low")),
          styled("Task_SendEmail", QStringLiteral("High")), {"Task_DateCreated", DetailKind::DateTime},
          {"Task_DateDue", DetailKind::DateTime}, {"Task_DateCompleted", DetailKind::DateTime}}},
        {ftMasters, "TabMaster", "Master", "BtnBarcode_Master",
         {{"Master_GUID", DetailKind::Guid}, {"Master_Code"}, {"Master_Name"}, {"Master_EMail"},
          {"Master_Group_GUID", DetailKind::GroupGuide}, {"Master_Adress", DetailKind::Memo}, {"Master_Mobile_Phone"},
          {"Master_Description", DetailKind::Memo}, {"Master_DocumentNote", DetailKind::Memo}}},
        {ftTypes, "TabType", "TType", "BtnBarcode_TType",
         {{"TType_GUID", DetailKind::Guid}, {"TType_Code"}, {"TType_Name"}, {"TType_Group_GUID", DetailKind::GroupGuide}}},
        {ftThreadDetails, "TabThreadDetail", "Detail", "BtnBarcode_Detail",
         {{"Detail_GUID", DetailKind::Guid}, {"Detail_Code"}, {"Detail_Name"}, {"Detail_Value_Str"},
          {"Detail_Group_ID", DetailKind::GroupGuide}, {"Detail_Value_Text", DetailKind::Memo},
          styled("Detail_Status", QStringLiteral("Low"))}},
        {ftMembers, "TabMember", "PMember", "BtnBarcode_Member",
         {{"PMember_GUID", DetailKind::Guid}, {"PMember_Code"}, {"PMember_Name"}, {"PMember_EMail"}, {"PMember_Phone"},
          {"PMember_Group_GUID", DetailKind::GroupGuide}}},
    };
}

} // namespace

const std::vector<TDetailPage> &DetailPages()
{
    // A function-local static is built on the first call and then shared, so references and
    // pointers into the table stay valid for the rest of the run.
    static const std::vector<TDetailPage> pages = makePages();
    return pages;
}

const TDetailPage *DetailPageOf(int kind)
{
    // This is a linear search in page order. The first page whose kind matches is returned.
    for (const TDetailPage &page : DetailPages())
        if (page.kind == kind)
            return &page;
    return nullptr;
}

TDeleteColumns DeleteColumnsOf(int kind)
{
    // Kind 6 names the thread-detail columns, while a thread-detail form
    // runs as kind 12, which names none.
    if (kind == services::ftThreads)
        return {QStringLiteral("Detail_GUID"), QStringLiteral("Detail_Name")};
    // Empty columns make BtnDeleteClick stop at its empty-GUID check, so deleting does nothing on
    // the thread-detail page.
    if (kind == services::ftThreadDetails)
        return {};
    const TDetailPage *page = DetailPageOf(kind);
    if (!page)
        return {};
    // Other kinds take their columns from their page's prefix, so ftItems gives Item_GUID and
    // Item_Name; kinds without a page give empty texts.
    return {page->guidColumn(), page->nameColumn()};
}

} // namespace shell::templates::detail
