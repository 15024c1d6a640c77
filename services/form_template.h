#pragma once
// The kinds of the built-in template screens. The numbers are data: they
// travel in script calls and name project parameters through the table words.

namespace services {

enum TFormTemplate : int {
    ftNone = 0,
    ftItems = 1,
    ftProducts = 2,
    ftCustomers = 3,
    ftTasks = 4,
    ftEmployees = 5,
    ftThreads = 6,
    ftTypes = 7,
    ftMembers = 8,
    ftGroups = 9,
    ftMasters = 10,
    ftActivities = 11,
    ftThreadDetails = 12,
    ftBaseCustoms = 13,
    ftThreadsView = 14,
    ftPollexs = 15,
};

} // namespace services
