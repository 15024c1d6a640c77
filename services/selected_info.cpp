/*
 * Maps each selection kind to its GUID, code and name fields in TPSelectedInfo through pointers to
 * members, so one setter serves every kind and clearing just loops that setter over a range of
 * kinds. The thread record's link members are written from eleven of the GUID fields. fieldsOfKind
 * is the only place that ties a kind to its fields.
 */
#include "services/selected_info.h"

#include <nlohmann/json.hpp>

#include <array>

namespace services {

namespace {

struct KindFields {
    QString TPSelectedInfo::*guid;
    QString TPSelectedInfo::*code;
    QString TPSelectedInfo::*name;
};

// Builds field names by token pasting, so each kind's fields must be named Rec_<Kind>_GUID,
// Rec_<Kind>_Code and Rec_<Kind>_Name.
#define SELECTED_FIELDS(Kind) \
    KindFields { &TPSelectedInfo::Rec_##Kind##_GUID, &TPSelectedInfo::Rec_##Kind##_Code, &TPSelectedInfo::Rec_##Kind##_Name }

const KindFields *fieldsOfKind(int kind)
{
    // Built once on the first call; the returned pointers stay valid until the program exits.
    static const KindFields item = SELECTED_FIELDS(Item), product = SELECTED_FIELDS(Product),
                            customer = SELECTED_FIELDS(Customer), task = SELECTED_FIELDS(Task),
                            employee = SELECTED_FIELDS(Employee), type = SELECTED_FIELDS(Type),
                            member = SELECTED_FIELDS(Member), group = SELECTED_FIELDS(Group),
                            master = SELECTED_FIELDS(Master), activity = SELECTED_FIELDS(Activity),
                            baseCustom = SELECTED_FIELDS(BaseCustom), thread = SELECTED_FIELDS(Thread),
                            pollex = SELECTED_FIELDS(Pollex);
    switch (kind) {
    case ftItems: return &item;
    case ftProducts: return &product;
    case ftCustomers: return &customer;
    case ftTasks: return &task;
    case ftEmployees: return &employee;
    case ftTypes: return &type;
    case ftMembers: return &member;
    case ftGroups: return &group;
    case ftMasters: return &master;
    case ftActivities: return &activity;
    case ftBaseCustoms: return &baseCustom;
    case ftThreadsView: return &thread;
    case ftPollexs: return &pollex;
    // Any other value gives nullptr, which SetSelectedInfo treats as nothing to change.
    default: return nullptr;
    }
}

} // namespace

void SetSelectedInfo(TPSelectedInfo &info, int kind, const QString &guid, const QString &code,
                     const QString &name)
{
    if (const KindFields *fields = fieldsOfKind(kind)) {
        info.*(fields->guid) = guid;
        info.*(fields->code) = code;
        info.*(fields->name) = name;
    }
}

void ClearSelectedInfo(TPSelectedInfo &info)
{
    // Every int from ftItems to ftPollexs inclusive goes through SetSelectedInfo, and values
    // fieldsOfKind does not know are skipped there, so only trios mapped to a kind in that range
    // are emptied.
    for (int kind = ftItems; kind <= ftPollexs; ++kind)
        SetSelectedInfo(info, kind, QString(), QString(), QString());
}

QString SelectedInfoThreadJSON(const TPSelectedInfo &info)
{
    // The array order is the output order, because ordered_json keeps insertion order; the
    // BaseCustom and Thread GUIDs are not written.
    const std::array<std::pair<const char *, const QString *>, 11> links{{
        {"Thread_Customer_GUID", &info.Rec_Customer_GUID},
        {"Thread_Employee_GUID", &info.Rec_Employee_GUID},
        {"Thread_Item_GUID", &info.Rec_Item_GUID},
        {"Thread_Product_GUID", &info.Rec_Product_GUID},
        {"Thread_Task_GUID", &info.Rec_Task_GUID},
        {"Thread_Group_GUID", &info.Rec_Group_GUID},
        {"Thread_Member_GUID", &info.Rec_Member_GUID},
        {"Thread_Type_GUID", &info.Rec_Type_GUID},
        {"Thread_Master_GUID", &info.Rec_Master_GUID},
        {"Thread_Activity_GUID", &info.Rec_Activity_GUID},
        {"Thread_Pollex_GUID", &info.Rec_Pollex_GUID},
    }};
    // Written by the JSON writer, so a GUID text with a quote cannot break
    // the record; for GUIDs the bytes are those of plain concatenation.
    nlohmann::ordered_json members = nlohmann::ordered_json::object();
    for (const auto &[name, guid] : links)
        members[name] = guid->toStdString();
    // No indentation, non-ASCII kept as UTF-8 instead of escaped, and invalid UTF-8 replaced
    // instead of throwing.
    const std::string text = members.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    // The object always has eleven members, so stripping the first and last characters removes
    // only its braces.
    return QString::fromStdString(text.substr(1, text.size() - 2));
}

} // namespace services
