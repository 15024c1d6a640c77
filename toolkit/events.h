#pragma once
// Event properties as handler slots.
//
// A handler is what an event property holds: a callable plus an identity,
// the object and the name of the method it stands for (a method pointer is
// code and data). Two handlers with the same identity are the same handler,
// so an event table can tell whether a control still has its own handler and
// a broker can put back the one it replaced. A handler bound to an object
// does nothing once that object is gone.
//
// A slot is a named member of its object (`OnClick`), listed with the
// object so form texts can find it by name.
//
// Firing tells whether the slot's object outlived its handler: a handler
// may free the object that raised the event (a script's Sender.Free), its
// owner or its parent, and code that fires an event touches nothing of the
// object once it is gone. Every firing answers that question (the answer
// must be used), so no event of any class can forget to ask.
//
// Handlers fed from Qt run inside DispatchGuarded: what they throw goes to
// the application's error handler and never into Qt's event dispatch, and
// while they run, a control they free keeps its Qt widget until control is
// back in the event loop (the widget may be the one delivering the event).

#include "toolkit/types.h"

#include <QChar>
#include <QMetaMethod>
#include <QMetaType>
#include <QPointer>
#include <QString>

#include <functional>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <utility>

class QWidget;

namespace toolkit {

class TCanvas;
class TFmxObject;
class TPersistent;
struct TGestureEventInfo;
struct TRectF;
struct TPointF;

template <class... Args>
class THandler {
public:
    using Function = std::function<void(Args...)>;

    THandler() = default;
    // An anonymous handler: its identity is the callable itself.
    THandler(Function call) : call_(std::make_shared<const Function>(std::move(call))) {}
    // A handler standing for method `name` of `target`.
    THandler(Function call, const QObject *target, QString name)
        : call_(std::make_shared<const Function>(std::move(call))), target_(target), bound_(target != nullptr),
          name_(std::move(name))
    {
    }

    explicit operator bool() const { return call_ && *call_ && (!bound_ || target_); }
    void operator()(Args... args) const
    {
        if (*this)
            (*call_)(std::forward<Args>(args)...);
    }

    const QObject *target() const { return target_.data(); }
    const QString &name() const { return name_; }

    bool operator==(const THandler &other) const
    {
        if (!call_ || !other.call_)
            return !call_ && !other.call_;
        if (!name_.isEmpty() || !other.name_.isEmpty())
            return target_ == other.target_ && bound_ == other.bound_ && name_ == other.name_;
        return call_ == other.call_;
    }

private:
    std::shared_ptr<const Function> call_;
    QPointer<const QObject> target_;
    bool bound_ = false;
    QString name_;
};

// The platform's event types. The sender is the object that raised the
// event; by-reference parameters are the handler's answers.
using TNotifyEvent = THandler<QObject *>;
using TMouseEvent = THandler<QObject *, TMouseButton, TShiftState, float, float>;
using TMouseMoveEvent = THandler<QObject *, TShiftState, float, float>;
using TMouseWheelEvent = THandler<QObject *, TShiftState, int, bool &>;
using TKeyEvent = THandler<QObject *, quint16 &, QChar &, TShiftState>;
using TGestureEvent = THandler<QObject *, const TGestureEventInfo &, bool &>;
using TTapEvent = THandler<QObject *, const TPointF &>;
using TOnPaintEvent = THandler<QObject *, TCanvas *, const TRectF &>;
using TCloseEvent = THandler<QObject *, TCloseAction &>;
using TCloseQueryEvent = THandler<QObject *, bool &>;

class TEventSlotBase {
public:
    TEventSlotBase(TPersistent *owner, const char *name);
    virtual ~TEventSlotBase() = default;
    TEventSlotBase(const TEventSlotBase &) = delete;
    TEventSlotBase &operator=(const TEventSlotBase &) = delete;

