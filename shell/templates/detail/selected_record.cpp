/*
 * Maps a template kind to the matching GUID and name pair of the selection info with a plain
 * switch over the services kind constants.
 */
#include "shell/templates/detail/selected_record.h"

namespace shell::templates::detail {

TSelectedRecord SelectedRecordOf(const services::TPSelectedInfo &info, int kind)
{
    using namespace services;
    switch (kind) {
    case ftItems: return {info.Rec_Item_GUID, info.Rec_Item_Name};
    case ftProducts: return {info.Rec_Product_GUID, info.Rec_Product_Name};
    case ftCustomers: return {info.Rec_Customer_GUID, info.Rec_Customer_Name};
    case ftTasks: return {info.Rec_Task_GUID, info.Rec_Task_Name};
    case ftEmployees: return {info.Rec_Employee_GUID, info.Rec_Employee_Name};
    case ftTypes: return {info.Rec_Type_GUID, info.Rec_Type_Name};
    case ftMembers: return {info.Rec_Member_GUID, info.Rec_Member_Name};
    case ftGroups: return {info.Rec_Group_GUID, info.Rec_Group_Name};
    case ftMasters: return {info.Rec_Master_GUID, info.Rec_Master_Name};
    case ftActivities: return {info.Rec_Activity_GUID, info.Rec_Activity_Name};
    // Any kind not listed gives empty GUID and name, which looks the same as a listed kind with
    // nothing selected.
    default: return {};
    }
}

} // namespace shell::templates::detail
