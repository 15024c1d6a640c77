#pragma once
// The template list forms as the project opener drives them: a screen
// object that each list form carries for the opener, the factory that makes
// the kind's form with it, and the installation of both together with the
// survey hand-over of the kinds 14 and 15.

#include "shell/opening/template_screen.h"

#include <QObject>

namespace shell::templates {

class T_FrmBaseTemplateForm;

// Lives as a child of its form, so that a later screen finds it on the form
// it goes back to (TemplateScreenOf).
class TTemplateListScreen final : public QObject, public ITemplateScreen {
public:
    explicit TTemplateListScreen(T_FrmBaseTemplateForm &form);

    toolkit::TForm &Form() override;
    void SetupTemplate(int kind) override;
    void SetCustomOpenParams(host::TOpenFormParams *params) override;
    void SetProjectNameText(const QString &text) override;
    QString BrowseText() const override;
    void SetBrowseText(const QString &text) override;
    void SetBackForm(toolkit::TCommonCustomForm *form) override;
    void SetOpenOptions(int recordOption, int filterOption, int listObject) override;
    QString FormNameFieldValue() const override;
    QString FormGUIDFieldValue() const override;
    QString FormSelectedFilter() const override;
    void SetBackFormValues(const QString &guid, const QString &selectedFilter) override;
    void LoadFormOnStyle(int displayType) override;
    void ReloadFormData() override;

private:
    T_FrmBaseTemplateForm &form_;
};

class TTemplateListScreenFactory final : public ITemplateScreenFactory {
public:
    ITemplateScreen *CreateTemplateScreen(const QString &className, toolkit::TComponent *owner) override;
    // The thread entry form's hook (TemplateScreens().OpenThreadForm);
    // raises ETemplateScreenError while none is installed.
    void OpenThreadForm() override;
};

// Installs the factory for the opener, the thread entry form for kind 6, and
// hands a pick in a kind 14 or 15 list to the answering form with the list
// as its owner.
void InstallTemplateScreens();

} // namespace shell::templates