    QString name() const { return QString::fromLatin1(name_); }
    virtual bool assigned() const = 0;
    // The method name the handler stands for; empty for anonymous ones.
    virtual QString handlerName() const = 0;
    virtual void clear() = 0;
    // Binds the slot to method `methodName` of `target` when the target has
    // an invokable method of that name whose parameters fit the event;
    // false when it has none.
    virtual bool bindMethod(QObject *target, const QString &methodName) = 0;

protected:
    // The object the slot is a member of.
    QObject *owner() const { return owner_; }

private:
    const char *name_;
    QObject *owner_;
};

namespace events_detail {

// What an event passes at one place, for matching it against a method's
// parameter: an object pointer fits any object pointer, anything else must
// be of the method's own type.
struct TEventParameter {
    bool objectPointer;
    QMetaType type;
};

template <class T>
struct TIsFlags : std::false_type {};
template <class Enum>
struct TIsFlags<QFlags<Enum>> : std::true_type {};

template <class Arg>
TEventParameter EventParameterOf()
{
    using Plain = std::remove_cvref_t<Arg>;
    if constexpr (std::is_pointer_v<Plain>)
        return {true, QMetaType()};
    else if constexpr (std::is_arithmetic_v<Plain> || std::is_enum_v<Plain> || std::is_same_v<Plain, QChar>
                       || TIsFlags<Plain>::value)
        return {false, QMetaType::fromType<Plain>()};
    else
        // Records (a point, a gesture) may be incomplete where a slot is
        // declared: such events are bound in code only.
        return {false, QMetaType()};
}

// The invokable method `methodName` of `target` (case is ignored) whose
// parameters fit `parameters`; an invalid method when there is none.
QMetaMethod FindEventMethod(const QObject *target, const QString &methodName,
                            std::initializer_list<TEventParameter> parameters);
// Calls `method` with the event's arguments (argv[0] is the unused result).
// An object of another class than the method takes goes as nil.
void InvokeEventMethod(QObject *target, const QMetaMethod &method, void **argv);

template <class Handler>
struct THandlerMaker;

template <class... Args>
struct THandlerMaker<THandler<Args...>> {
    template <class Target, class Method>
    static THandler<Args...> forMember(Target *target, Method method, QString name)
    {
        return THandler<Args...>(
            [target, method](Args... args) {
                if constexpr (std::is_invocable_v<Method, Target *, Args...>)
                    std::invoke(method, target, std::forward<Args>(args)...);
                else
                    std::invoke(method, target);
            },
            target, std::move(name));
    }

    static bool forInvokable(QObject *target, const QString &methodName, THandler<Args...> &out)
    {
        const QMetaMethod method = FindEventMethod(target, methodName, {EventParameterOf<Args>()...});
        if (!method.isValid())
            return false;
        QPointer<QObject> guardedTarget(target);
        out = THandler<Args...>(
            [guardedTarget, method](Args... args) {
                if (!guardedTarget)
                    return;
                void *argv[] = {nullptr, const_cast<void *>(static_cast<const void *>(&args))...};
                InvokeEventMethod(guardedTarget.data(), method, argv);
            },
            target, methodName);
        return true;
    }
};

} // namespace events_detail

// The one way to make a handler of a member function: a handler standing
// for method `name` of `target`, which calls `method` with the event's
// parameters, or with none when it takes none.
//   OnShow = MethodHandler<TNotifyEvent>(this, &TFrmMain::FormShow, "FormShow");
template <class Handler, class Target, class Method>
Handler MethodHandler(Target *target, Method method, const QString &name)
{
    return events_detail::THandlerMaker<Handler>::forMember(target, method, name);
}

template <class Handler>
class TEventSlot final : public TEventSlotBase {
public:
    using TEventSlotBase::TEventSlotBase;

    TEventSlot &operator=(Handler handler)
    {
        handler_ = std::move(handler);
        if (assignedHook_)
            assignedHook_();
        return *this;
    }
    const Handler &handler() const { return handler_; }
    bool assigned() const override { return bool(handler_); }
    QString handlerName() const override { return handler_.name(); }
    void clear() override { *this = Handler(); }

    // Runs the handler; false when the slot's object is gone afterwards
    // (the slot went with it: nothing of either may be touched then).
    template <class... A>
    [[nodiscard]] bool fire(A &&...args) const
    {
        // A copy: the handler may assign the slot while it runs.
        const Handler handler = handler_;
        if (!handler)
            return true;
        const QPointer<QObject> alive(owner());
        handler(std::forward<A>(args)...);
        return !alive.isNull();
    }

    bool bindMethod(QObject *target, const QString &methodName) override
    {
        Handler bound;
        if (!events_detail::THandlerMaker<Handler>::forInvokable(target, methodName, bound))
            return false;
        *this = std::move(bound);
        return true;
    }

    // Called after every assignment (a control grabs gestures only while
    // somebody listens).
    void setAssignedHook(std::function<void()> hook) { assignedHook_ = std::move(hook); }

private:
    Handler handler_;
    std::function<void()> assignedHook_;
};

// ---- the Qt boundary ---------------------------------------------------------------------------

// Runs a handler fed from Qt; see the top of this file.
void DispatchGuarded(const std::function<void()> &action) noexcept;
// The same for handlers of `sender`: false when the sender is gone
// afterwards, however the handlers ended.
[[nodiscard]] bool DispatchGuarded(const QObject *sender, const std::function<void()> &action) noexcept;
// How many guarded dispatches are running now.
int DispatchDepth();
// Frees a Qt object a control owns (its view, its timer) now, or, while a
// guarded dispatch runs, hides it and frees it from the event loop.
void DisposeQtObject(QObject *object);
// Frees a control's view; a parent on its way out, whose own view holds
// this one, frees it with its own instead (Qt frees a widget's children in
// one sweep, but one by one it searches the parent's child list each time).
void DisposeControlView(QWidget *view, TFmxObject *parent);

} // namespace toolkit
