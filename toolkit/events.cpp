#include "toolkit/events.h"

#include "toolkit/component.h"
#include "toolkit/forms/application.h"

#include "platform/tasks.h"

#include <QMetaMethod>
#include <QWidget>

namespace toolkit {

TEventSlotBase::TEventSlotBase(TPersistent *owner, const char *name) : name_(name)
{
    owner->registerEvent(this);
}

namespace events_detail {

bool bindNotify(QObject *target, const QString &methodName, std::function<void(QObject *)> &out)
{
    if (!target)
        return false;
    const QMetaObject *meta = target->metaObject();
    const QByteArray name = methodName.toLatin1();
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() == QMetaMethod::Signal || method.parameterCount() != 1
            || method.name().compare(name, Qt::CaseInsensitive) != 0)
            continue;
        const QMetaType parameter = method.parameterMetaType(0);
        if (!parameter.flags().testFlag(QMetaType::PointerToQObject))
            continue;
        const QMetaObject *parameterClass = parameter.metaObject();
        QPointer<QObject> guardedTarget(target);
        out = [guardedTarget, method, parameterClass](QObject *sender) {
            if (!guardedTarget)
                return;
            // A sender of another class than the method takes goes as nil.
            QObject *argument = sender && parameterClass && sender->metaObject()->inherits(parameterClass) ? sender
                                                                                                          : nullptr;
            void *argv[] = {nullptr, &argument};
            QMetaObject::metacall(guardedTarget.data(), QMetaObject::InvokeMetaMethod, method.methodIndex(), argv);
        };
        return true;
    }
    return false;
}

} // namespace events_detail

namespace {
int dispatchDepth = 0;
}

void DispatchGuarded(const std::function<void()> &action) noexcept
{
    // The application object routes what escapes to its handler.
    Application();
    ++dispatchDepth;
    platform::guard(action);
    --dispatchDepth;
}

int DispatchDepth() { return dispatchDepth; }

void DisposeQtObject(QObject *object)
{
    if (!object)
        return;
    if (dispatchDepth > 0) {
        if (object->isWidgetType())
            static_cast<QWidget *>(object)->hide();
        object->deleteLater();
    } else {
        delete object;
    }
}

} // namespace toolkit
