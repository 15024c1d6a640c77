#include "host/python/python_output.h"

#include "platform/tasks.h"

namespace host {

std::shared_ptr<PythonOutput> PythonOutput::create(Target target)
{
    return std::shared_ptr<PythonOutput>(new PythonOutput(std::move(target)));
}

void PythonOutput::append(const QString &text)
{
    if (text.isEmpty())
        return;
    bool wasEmpty;
    {
        QMutexLocker lock(&mutex_);
        if (detached_)
            return;
        wasEmpty = buffer_.isEmpty();
        buffer_ += text;
    }
    // Queued even on the main thread: the flush must not run inside Python's
    // print, and one flush serves everything that arrives before it runs.
    if (wasEmpty)
        platform::runOnMain([self = shared_from_this()] { self->flush(); });
}

void PythonOutput::detach()
{
    QMutexLocker lock(&mutex_);
    detached_ = true;
    buffer_.clear();
    target_ = nullptr;
}

void PythonOutput::flush()
{
    QString text;
    Target target;
    {
        QMutexLocker lock(&mutex_);
        text.swap(buffer_);
        target = target_;
    }
    if (!text.isEmpty() && target)
        target(text);
}

} // namespace host
