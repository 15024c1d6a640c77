#include "toolkit/events.h"

#include "toolkit/component.h"
#include "toolkit/fmx_object.h"
#include "toolkit/forms/application.h"

#include "platform/tasks.h"

#include <QCoreApplication>
#include <QMetaMethod>
#include <QWidget>

#include <vector>

namespace toolkit {

TEventSlotBase::TEventSlotBase(TPersistent *owner, const char *name) : name_(name), owner_(owner)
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

bool DispatchGuarded(const QObject *sender, const std::function<void()> &action) noexcept
{
    const QPointer<const QObject> alive(sender);
    DispatchGuarded(action);
    return !alive.isNull();
}

int DispatchDepth() { return dispatchDepth; }

namespace {

// Whether a widget holds many widgets, at any depth.
bool holdsManyWidgets(const QObject &object)
{
    constexpr int kMany = 32;
    int seen = 0;
    std::vector<const QObject *> open{&object};
    while (!open.empty()) {
        const QObject *next = open.back();
        open.pop_back();
        for (const QObject *child : next->children()) {
            if (!child->isWidgetType())
                continue;
            if (++seen >= kMany)
                return true;
            open.push_back(child);
        }
    }
    return false;
}

} // namespace

void DisposeQtObject(QObject *object)
{
    if (!object)
        return;
    if (dispatchDepth > 0) {
        if (object->isWidgetType())
            static_cast<QWidget *>(object)->hide();
        object->deleteLater();
        return;
    }
    // A widget is polished from the event loop after it is made, and Qt
    // searches the whole event queue for each widget that goes before that:
    // a tree of widgets made and freed in one script run would be searched
    // for once per widget. Polished first, they go in one sweep.
    if (object->isWidgetType() && holdsManyWidgets(*object))
        QCoreApplication::sendPostedEvents(nullptr, QEvent::PolishRequest);
    delete object;
}

void DisposeControlView(QWidget *view, TFmxObject *parent)
{
    if (!view)
        return;
    if (parent && parent->IsDestroying()) {
        const QWidget *container = parent->childViewContainer();
        if (container && container->isAncestorOf(view))
            return;
    }
    DisposeQtObject(view);
}

} // namespace toolkit
