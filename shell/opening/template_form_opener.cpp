/*
 * Opens the template list screen of a kind modally for a script's OpenForm and remembers the
 * newest screen per kind. OpenTemplateForm looks the kind up in the kind table, has the installed
 * factory make the screen, and gives it parameters, caption, back form and options. It then lets
 * the screen continue the browse path of a template screen it came from. Each non-thread open
 * clears all per-kind slots first, so TemplateFormOf answers only for the newest screen.
 */
#include "shell/opening/template_form_opener.h"

#include "host/app/mrv_app.h"
#include "host/app/open_form_params.h"
#include "services/lang_texts.h"
#include "services/template_kinds.h"
#include "shell/opening/template_screen.h"
#include "toolkit/forms/application.h"
#include "toolkit/forms/form.h"

#include <QMetaClassInfo>
#include <QWidget>

#include <array>

namespace shell {

namespace {

// Past this path length the picked name keeps 10 characters plus "...", so "Depot warehouse"
// becomes "Depot ware...".
inline constexpr int kBrowseCutLength = 100;
inline constexpr int kBrowseKeptLength = 10;

// Slots for kinds 0 to 15; each QPointer turns null once its form is destroyed.
std::array<QPointer<toolkit::TForm>, 16> &templateForms()
{
    static std::array<QPointer<toolkit::TForm>, 16> forms;
    return forms;
}

// Any form whose ScriptName class info, or else whose class name, is TFrmProjectList counts.
bool isProjectList(const QObject *form)
{
    const QMetaObject *meta = form->metaObject();
    const int info = meta->indexOfClassInfo("ScriptName");
    const QString name =
        info >= 0 ? QString::fromLatin1(meta->classInfo(info).value()) : QString::fromLatin1(meta->className());
    return name == QStringLiteral("TFrmProjectList");
}

// When the project list is the active form, the main form is used instead; with no active form,
// the project list is used, and it may be null.
toolkit::TCommonCustomForm *chooseBackForm(TTemplateOpenContext &context)
{
    toolkit::TCommonCustomForm *active = toolkit::Screen()->ActiveForm();
    if (active && isProjectList(active))
        return context.app.FormMain();
    if (active)
        return active;
    return context.projectList;
}

// A template screen opened from another one continues its browse path and
// learns what was picked there.
void takeOverFromBackForm(ITemplateScreen &screen, toolkit::TCommonCustomForm *backForm)
{
    if (!services::IsBaseTemplateForm(backForm))
        return;
    ITemplateScreen *back = TemplateScreenOf(backForm);
    if (!back)
        return;
    QString namePart = back->FormNameFieldValue();
    // As it stands the length measured is that of the new screen's path,
    // which is still empty here.
    if (screen.BrowseText().length() > kBrowseCutLength)
        namePart = namePart.left(kBrowseKeptLength) + QStringLiteral("...");
    // A path "__North" and a name "Depot 7" give "__North\Depot 7"; an empty path gives "__Depot
    // 7".
    if (!back->BrowseText().isEmpty())
        screen.SetBrowseText(back->BrowseText() + u'\\' + namePart);
    else
        screen.SetBrowseText(QStringLiteral("__") + namePart);
    screen.SetBackFormValues(back->FormGUIDFieldValue(), back->FormSelectedFilter());
}

// Over the window the user came from rather than at the screen's corner.
void centreOver(toolkit::TForm &form, const toolkit::TCommonCustomForm *over)
{
    if (!over || !over->window() || !over->window()->isVisible())
        return;
    const QRect area = over->window()->geometry();
    // For an area at left 100 and width 800 and a client width of 400, left = 100 + 200 = 300.
    form.SetLeft(area.left() + (area.width() - form.ClientWidth()) / 2);
    form.SetTop(area.top() + (area.height() - form.ClientHeight()) / 2);
}

} // namespace

host::TOpenFormParams *NewOpenFormParams(host::TMrvApp &app, int OpenFormTemplate, int OpenDisplayType,
                                         int RecordOption, int FilterOption)
{
    // Owned by the application object; the list object is always loDefault.
    auto *params = new host::TOpenFormParams(&app);
    params->OpenFormTemplate = OpenFormTemplate;
    params->OpenDisplayType = OpenDisplayType;
    params->RecordOption = RecordOption;
    params->FilterOption = FilterOption;
    params->OpenListObject = host::loDefault;
    return params;
}

toolkit::TForm *TemplateFormOf(int kind)
{
    if (kind < 0 || kind >= int(templateForms().size()))
        return nullptr;
    return templateForms()[std::size_t(kind)];
}

void ForgetTemplateForm(int kind)
{
    if (kind >= 0 && kind < int(templateForms().size()))
        templateForms()[std::size_t(kind)] = nullptr;
}

void OpenTemplateForm(host::TOpenFormParams &params, TTemplateOpenContext &context)
{
    toolkit::TComponent *owner = params.OwnerForm ? params.OwnerForm : context.app.FormMain();
    ITemplateScreenFactory *factory = TemplateScreenFactoryHook::get();
    // The thread kind has no table row, so it is handled first and leaves the slots untouched.
    if (params.OpenFormTemplate == services::ftThreads) {
        if (!factory)
            throw ETemplateScreenError(QStringLiteral("No thread entry form is installed"));
        factory->OpenThreadForm();
        return;
    }

    for (QPointer<toolkit::TForm> &form : templateForms())
        form = nullptr;
    const TTemplateFormKind *kind = TemplateFormKindOf(params.OpenFormTemplate);
    // Kinds 0, 12 and unknown numbers return quietly, with the slots already cleared.
    if (!kind)
        return;
    const QString className = QString::fromLatin1(kind->className);
    ITemplateScreen *screen = factory ? factory->CreateTemplateScreen(className, owner) : nullptr;
    if (!screen)
        throw ETemplateScreenError(QStringLiteral("No template screen %1 is installed").arg(className));
    toolkit::TForm &form = screen->Form();
    templateForms()[std::size_t(kind->kind)] = &form;

    // For this kind the call order is SetCustomOpenParams, SetupTemplate, SetCustomOpenParams.
    if (kind->kind == services::ftBaseCustoms) {
        screen->SetCustomOpenParams(&params);
        screen->SetupTemplate(services::ftBaseCustoms);
    }
    screen->SetCustomOpenParams(&params);
    const QString projectName = context.app.fAppProjectName;
    form.SetCaption(projectName + u'/' + services::PickLangText(QString::fromUtf8(kind->caption)));
    screen->SetProjectNameText(projectName);

    toolkit::TCommonCustomForm *backForm = chooseBackForm(context);
    screen->SetBackForm(backForm);
    screen->SetOpenOptions(params.RecordOption, params.FilterOption, params.OpenListObject);
    takeOverFromBackForm(*screen, backForm);
    // Runs after the take-over, so values in the parameters win over the back screen's.
    if (params.CustomBackFormValuesOverWrite)
        screen->SetBackFormValues(params.CustomBackFormGUIDFiledValue, params.CustomBackFormSelectedFilter);

    // Reached only when a screen was made; the thread kind and kinds without a screen leave the
    // search alone.
    if (context.clearSearch)
        context.clearSearch();
    if (context.lastTemplateForm)
        *context.lastTemplateForm = &form;
    screen->LoadFormOnStyle(params.OpenDisplayType);

    const bool backFormOnScreen = backForm && backForm->window() && backForm->window()->isVisible();
    centreOver(form, backFormOnScreen ? backForm : context.projectList);
    // The screen may be destroyed during its modal run, so it is released only if it is still
    // alive.
    QPointer<toolkit::TForm> shown(&form);
    form.ShowModal();
    if (shown)
        shown->Release();
}

} // namespace shell
