#pragma once
// TmvPythonEngine: a component that runs Python text for a script.

#include "host/python/python_context.h"
#include "toolkit/component.h"

#include <functional>
#include <memory>

namespace host {

class TmvPythonEngine : public toolkit::TComponent {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TmvPythonEngine(toolkit::TComponent *AOwner = nullptr);
    ~TmvPythonEngine() override;

    // Runs the text (any line breaks) in this engine's own namespace; names
    // stay defined for the next call. Python errors reach the script as
    // EPythonError with the type, message and traceback. Returns "".
    Q_INVOKABLE QString ExecScript(const QString &pyScript);

    // Any thread: stops the running code (the script's halt).
    void interrupt();
    bool isRunning() const;
    // Where the printed text goes, on the main thread; nothing by default.
    void setOutputTarget(std::function<void(const QString &)> target) { outputTarget_ = std::move(target); }

private:
    std::function<void(const QString &)> outputTarget_;
    std::unique_ptr<PythonContext> context_;
};

} // namespace host
