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

QMetaMethod FindEventMethod(const QObject *target, const QString &methodName,
                            std::initializer_list<TEventParameter> parameters)
{
    if (!target)
        return QMetaMethod();
    const QMetaObject *meta = target->metaObject();
    const QByteArray name = methodName.toLatin1();
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() == QMetaMethod::Signal || method.parameterCount() != int(parameters.size())
            || method.name().compare(name, Qt::CaseInsensitive) != 0)
            continue;
        bool fits = true;
        int index = 0;
        for (const TEventParameter &parameter : parameters) {
            const int at = index++;
            if (parameter.objectPointer) {
                fits = method.parameterMetaType(at).flags().testFlag(QMetaType::PointerToQObject);
            } else {
                // A parameter the handler answers through (`var Action`) is
                // a reference, which has no meta type of its own: its type
                // name is the value's with a '&', possibly a typedef of it
                // ("quint16" for ushort).
                QByteArray typeName = method.parameterTypeName(at);
                if (typeName.endsWith('&'))
                    typeName.chop(1);
                const QByteArray wanted = parameter.type.name();
                fits = parameter.type.isValid()
                    && (method.parameterMetaType(at) == parameter.type || typeName == wanted
                        || wanted.endsWith("::" + typeName) || QMetaType::fromName(typeName) == parameter.type);
            }
            if (!fits)
                break;
        }
        if (fits)
            return method;
    }
    return QMetaMethod();
}

void InvokeEventMethod(QObject *target, const QMetaMethod &method, void **argv)
{
    QObject *none = nullptr;
    for (int i = 0; i < method.parameterCount(); ++i) {
        const QMetaType type = method.parameterMetaType(i);
        if (!type.flags().testFlag(QMetaType::PointerToQObject))
            continue;
        const QObject *given = *static_cast<QObject *const *>(argv[i + 1]);
        const QMetaObject *taken = type.metaObject();
        if (given && taken && !given->metaObject()->inherits(taken))
            argv[i + 1] = &none;
    }
    QMetaObject::metacall(target, QMetaObject::InvokeMetaMethod, method.methodIndex(), argv);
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
