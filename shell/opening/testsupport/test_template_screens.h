#pragma once
// Template screens for tests: a form that records what the opener gives it
// and closes its modal run at once (after an optional look around), a
// stand-in for the project list's class, and a factory that makes the
// screens and counts thread forms.

#include "shell/opening/template_screen.h"
#include "toolkit/forms/form.h"

#include <QPointer>
#include <QStringList>

#include <functional>
#include <vector>

namespace shelltest {

// Seen by the opener as a template list screen.
class TTestTemplateScreen final : public toolkit::TForm, public shell::ITemplateScreen {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TFrmItem")

public:
    TTestTemplateScreen(toolkit::TComponent *owner, QString className)
        : toolkit::TForm(owner), ClassName(std::move(className))
    {
    }

    toolkit::TForm &Form() override { return *this; }
    void SetupTemplate(int kind) override { Calls << QStringLiteral("SetupTemplate %1").arg(kind); }
    void SetCustomOpenParams(host::TOpenFormParams *params) override
    {
        Params = params;
        Calls << QStringLiteral("SetCustomOpenParams");
    }
    void SetProjectNameText(const QString &text) override { ProjectNameText = text; }
    QString BrowseText() const override { return Browse; }
    void SetBrowseText(const QString &text) override { Browse = text; }
    void SetBackForm(toolkit::TCommonCustomForm *form) override { BackForm = form; }
    void SetOpenOptions(int record, int filter, int list) override { Options = {record, filter, list}; }
    QString FormNameFieldValue() const override { return PickedName; }
    QString FormGUIDFieldValue() const override { return PickedGUID; }
    QString FormSelectedFilter() const override { return PickedFilter; }
    void SetBackFormValues(const QString &guid, const QString &filter) override
    {
        BackGUID = guid;
        BackFilter = filter;
    }
    // The modal run: the test looks around, then the screen closes.
    void LoadFormOnStyle(int displayType) override;
    void ReloadFormData() override { Calls << QStringLiteral("ReloadFormData %1").arg(DisplayType); }

    QString ClassName;
    QStringList Calls;
    host::TOpenFormParams *Params = nullptr;
    QString ProjectNameText;
    QString Browse;
    toolkit::TCommonCustomForm *BackForm = nullptr;
    std::vector<int> Options;
    int DisplayType = -1;
    bool ShownModally = false;
    QString PickedName, PickedGUID, PickedFilter, BackGUID, BackFilter;
    std::function<void(TTestTemplateScreen &)> WhileShown;
};

// Stands in for the project list where the opener asks for one.
class TTestProjectList final : public toolkit::TForm {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TFrmProjectList")

public:
    using toolkit::TForm::TForm;
};

class TTestFactory final : public shell::ITemplateScreenFactory {
public:
    shell::ITemplateScreen *CreateTemplateScreen(const QString &className, toolkit::TComponent *owner) override;
    void OpenThreadForm() override { ++ThreadForms; }

    QStringList Asked;
    QStringList Missing;
    std::vector<QPointer<TTestTemplateScreen>> Made;
    std::function<void(TTestTemplateScreen &)> OnMade;
    int ThreadForms = 0;
};

} // namespace shelltest
