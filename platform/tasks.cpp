#include "platform/tasks.h"

#include "platform/errors.h"

#include <QCoreApplication>
#include <QMutex>
#include <QThread>
#include <QThreadPool>
#include <QWaitCondition>
#include <QtDebug>

namespace platform {

namespace {

QMutex handlerMutex;
ErrorHandler installedHandler;

QMutex pendingMutex;
QWaitCondition pendingDone;
int pendingTasks = 0;

// Tasks wait on the main thread (runOnMainAndWait) while the main thread may
// wait on Qt's shared pool: the raster painter splits large fills over it.
// Were tasks on that pool too, a machine with two cores would hang as soon
// as two tasks waited on a main thread that painted; so they have their own.
QThreadPool &taskPool()
{
    static QThreadPool pool;
    return pool;
}

QCoreApplication &application()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        throw EPlatformError(QStringLiteral("No application object to hand work to the main thread"));
    return *app;
}

void deliverOnMain(std::exception_ptr error)
{
    ErrorHandler handler;
    {
        QMutexLocker lock(&handlerMutex);
        handler = installedHandler;
    }
    if (!handler) {
        qWarning().noquote() << "Unhandled error:" << describeError(error);
        return;
    }
    try {
        handler(error);
    } catch (...) {
        // A failing handler must not take the event loop down with it.
        qWarning().noquote() << "Error handler failed:" << describeError(std::current_exception());
    }
}

} // namespace

void setErrorHandler(ErrorHandler handler)
{
    QMutexLocker lock(&handlerMutex);
    installedHandler = std::move(handler);
}

QString describeError(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const rtl::Exception &e) {
        return e.className() + QStringLiteral(": ") + e.message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

void reportError(std::exception_ptr error)
{
    if (isMainThread() || !QCoreApplication::instance()) {
        deliverOnMain(error);
        return;
    }
    QMetaObject::invokeMethod(QCoreApplication::instance(), [error] { deliverOnMain(error); },
                              Qt::QueuedConnection);
}

void guard(const std::function<void()> &action) noexcept
{
    try {
        action();
    } catch (...) {
        reportError(std::current_exception());
    }
}

bool isMainThread()
{
    QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void requireMainThread(const QString &what)
{
    if (QCoreApplication::instance() && !isMainThread())
        throw EPlatformError(what + QStringLiteral(" must be called on the main thread"));
}

void runOnMain(std::function<void()> action)
{
    QMetaObject::invokeMethod(&application(), [action = std::move(action)] { guard(action); },
                              Qt::QueuedConnection);
}

void runOnMainAndWait(const std::function<void()> &action)
{
    if (isMainThread()) {
        action();
        return;
    }
    std::exception_ptr failure;
    QMetaObject::invokeMethod(
        &application(),
        [&action, &failure] {
            try {
                action();
            } catch (...) {
                failure = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (failure)
        std::rethrow_exception(failure);
}

void startTask(std::function<void()> action)
{
    {
        QMutexLocker lock(&pendingMutex);
        ++pendingTasks;
    }
    taskPool().start([action = std::move(action)] {
        guard(action);
        QMutexLocker lock(&pendingMutex);
        --pendingTasks;
        pendingDone.wakeAll();
    });
}

void waitForTasks()
{
    if (!isMainThread())
        throw EPlatformError(QStringLiteral("waitForTasks must be called on the main thread"));
    for (;;) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QMutexLocker lock(&pendingMutex);
        if (pendingTasks == 0)
            break;
        // Woken by a finishing task; the short bound lets queued hand-overs in.
        pendingDone.wait(&pendingMutex, 5);
    }
    // Hand-overs queued by the last tasks before they finished.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

} // namespace platform
