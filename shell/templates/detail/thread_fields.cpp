#include "shell/templates/detail/thread_fields.h"

#include "services/form_template.h"

#include <cstring>

namespace shell::templates::detail {

namespace {

using Kind = TThreadFieldKind;
constexpr const char *kWhole = "0123456789";
constexpr const char *kDecimal = "0123456789,";

TThreadField guide(int layout, const char *column, const char *caption, const char *button, int kind)
{
    return {layout, column, Kind::Guide, "", caption, caption, button, kind};
}

} // namespace

const std::vector<TThreadField> &ThreadFields()
{
    using namespace services;
    static const std::vector<TThreadField> fields{
        {1, "Thread_GUID", Kind::Edit, "", "", "Thread GUID"},
        guide(2, "Thread_TType_GUID", "Type", "BtnType", ftTypes),
        guide(3, "Thread_Item_GUID", "Item", "BtnItem", ftItems),
        guide(4, "Thread_Group_GUID", "Group", "BtnGroup", ftGroups),
        guide(5, "Thread_Product_GUID", "Product", "BtnProduct", ftProducts),
        guide(6, "Thread_Task_GUID", "Task", "BtnTask", ftTasks),
        guide(7, "Thread_Customer_GUID", "Customer", "BtnCustomer", ftCustomers),
        guide(8, "Thread_Employee_GUID", "Employee", "BtnEmployee", ftEmployees),
        {9, "Thread_Date", Kind::DateTimePicker, "", "Date"},
        {10, "Thread_Quantity", Kind::Edit, kWhole, "Quantity"},
        {11, "Thread_Piece", Kind::Edit, kWhole, "Piece"},
        {12, "Thread_Price", Kind::Edit, kDecimal, "Price"},
        {13, "Thread_Discount", Kind::Edit, kDecimal, "Discount"},
        {14, "Thread_Amount", Kind::Edit, kDecimal, "Amount"},
        {14, "Thread_Total_Factor", Kind::Edit, kDecimal},
        {15, "Thread_Value_Str", Kind::Edit, "", "Value Str"},
        {16, "Thread_Value_Text", Kind::Memo, "", "Value Text"},
        {17, "Thread_Value_Float", Kind::Edit, kDecimal, "Value Float"},
        {18, "Rec_Location", Kind::Edit, "", "Location", "Record Location"},
        {19, "Thread_Value_Date", Kind::DateEdit, "", "Value Date"},
        {20, "Thread_Value_Start_Date", Kind::DateEdit, "", "Value Start Date"},
        {21, "Thread_Value_End_Date", Kind::DateEdit, "", "Value End Date"},
        guide(25, "Thread_Master_GUID", "Master", "BtnMaster", ftMasters),
        {26, "Thread_Value_Integer", Kind::Edit, kWhole, "Value Integer"},
        {27, "Thread_Code", Kind::Edit, "", "Code", "Thread Code"},
        guide(28, "Thread_Activity_GUID", "Activity", "BtnActivity", ftActivities),
    };
    return fields;
}

const std::vector<const TThreadField *> &ThreadGuidesInFillOrder()
{
    static const std::vector<const TThreadField *> order = [] {
        std::vector<const TThreadField *> guides;
        for (const char *column : {"Thread_TType_GUID", "Thread_Item_GUID", "Thread_Customer_GUID",
                                   "Thread_Employee_GUID", "Thread_Product_GUID", "Thread_Group_GUID",
                                   "Thread_Task_GUID", "Thread_Master_GUID", "Thread_Activity_GUID"})
            for (const TThreadField &field : ThreadFields())
                if (std::strcmp(field.column, column) == 0)
                    guides.push_back(&field);
        return guides;
    }();
    return order;
}

} // namespace shell::templates::detail
