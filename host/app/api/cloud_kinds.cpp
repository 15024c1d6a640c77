#include "host/app/api/cloud_kinds.h"

#include "services/cloud/cloud_procedures.h"
#include "services/form_template.h"

namespace host {

CloudListQuery CloudListQueryOfKind(int kind)
{
    using namespace services;
    switch (kind) {
    case ftItems: return &ListOfFirmProjectItems;
    case ftProducts: return &ListOfFirmProjectProducts;
    case ftCustomers: return &ListOfFirmProjectCustomers;
    case ftTasks: return &ListOfFirmProjectTasks;
    case ftEmployees: return &ListOfFirmProjectEmployees;
    case ftThreads: return &ListOfFirmProjectThreads;
    case ftTypes: return &ListOfFirmProjectTTypes;
    case ftMembers: return &ListOfFirmProjectMembers;
    case ftGroups: return &ListOfFirmProjectGroups;
    case ftMasters: return &ListOfFirmProjectMasters;
    case ftActivities: return &ListOfFirmProjectActivities;
    case ftThreadsView: return &ListOfFirmProjectThreadsView;
    case ftPollexs: return &ListOfFirmProjectPollexs;
    default: return nullptr;
    }
}

} // namespace host
