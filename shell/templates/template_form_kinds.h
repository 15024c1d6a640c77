#pragma once
// One small form class per record kind, so that scripts and the opener see
// the kind in the class name (TFrmItem, TFrmProduct, ... TFrmPollex). Each
// fixes its kind before the base creation runs, except TFrmBaseCustom,
// whose kind (13) the opener sets once the custom field names are known.
// Kind 6 (threads) and 12 (thread details) have no list form.

#include "shell/templates/template_form.h"

namespace shell::templates {

class TFrmItem final : public T_FrmBaseTemplateForm {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TFrmItem")

public:
    Q_INVOKABLE explicit TFrmItem(toolkit::TComponent *AOwner = nullptr) : T_FrmBaseTemplateForm(AOwner, services::ftItems) {}
};

class TFrmProduct final : public T_FrmBaseTemplateForm {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TFrmProduct")

public:
    Q_INVOKABLE explicit TFrmProduct(toolkit::TComponent *AOwner = nullptr) : T_FrmBaseTemplateForm(AOwner, services::ftProducts) {}
};

class TFrmCustomer final : public T_FrmBaseTemplateForm {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TFrmCustomer")

public:
    Q_INVOKABLE explicit TFrmCustomer(toolkit::TComponent *AOwner = nullptr) : T_FrmBaseTemplateForm(AOwner, services::ftCustomers) {}
};

class TFrmTask final : public T_FrmBaseTemplateForm {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TFrmTask")

public:
    Q_INVOKABLE explicit TFrmTask(toolkit::TComponent *AOwner = nullptr) : T_FrmBaseTemplateForm(AOwner, services::ftTasks) {}
};

class TFrmEmployee final : public T_FrmBaseTemplateForm {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TFrmEmployee")

public:
    Q_INVOKABLE explicit TFrmEmployee(toolkit::TComponent *AOwner = nullptr) : T_FrmBaseTemplateForm(AOwner, services::ftEmployees) {}
};

class TFrmType final : public T_FrmBaseTemplateForm {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TFrmType")

public:
    Q_INVOKABLE explicit TFrmType(toolkit::TComponent *AOwner = nullptr) : T_FrmBaseTemplateForm(AOwner, services::ftTypes) {}
};

class TFrmMember final : public T_FrmBaseTemplateForm {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TFrmMember")

public:
    Q_INVOKABLE explicit TFrmMember(toolkit::TComponent *AOwner = nullptr) : T_FrmBaseTemplateForm(AOwner, services::ftMembers) {}
};

class TFrmGroup final : public T_FrmBaseTemplateForm {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TFrmGroup")

public:
    Q_INVOKABLE explicit TFrmGroup(toolkit::TComponent *AOwner = nullptr) : T_FrmBaseTemplateForm(AOwner, services::ftGroups) {}
};

class TFrmMaster final : public T_FrmBaseTemplateForm {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TFrmMaster")

public:
    Q_INVOKABLE explicit TFrmMaster(toolkit::TComponent *AOwner = nullptr) : T_FrmBaseTemplateForm(AOwner, services::ftMasters) {}
};

class TFrmActivity final : public T_FrmBaseTemplateForm {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TFrmActivity")

public:
    Q_INVOKABLE explicit TFrmActivity(toolkit::TComponent *AOwner = nullptr) : T_FrmBaseTemplateForm(AOwner, services::ftActivities) {}
};

class TFrmBaseCustom final : public T_FrmBaseTemplateForm {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TFrmBaseCustom")

public:
    Q_INVOKABLE explicit TFrmBaseCustom(toolkit::TComponent *AOwner = nullptr) : T_FrmBaseTemplateForm(AOwner, services::ftNone) {}
};

class TFrmThreadsView final : public T_FrmBaseTemplateForm {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TFrmThreadsView")

public:
    Q_INVOKABLE explicit TFrmThreadsView(toolkit::TComponent *AOwner = nullptr) : T_FrmBaseTemplateForm(AOwner, services::ftThreadsView) {}
};

class TFrmPollex final : public T_FrmBaseTemplateForm {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TFrmPollex")

public:
    Q_INVOKABLE explicit TFrmPollex(toolkit::TComponent *AOwner = nullptr) : T_FrmBaseTemplateForm(AOwner, services::ftPollexs) {}
};

// The form class of a kind ("TFrmItem" for 1, "TFrmBaseCustom" for 13...);
// empty for kinds without a list form.
QString TemplateFormClassName(int kind);
// The caption the opener gives the kind's form ("Items|Öğeler"...), before
// PickLangText; empty for kinds without a list form.
QString TemplateFormCaption(int kind);
// A new list form of the kind, owned by `owner`; nullptr for kinds without
// a list form.
T_FrmBaseTemplateForm *CreateTemplateForm(int kind, toolkit::TComponent *owner);
// The same by class name (case ignored).
T_FrmBaseTemplateForm *CreateTemplateFormOfClass(const QString &className, toolkit::TComponent *owner);

} // namespace shell::templates
