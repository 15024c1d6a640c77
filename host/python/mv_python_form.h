#pragma once
// TmvPythonForm: a form with an output pane that shows what its Python code
// prints, also from threads the code starts. Destroying the form stops the
// code still running for it; text that arrives later is dropped.

#include "host/python/python_context.h"
#include "toolkit/controls/memo.h"
#include "toolkit/forms/form.h"

#include <memory>

namespace host {

class TmvPythonForm : public toolkit::TForm {
    Q_OBJECT
    Q_PROPERTY(toolkit::TMemo *pyOut READ pyOut)

public:
    Q_INVOKABLE explicit TmvPythonForm(toolkit::TComponent *AOwner = nullptr);
    ~TmvPythonForm() override;

    toolkit::TMemo *pyOut() const { return pyOut_; }

    // Runs the text in the form's own namespace; see TmvPythonEngine::ExecScript.
    Q_INVOKABLE QString ExecPyScript(const QString &pyScript);

    // Any thread: stops the running code and the threads it started.
    void interrupt();
    bool isRunning() const;

private:
    void showOutput(const QString &text);

    toolkit::TMemo *pyOut_ = nullptr;
    std::unique_ptr<PythonContext> context_;
};

} // namespace host
