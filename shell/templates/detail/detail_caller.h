#pragma once
// What the template detail form takes from the screen that opens it. The
// list form, the thread entry form and the side menu's profile entry fill
// this in; the form keeps no other reference to its caller than the guarded
// back form.

#include "toolkit/forms/form.h"

#include <QPointer>
#include <QString>

#include <functional>

namespace shell::templates::detail {

enum class TDetailCallerRole {
    Profile,       // the signed-in member's own record
    TemplateList,  // edit or add a record of the list's kind
    ThreadForm,    // details of the shown thread
};

struct TDetailCaller {
    TDetailCallerRole role = TDetailCallerRole::TemplateList;
    QPointer<toolkit::TForm> form;  // the back form; may be gone by the time it is used
    QString caption;                // the caller's caption
    int callTemplate = 0;           // a list's CallTemplate
    QString editGUID;               // a list's EditGUIDFieldValue (empty: a new record)
    QString backFormGUID;           // a list's BackFormGUIDFiledValue, or the thread's Thread_GUID
    QString prefix;                 // a list's FieldNamePrefixStr
    // Presses the calling list's ImgRefresh; empty for callers without a list.
    std::function<void()> refreshCaller;
};

} // namespace shell::templates::detail
