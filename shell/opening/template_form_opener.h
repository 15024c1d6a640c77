#pragma once
// OpenTemplateForm: opens the template screen of a kind for a running
// project, the way a script's OpenForm and RunOpenForm ask for it, and
// shows it modally. The screen learns its options, its caption ("<project>/
// <kind caption>"), the screen to go back to and, when it was opened from
// another template screen, that screen's browse path and picked record.

#include "rtl/exception.h"

#include <QPointer>
#include <QString>

#include <functional>

namespace host {
class TMrvApp;
class TOpenFormParams;
}
namespace toolkit {
class TComponent;
class TForm;
} // namespace toolkit

namespace shell {

// A kind whose screen class no installed factory makes.
RTL_DECLARE_EXCEPTION(ETemplateScreenError, rtl::Exception)

struct TTemplateOpenContext {
    host::TMrvApp &app;
    // The project list, the back form of last resort; may be nil (offline).
    toolkit::TForm *projectList = nullptr;
    // Empties the project list's search text.
    std::function<void()> clearSearch;
    // Where the list keeps the newest template screen.
    QPointer<toolkit::TForm> *lastTemplateForm = nullptr;
};

// Kind 6 opens the thread entry form; kinds without a screen (0, 12, any
// other number) open nothing. Returns when the modal run has ended; the
// screen is then released. Raises ETemplateScreenError "No template screen
// <class> is installed" when the kind's class cannot be made.
void OpenTemplateForm(host::TOpenFormParams &params, TTemplateOpenContext &context);

// The parameters of a script's OpenForm (list object loDefault), owned by
// the application object; the screen opened with them keeps them.
host::TOpenFormParams *NewOpenFormParams(host::TMrvApp &app, int OpenFormTemplate, int OpenDisplayType,
                                         int RecordOption, int FilterOption);

// The newest screen of a kind made here (nil once it is gone or forgotten).
toolkit::TForm *TemplateFormOf(int kind);
void ForgetTemplateForm(int kind);

} // namespace shell
