#include "host/python/mv_python_form.h"

#include "host/python/python_script_call.h"
#include "toolkit/controls/memo.h"
#include "toolkit/data/strings.h"

namespace host {

TmvPythonForm::TmvPythonForm(toolkit::TComponent *AOwner) : toolkit::TForm(AOwner)
{
    SetCaption(QStringLiteral("Morvane Python Form"));
    pyOut_ = new toolkit::TMemo(this);  // owned by the form
    pyOut_->SetName(QStringLiteral("pyOut"));
    pyOut_->SetParent(this);
    pyOut_->SetAlign(toolkit::TAlignLayout::Bottom);
    context_ = std::make_unique<PythonContext>(PythonOutput::create([this](const QString &text) { showOutput(text); }));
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

void TmvPythonForm::showOutput(const QString &text)
{
    // Each flush starts on a line of its own, also in a memo just cleared.
    pyOut_->Lines()->Add(QString());
    pyOut_->SetText(pyOut_->Text() + text);
    pyOut_->GoToTextEnd();
}

} // namespace host
