#include "host/python/mv_python_form.h"

#include "host/forms/named_part.h"
#include "host/python/python_script_call.h"
#include "toolkit/controls/memo.h"
#include "toolkit/data/strings.h"

namespace host {

TmvPythonForm::TmvPythonForm(toolkit::TComponent *AOwner) : TFrmMorvaneBasisForm(AOwner)
{
    SetCaption(QStringLiteral("Morvane Python Form"));
    pyOut_ = NamedPart<toolkit::TMemo>(this, this, "pyOut");
    pyOut_->SetAlign(toolkit::TAlignLayout::Bottom);
    context_ = std::make_unique<PythonContext>(PythonOutput::create([this](const QString &text) { showOutput(text); }));
    // After the form's own close handling (its script, then the free
    // action): a closed form is only hidden until the event loop frees it,
    // and its threads must not go on printing meanwhile.
    OnClose = toolkit::TCloseEvent(
        [this](QObject *sender, toolkit::TCloseAction &action) {
            FormClose(sender, action);
            if (action != toolkit::TCloseAction::caNone)
                context_->interrupt();
        },
        this, QStringLiteral("FormClose"));
}

TmvPythonForm::~TmvPythonForm()
{
    // First: the output no longer reaches the memo, and the form's Python
    // threads are told to end.
    context_.reset();
}

QString TmvPythonForm::ExecPyScript(const QString &pyScript)
{
    execForScript(*context_, pyScript);
    return QString();
}

void TmvPythonForm::interrupt() { context_->interrupt(); }

bool TmvPythonForm::isRunning() const { return context_->isRunning(); }

toolkit::TMemo *TmvPythonForm::pyOut() const { return pyOut_.data(); }

void TmvPythonForm::showOutput(const QString &text)
{
    // Each flush starts on a line of its own, also in a memo just cleared.
    // Output to a memo a script freed goes nowhere.
    if (!pyOut_)
        return;
    pyOut_->Lines()->Add(QString());
    pyOut_->SetText(pyOut_->Text() + text);
    pyOut_->GoToTextEnd();
}

} // namespace host
