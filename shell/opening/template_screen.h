#pragma once
// The built-in template screens as the project opener sees them: the kinds
// that have a screen, the class and the bilingual caption of each, the
// parts of a screen that the opener fills, and the factory that makes them.
// The screens themselves register a factory; until one is installed no
// template screen opens.

#include "platform/installed_hook.h"

#include <QString>

class QObject;

#include <span>

namespace host {
class TOpenFormParams;
}
namespace toolkit {
class TCommonCustomForm;
class TComponent;
class TForm;
} // namespace toolkit

namespace shell {

struct TTemplateFormKind {
    int kind;
    const char *className;
    // "English|Turkish".
    const char *caption;
};

// The kinds that open a screen of their own class, in kind order: 1 to 5,
// 7 to 11, 13, 14 and 15. Kind 6 opens the thread entry form; 0, 12 and
// every other number open nothing.
std::span<const TTemplateFormKind> TemplateFormKinds();
// nullptr for a kind without a screen class.
const TTemplateFormKind *TemplateFormKindOf(int kind);

// A template screen: a form that also offers these parts.
class ITemplateScreen {
public:
    virtual ~ITemplateScreen();
    virtual toolkit::TForm &Form() = 0;

    // Kind 13 sets its custom names up only once its parameters are known.
    virtual void SetupTemplate(int kind) = 0;
    // Kept, not owned.
    virtual void SetCustomOpenParams(host::TOpenFormParams *params) = 0;
    // LblProjectName and LblBrowse.
    virtual void SetProjectNameText(const QString &text) = 0;
    virtual QString BrowseText() const = 0;
    virtual void SetBrowseText(const QString &text) = 0;
    virtual void SetBackForm(toolkit::TCommonCustomForm *form) = 0;
    // CallRecordOption, CallFilterOption and CallListObject, then
    // SetFormOptions.
    virtual void SetOpenOptions(int recordOption, int filterOption, int listObject) = 0;
    // The record picked in this screen.
    virtual QString FormNameFieldValue() const = 0;
    virtual QString FormGUIDFieldValue() const = 0;
    virtual QString FormSelectedFilter() const = 0;
    // BackFormGUIDFiledValue and BackFormSelectedFilter.
    virtual void SetBackFormValues(const QString &guid, const QString &selectedFilter) = 0;
    virtual void LoadFormOnStyle(int displayType) = 0;
    // Loads the list again in the display type it shows now.
    virtual void ReloadFormData() = 0;
};

// The screen of a form: the form itself, or the screen object it carries as
// a child; nullptr for other forms.
ITemplateScreen *TemplateScreenOf(QObject *form);

class ITemplateScreenFactory {
public:
    virtual ~ITemplateScreenFactory();
    // A new screen of the class, owned by owner; nullptr when the class is
    // not there.
    virtual ITemplateScreen *CreateTemplateScreen(const QString &className, toolkit::TComponent *owner) = 0;
    // Kind 6: the thread entry form without a list form.
    virtual void OpenThreadForm() = 0;
};

using TemplateScreenFactoryHook = platform::InstalledHook<ITemplateScreenFactory>;

} // namespace shell
