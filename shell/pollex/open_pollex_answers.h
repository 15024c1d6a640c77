#pragma once
// Opening the answering form for the Pollex and thread selected in the
// selected-records object: from a template list form of kinds 14 and 15
// (which hands over what the form shows of it) or from a script through the
// application object.

#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace toolkit {
class TForm;
}

namespace shell {

class TFrmPollexAnswers;

// What a template list form hands over when it opens the answering form.
struct TPollexListOwner {
    QString Caption;
    QString FormGUIDFieldValue;
    QString FormSelectedFilter;
    // Its browse caption and the name of the record picked in it.
    QString BrowseCaption;
    QString PickedName;
    // Presses its refresh once the run has been sent.
    std::function<void()> Refresh;
};

struct TPollexOpening {
    QPointer<toolkit::TForm> OwnerForm;
    // Set when OwnerForm is a template list form.
    std::optional<TPollexListOwner> ListOwner;
    QString OnCompletedScript;
    QString OnCompleteErrorScript;
    QString OnHideScript;
};

// Frees the previous answering form, posts the selected thread and, when
// the cloud accepts it, opens a new form for it (nullptr otherwise).
TFrmPollexAnswers *OpenPollexAnswersForm(const TPollexOpening &opening);

// The answering form while one exists.
TFrmPollexAnswers *FrmPollexAnswers();

// Lets scripts open the form (TMrvApp.CallPollexAnswers) through the
// application object's hook.
void InstallPollexAnswersHook();

} // namespace shell
