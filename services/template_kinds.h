#pragma once
// The table word of each template kind and the template form classes.

#include "services/form_template.h"

#include <QString>

class QObject;

namespace services {

// 1 "ITEMS" ... 13 "BaseCustoms" ... 15 "POLLEXS"; the empty text for other
// kinds.
QString FormTypeTableName(int kind);
// True when the object's script class name (its "ScriptName" class info, else
// its class name) is one of the template form classes, ignoring case.
bool IsBaseTemplateForm(const QObject *object);

} // namespace services
