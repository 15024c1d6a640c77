#pragma once
// TmvPythonForm: a script form with an output pane that shows what its
// Python code prints, also from threads the code starts. Closing the form
// stops the code still running for it, so a form that is only hidden (it is
// freed later from the event loop, or it is the main form) prints no more;
// destroying it detaches the pane, and text that arrives later is dropped.

#include "host/forms/basis/basis_form.h"
#include "host/python/python_context.h"

#include <memory>

namespace toolkit {
class TMemo;
}

namespace host {

class TmvPythonForm : public TFrmMorvaneBasisForm {
    Q_OBJECT
    Q_MOC_INCLUDE("toolkit/controls/memo.h")
    Q_PROPERTY(toolkit::TMemo *pyOut READ pyOut)

public:
    Q_INVOKABLE explicit TmvPythonForm(toolkit::TComponent *AOwner = nullptr);
    ~TmvPythonForm() override;

    toolkit::TMemo *pyOut() const;

    // Runs the text in the form's own namespace; see TmvPythonEngine::ExecScript.
    Q_INVOKABLE QString ExecPyScript(const QString &pyScript);

    // Any thread: stops the running code and the threads it started.
    void interrupt();
    bool isRunning() const;

private:
    void showOutput(const QString &text);

    // A component of the form: nil once a script freed it.
    QPointer<toolkit::TMemo> pyOut_;
    std::unique_ptr<PythonContext> context_;
};

} // namespace host
