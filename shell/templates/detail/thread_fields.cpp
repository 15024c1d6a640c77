/*
 * Holds the thread form's field table as one static vector built on first call, and derives from
 * it a second static vector of pointers to its guide fields in fill order. The pointers stay valid
 * because the table is const and never changes after construction.
 */
#include "shell/templates/detail/thread_fields.h"

#include "services/form_template.h"

#include <cstring>

namespace shell::templates::detail {

const std::vector<TThreadField> &ThreadFields()
{
    using namespace services;
    static const std::vector<TThreadField> fields{
        {1, "Thread_GUID"},
        {2, "Thread_TType_GUID", "BtnType", ftTypes},
        {3, "Thread_Item_GUID", "BtnItem", ftItems},
        {4, "Thread_Group_GUID", "BtnGroup", ftGroups},
        {5, "Thread_Product_GUID", "BtnProduct", ftProducts},
        {6, "Thread_Task_GUID", "BtnTask", ftTasks},
        {7, "Thread_Customer_GUID", "BtnCustomer", ftCustomers},
        {8, "Thread_Employee_GUID", "BtnEmployee", ftEmployees},
        {9, "Thread_Date"},
        {10, "Thread_Quantity"},
        {11, "Thread_Piece"},
        {12, "Thread_Price"},
        {13, "Thread_Discount"},
        {14, "Thread_Amount"},
        {14, "Thread_Total_Factor"},
        {15, "Thread_Value_Str"},
        {16, "Thread_Value_Text"},
        {17, "Thread_Value_Float"},
        {18, "Rec_Location"},
        {19, "Thread_Value_Date"},
        {20, "Thread_Value_Start_Date"},
        {21, "Thread_Value_End_Date"},
        {25, "Thread_Master_GUID", "BtnMaster", ftMasters},
        {26, "Thread_Value_Integer"},
        {27, "Thread_Code"},
        {28, "Thread_Activity_GUID", "BtnActivity", ftActivities},
    };
    return fields;
}

const std::vector<const TThreadField *> &ThreadGuidesInFillOrder()
{
    static const std::vector<const TThreadField *> order = [] {
        std::vector<const TThreadField *> guides;
        // Looping over names outside and the table inside gives the order of this list, not of the
        // table; a name missing from the table would just be dropped.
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
