#pragma once
// What the thread entry form takes from the template list that opens it
// for a picked record. Without a caller (the project's opener for kind 6)
// the form has no reference and no list to refresh.

#include "toolkit/forms/form.h"

#include <QPointer>
#include <QString>

#include <functional>

namespace shell::templates::detail {

struct TThreadCaller {
    QPointer<toolkit::TForm> form;  // the back form
    QString caption;                // the list's caption
    QString FormGUIDFieldValue;     // the picked record
    QString FormNameFieldValue;
    QString FormSelectedFilter;
    QString browseCaption;          // the list's LblBrowse text
    // Presses the list's ImgRefresh.
    std::function<void()> refreshCaller;
};

} // namespace shell::templates::detail
