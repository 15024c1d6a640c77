#pragma once
// The table word of each template kind, the template form classes and the
// helpers the template forms call when they are made.

#include "services/form_template.h"

#include <QString>

class QObject;

namespace platform {
class DataSet;
}

namespace services {

// The combo box in which a template form offers the user-defined choices of
// its kind: shown items, each with a value of its own. The toolkit's combo
// box implements it.
class IValueListCombo {
public:
    virtual ~IValueListCombo();
    // Empties the items and the value list.
    virtual void ClearItemsAndValues() = 0;
    virtual void AddItemWithValue(const QString &item, const QString &value) = 0;
};

// 1 "ITEMS" ... 13 "BaseCustoms" ... 15 "POLLEXS"; the empty text for other
// kinds.
QString FormTypeTableName(int kind);
// The prefix of the kind's column names ("Item" for Item_GUID, "TType",
// "Custom" for 13, "Pollex"...); empty for kind 12 and for other kinds.
QString FieldNamePrefixOfKind(int kind);
// True when the object's script class name (its "ScriptName" class info, else
// its class name) is one of the template form classes, ignoring case.
bool IsBaseTemplateForm(const QObject *object);

// Fills the combo with the parameters of the dataset (the project's
// parameters) whose Module_Name is the kind's table word + ".SCRIPT" +
// ".USERDEFINED": each row's Value_Str as the item, its Param_Name as the
// value. The dataset's filter is switched off and cleared afterwards.
void FillUserDefinedCombo(platform::DataSet &parameters, IValueListCombo &combo, int kind);

// Called by the template forms when they are made; there is nothing to do
// for a form on this platform.
void PlatformFormHook(QObject *form);

} // namespace services
