#pragma once
// The screens a template list hands over to, filled by the shell parts that
// build them (the detail, quick-add and thread entry forms, the survey
// form, the side menu). A hook left empty makes its step do nothing.

#include "host/app/open_form_params.h"

#include <QString>

#include <functional>

namespace services {
class TPSelectedInfo;
}
namespace toolkit {
class TForm;
}

namespace shell::templates {

class T_FrmBaseTemplateForm;

// What the quick-add frame is given to make a record of the list's kind.
struct TRecordOptions {
    QString FormReferenceFieldName;
    QString BackFormGUIDFiledValue;
    QString FormCodeFieldName;
    QString FormNameFieldName;
    QString FieldNamePrefixStr;
    services::TFormTemplate CallTemplate = services::ftNone;
    services::TPSelectedInfo *SelectedInfo = nullptr;
    host::TFormDisplayType CallDisplayType = host::fdtNone;
    bool ParamAddNewImageIsActive = false;
};

struct TTemplateScreens {
    // Opens the detail form for the list as its template-form caller: the
    // record of caller.EditGUIDFieldValue, or a new record when it is empty.
    // The detail form keeps itself in caller.FrmTemplateDetail.
    std::function<void(T_FrmBaseTemplateForm &caller)> ShowTemplateDetail;
    // The quick-add frame over the list.
    std::function<void(T_FrmBaseTemplateForm &caller, const TRecordOptions &options)> ShowQuickAdd;
    // The thread entry form for the picked record, the list as its back form.
    std::function<void(T_FrmBaseTemplateForm &backForm)> ShowThreadEntry;
    // Kind 6 opened by a script: the thread entry form on its own, with no
    // list behind it.
    std::function<void()> OpenThreadForm;
    // The survey-and-exam answering form for the picked record (kinds 14 and
    // 15), without script texts. Empty: the application object's
    // OpenPollexAnswersEvent is used.
    std::function<void(T_FrmBaseTemplateForm &form)> OpenPollexAnswersForm;
    // A guide pick handed back to the screen that asked for it: a thread
    // entry form ("TFrmThread": FillSelectedInfo with ftNone, then shown) or
    // a detail form ("T_FrmBaseTemplateXDetail": GuideCallAfterDo, then
    // made visible).
    std::function<void(toolkit::TForm &backForm)> GuideToThreadForm;
    std::function<void(toolkit::TForm &backForm)> GuideToDetailForm;
    // The side menu on a form, and freeing it.
    std::function<void(toolkit::TForm &onForm)> ShowMenuRight;
    std::function<void()> FreeMenuRight;
};

TTemplateScreens &TemplateScreens();

} // namespace shell::templates
