#pragma once
// Where the output of one engine's or form's Python code goes. Python may
// write from any of its threads, also after the form that collected the text
// is gone, so the state lives apart from the form and is shared: the
// interpreter's writer holds it as long as Python code can reach it, and the
// form only detaches itself when it is destroyed. Text is appended under a
// lock; the first text into an empty buffer queues one flush to the main
// thread, which hands everything collected until then to the target at once.

#include <QMutex>
#include <QString>

#include <functional>
#include <memory>

namespace host {

class PythonOutput : public std::enable_shared_from_this<PythonOutput> {
public:
    using Target = std::function<void(const QString &text)>;

    // `target` runs on the main thread only.
    static std::shared_ptr<PythonOutput> create(Target target);

    // Any thread.
    void append(const QString &text);
    // Main thread: no more text reaches the target; queued flushes find nothing.
    void detach();
    // Main thread: hands the collected text to the target now.
    void flush();

private:
    explicit PythonOutput(Target target) : target_(std::move(target)) {}

    QMutex mutex_;
    QString buffer_;
    bool detached_ = false;
    Target target_;  // main thread only
};

} // namespace host
