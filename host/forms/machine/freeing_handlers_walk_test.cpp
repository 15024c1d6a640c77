// Every event of every class a script can name, its handler freeing the
// sender, fired the way the user and the program fire it: nothing of the
// sender may be touched once the handler returns (the sanitizers watch every
// run). Events of a handler type that has an event adapter are bound through
// a real scripter's event broker, as a form text binds them, to a script
// routine that frees its Sender; the rest (gestures, taps, painting, the
// items of lists: records and objects a script routine cannot take as such)
// get a handler that frees the object as a script's Free does.
//
// Each event gets a fresh object: a control on a shown form, a form shown
// itself, a component owned by a form. The walk then works through what
// makes events happen (sizes, painting, the mouse and the keyboard through
// the window, focus, gestures, the values controls hold, lists and their
// items, timers, showing and closing) until the object is gone, and counts
// the events that freed their object. Set MORVANE_WALK_TRACE to see each
// one, MORVANE_WALK_ONLY to a class name to walk that class alone,
// MORVANE_WALK_SKIP to class names (with commas) to leave out.

#include "host/app/script_classes.h"
#include "host/drawing/color_box.h"
#include "host/forms/basis/device_standins.h"
#include "host/app/testsupport/script_host_fixture.h"
#include "host/controls/lists/skin_list_view.h"
#include "host/controls/wrappers/qr_code.h"
#include "host/forms/machine/toolkit_event_binding.h"

#include "engine/compiler/script.h"
#include "engine/registry/host_type_info.h"
#include "languages/app_scripter.h"
#include "toolkit/control.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/grid.h"
#include "toolkit/controls/list_box.h"
#include "toolkit/controls/list_view.h"
#include "toolkit/controls/sensors.h"
#include "toolkit/controls/timer.h"
#include "toolkit/forms/application.h"
#include "toolkit/forms/form.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGestureEvent>
#include <QImage>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QPanGesture>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QWheelEvent>

#include <cstdio>
#include <functional>
#include <map>

namespace {

using toolkit::TEventSlot;
using toolkit::TEventSlotBase;

// Routines that free their Sender, one per number of event parameters.
const char *const kFreeingScript = R"(procedure Free1(Sender);
begin
  Sender.Free;
end;

procedure Free2(Sender, A);
begin
  Sender.Free;
end;

procedure Free4(Sender, A, B, C);
begin
  Sender.Free;
end;

procedure Free5(Sender, A, B, C, D);
begin
  Sender.Free;
end;

begin
end.
)";

// Events nothing raises on the desktop (taps come from touch screens).
const QSet<QString> kNeverRaisedHere = {QStringLiteral("OnTap")};

// Classes the walk does not make: there is one of each, or making one does
// more than build an object.
const QSet<QString> kNotMadeByTheWalk = {
    QStringLiteral("TMrvApp"),
    QStringLiteral("TApplication"),
    QStringLiteral("TScreen"),
};

// Frees the object as a script's Free does.
void freeLikeAScript(const QPointer<QObject> &object)
{
    if (auto *persistent = qobject_cast<toolkit::TPersistent *>(object.data()))
        persistent->Free();
}

template <class Handler>
struct NativeBinding;

template <class... Args>
struct NativeBinding<toolkit::THandler<Args...>> {
    static bool bind(TEventSlotBase &slot, QObject *object)
    {
        auto *typed = dynamic_cast<TEventSlot<toolkit::THandler<Args...>> *>(&slot);
        if (!typed)
            return false;
        QPointer<QObject> guarded(object);
        *typed = toolkit::THandler<Args...>([guarded](Args...) { freeLikeAScript(guarded); });
        return true;
    }
};

// Handler types a script routine receives through an adapter, with the
// freeing routine of their number of parameters.
template <class Handler>
bool isSlotOf(TEventSlotBase &slot)
{
    return dynamic_cast<TEventSlot<Handler> *>(&slot) != nullptr;
}

const char *scriptRoutineFor(TEventSlotBase &slot)
{
    using namespace toolkit;
    if (isSlotOf<TNotifyEvent>(slot))
        return "Free1";
    if (isSlotOf<TCloseEvent>(slot) || isSlotOf<TCloseQueryEvent>(slot))
        return "Free2";
    if (isSlotOf<TMouseMoveEvent>(slot) || isSlotOf<TMouseWheelEvent>(slot) || isSlotOf<TKeyEvent>(slot))
        return "Free4";
    if (isSlotOf<TMouseEvent>(slot))
        return "Free5";
    return nullptr;
}

bool bindNatively(TEventSlotBase &slot, QObject *object)
{
    using namespace toolkit;
    return NativeBinding<TGestureEvent>::bind(slot, object) || NativeBinding<TTapEvent>::bind(slot, object)
           || NativeBinding<TOnPaintEvent>::bind(slot, object)
           || NativeBinding<TListViewItemEvent>::bind(slot, object)
           || NativeBinding<TListViewItemClickEx>::bind(slot, object)
           || NativeBinding<TListViewButtonEvent>::bind(slot, object)
           || NativeBinding<TListViewDeletingItem>::bind(slot, object)
           || NativeBinding<TListViewDeleteItem>::bind(slot, object)
           || NativeBinding<TListBoxItemEvent>::bind(slot, object) || NativeBinding<TCellClick>::bind(slot, object)
           || NativeBinding<TSelectCellEvent>::bind(slot, object)
           || NativeBinding<TDrawColumnCellEvent>::bind(slot, object)
           || NativeBinding<TGetValueEvent>::bind(slot, object) || NativeBinding<TSetValueEvent>::bind(slot, object)
           || NativeBinding<TSensorChoosingEvent>::bind(slot, object)
           || NativeBinding<TExceptionEvent>::bind(slot, object)
           || NativeBinding<host::TSkinItemEvent>::bind(slot, object)
           || NativeBinding<toolkit::THandler<QObject *, host::TSkinItem *, host::TSkinFMXItemDesignerPanel *,
                                              toolkit::TFmxObject *>>::bind(slot, object)
           || NativeBinding<toolkit::THandler<QObject *, const QImage &>>::bind(slot, object);
}

// A new instance through the class's invokable constructor that takes an
// owner (or nothing).
QObject *makeInstance(const QMetaObject *meta, toolkit::TComponent *owner)
{
    for (int i = 0; i < meta->constructorCount(); ++i) {
        const QMetaMethod constructor = meta->constructor(i);
        const QByteArray first = constructor.parameterCount() > 0 ? constructor.parameterTypeName(0) : QByteArray();
        if (first != "toolkit::TComponent*" && !first.isEmpty())
            continue;
        // The other parameters take their defaults: only the owner is given.
        bool onlyOwner = true;
        for (int p = 1; p < constructor.parameterCount(); ++p)
            onlyOwner = false;
        if (!onlyOwner && constructor.parameterCount() > 1)
            continue;
        QObject *made = first.isEmpty() ? meta->newInstance() : meta->newInstance(Q_ARG(toolkit::TComponent *, owner));
        if (made)
            return made;
    }
    return nullptr;
}

// What makes events happen, in the order the walk tries it.
class Provocations {
public:
    Provocations(QPointer<QObject> target, toolkit::TForm &host, toolkit::TEdit &other)
        : target_(std::move(target)), host_(host), other_(other)
    {
    }

    // False as soon as the object is gone.
    bool run()
    {
        if (auto *form = qobject_cast<toolkit::TCommonCustomForm *>(target_.data()))
            return asForm(form);
        if (auto *control = qobject_cast<toolkit::TControl *>(target_.data()))
            return asControl(control);
        return asComponent();
    }

private:
    bool alive() const { return !target_.isNull(); }

    // Lets queued work run (deferred frees, deferred alignments) and says
    // whether the object is still there.
    bool settle() const
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return alive();
    }

    template <class Step>
    bool step(Step &&action) const
    {
        if (!alive())
            return false;
        action();
        return settle();
    }

    QWindow *window() const { return host_.window()->windowHandle(); }

    bool asForm(toolkit::TCommonCustomForm *form)
    {
        const QPointer<toolkit::TCommonCustomForm> f(form);
        const auto windowOf = [f]() -> QWidget * { return f ? f->window() : nullptr; };
        return step([f] { f->Show(); }) && step([f] { f->window()->activateWindow(); })
               && step([f] { f->SetClientWidth(f->ClientWidth() + 13); })
               && step([&] { QTest::keyClick(windowOf()->windowHandle(), Qt::Key_A); })
               && step([&] { QTest::mouseMove(windowOf()->windowHandle(), QPoint(5, 5)); })
               && step([&] { QTest::mouseClick(windowOf()->windowHandle(), Qt::LeftButton, {}, QPoint(6, 6)); })
               && step([&] { sendPan(windowOf()); }) && step([f] { f->Hide(); })
               && step([f] { f->Show(); }) && step([f] { f->Close(); }) && step([f] { f->Show(); })
               && step([f] { (void)f->CloseQuery(); }) && step([f] { f->Release(); });
    }

    bool asControl(toolkit::TControl *control)
    {
        const QPointer<toolkit::TControl> c(control);
        const auto input = [c]() -> QWidget * { return c ? c->view() : nullptr; };
        const auto center = [c]() {
            return c->view()->mapTo(c->view()->window(), c->view()->rect().center());
        };
        return step([c] { c->SetBounds(c->Position()->X() + 3, c->Position()->Y() + 2, c->Width() + 11, c->Height() + 7); })
               && step([c] { c->view()->grab(); }) && step([c] { c->SetCanFocus(true); })
               && step([&] { QApplication::setActiveWindow(host_.window()); })
               && step([c] { c->SetFocus(); }) && step([&] { QTest::keyClick(window(), Qt::Key_A); })
               && step([&] { QTest::keyClick(window(), Qt::Key_Return); })
               && step([&] { other_.SetFocus(); }) && step([&] { sendEnterLeave(input(), QEvent::Enter); })
               && step([&] { sendEnterLeave(input(), QEvent::Leave); })
               && step([&] { QTest::mouseMove(window(), center()); })
               && step([&] { QTest::mouseClick(window(), Qt::LeftButton, {}, center()); })
               && step([&] { QTest::mouseDClick(window(), Qt::LeftButton, {}, center()); })
               && step([&] { sendMouse(input(), QEvent::MouseMove, Qt::NoButton); })
               && step([&] { sendMouse(input(), QEvent::MouseButtonPress, Qt::LeftButton); })
               && step([&] { sendMouse(input(), QEvent::MouseButtonRelease, Qt::LeftButton); })
               && step([&] { sendMouse(input(), QEvent::MouseButtonDblClick, Qt::LeftButton); })
               && step([&] { sendWheel(input()); }) && step([&] { sendPan(input()); })
               && values() && items() && step([c] { c->Click(); }) && asComponent();
    }

    bool asComponent()
    {
        // Timers and sensors: switched on with something listening.
        const bool timer = property("Interval").isValid();
        return (!timer
                || (step([this] { setProperty("Interval", 1); }) && step([this] { setProperty("Enabled", false); })
                    && step([this] { setProperty("Enabled", true); })
                    && step([this] { (void)QTest::qWaitFor([this] { return !alive(); }, 200); })))
               && step([this] { setProperty("Active", true); }) && step([this] { setProperty("Active", false); })
               && step([this] { invoke("Execute"); }) && step([this] { invoke("Start"); })
               && step([this] { setProperty("Text", QStringLiteral("walk qr")); })
               && step([this] { invoke("Stop"); });
    }

    // The values that controls hold, each set to something new.
    bool values()
    {
        return step([this] { setProperty("Text", QStringLiteral("walk")); })
               && step([this] { setProperty("IsChecked", !property("IsChecked").toBool()); })
               && step([this] { setProperty("Checked", !property("Checked").toBool()); })
               && step([this] { setProperty("Value", property("Value").toDouble() + 1); })
               && step([this] { setProperty("Max", 100); }) && step([this] { setProperty("Value", 50); })
               && step([this] { setProperty("IsExpanded", !property("IsExpanded").toBool()); })
               && step([this] { setProperty("Color", 0xFF102030u); })
               && step([this] { setProperty("Date", QDate(2024, 2, 29)); })
               && step([this] { setProperty("DateTime", QDateTime(QDate(2024, 3, 1), QTime(10, 0))); })
               && step([this] { setProperty("IsSelected", true); });
    }

    // Lists: an item or two, chosen, clicked, checked.
    bool items()
    {
        return step([this] { invoke("Clear"); }) && step([this] { addItems(); })
               && step([this] { setProperty("ItemIndex", 1); }) && step([this] { setProperty("ItemIndex", 0); })
               && step([this] { setProperty("TabIndex", 1); }) && step([this] { setProperty("PageIndex", 1); })
               && step([this] { invoke("SelectAll"); }) && step([this] { clickFirstRow(); })
               && step([this] { setProperty("ShowCheckboxes", true); }) && step([this] { checkFirstItem(); });
    }

    void addItems()
    {
        QObject *items = property("Items").value<QObject *>();
        if (items)
            for (const char *text : {"one", "two", "three"})
                QMetaObject::invokeMethod(items, "Add", Q_ARG(QString, QLatin1String(text)));
        if (auto *grid = qobject_cast<toolkit::TCustomGrid *>(target_.data())) {
            if (grid->ColumnCount() == 0)
                for (int i = 0; i < 2; ++i)
                    grid->AddObject(new toolkit::TStringColumn(grid));
            grid->SetRowCount(3);
        }
        if (auto *list = qobject_cast<toolkit::TListView *>(target_.data()))
            for (int i = 0; i < 3; ++i)
                list->Items()->Add()->SetText(QStringLiteral("row"));
    }

    void clickFirstRow()
    {
        QWidget *view = qobject_cast<toolkit::TControl *>(target_.data())->view();
        for (QWidget *child : view->findChildren<QWidget *>()) {
            if (!child->inherits("QAbstractItemView"))
                continue;
            auto *items = static_cast<QAbstractItemView *>(child);
            const QModelIndex first = items->model() ? items->model()->index(0, 0) : QModelIndex();
            if (!first.isValid())
                continue;
            const QPoint at = items->visualRect(first).center();
            const QPointer<QWidget> viewport(items->viewport());
            QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
            if (viewport && alive())
                QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
            return;
        }
        if (auto *box = qobject_cast<toolkit::TCustomListBox *>(target_.data()); box && box->Count() > 0) {
            toolkit::TListBoxItem *item = box->ListItems(0);
            QTest::mouseClick(item->view(), Qt::LeftButton, {}, item->view()->rect().center());
        }
    }

    void checkFirstItem()
    {
        if (auto *box = qobject_cast<toolkit::TCustomListBox *>(target_.data()); box && box->Count() > 0)
            box->ListItems(0)->SetIsChecked(!box->ListItems(0)->IsChecked());
    }

    QVariant property(const char *name) const
    {
        const int index = target_->metaObject()->indexOfProperty(name);
        return index < 0 ? QVariant() : target_->metaObject()->property(index).read(target_);
    }
    void setProperty(const char *name, const QVariant &value) const
    {
        const int index = target_->metaObject()->indexOfProperty(name);
        if (index < 0)
            return;
        const QMetaProperty meta = target_->metaObject()->property(index);
        QVariant converted = value;
        if (meta.isWritable() && converted.convert(meta.metaType())) {
            try {
                meta.write(target_, converted);
            } catch (const std::exception &) {
                // A value the object refuses fires nothing.
            }
        }
    }
    void invoke(const char *method) const
    {
        const int index = target_->metaObject()->indexOfMethod(QByteArray(method) + "()");
        if (index < 0)
            return;
        try {
            target_->metaObject()->method(index).invoke(target_);
        } catch (const std::exception &) {
        }
    }

    static void sendEnterLeave(QWidget *widget, QEvent::Type type)
    {
        if (!widget)
            return;
        if (type == QEvent::Enter) {
            QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)));
            QCoreApplication::sendEvent(widget, &enter);
        } else {
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(widget, &leave);
        }
    }
    // Straight to the view: what a composite view's parts would take on
    // their way there.
    static void sendMouse(QWidget *widget, QEvent::Type type, Qt::MouseButton button)
    {
        if (!widget)
            return;
        const QPointF at = widget->rect().center();
        QMouseEvent event(type, at, widget->mapToGlobal(at), button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button), Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
    }
    static void sendWheel(QWidget *widget)
    {
        if (!widget)
            return;
        const QPointF at = widget->rect().center();
        QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(widget, &wheel);
    }
    static void sendPan(QWidget *widget)
    {
        if (!widget)
            return;
        QPanGesture pan;
        QGestureEvent event(QList<QGesture *>{&pan});
        QCoreApplication::sendEvent(widget, &event);
    }

    QPointer<QObject> target_;
    toolkit::TForm &host_;
    toolkit::TEdit &other_;
};

struct WalkTally {
    int classes = 0;
    int events = 0;
    int throughScripts = 0;
    int freed = 0;
    QStringList neverFired;
    QStringList unknownKinds;
};

// What would wait for a person answers at once: a picture taken, a picture
// shared, a colour picked.
struct WalkCamera final : host::ICameraService {
    QString TakePhotoFile() override { return file; }
    QString file;
};
struct WalkShareSheet final : host::IShareSheet {
    void ShareBitmap(const QImage &) override {}
};
struct WalkColorPicker final : host::IColorPicker {
    std::optional<quint32> PickColor(quint32 current) override { return current ^ 0x00FFFFFFu; }
};

class FreeingHandlersWalk : public hosttest::ScriptHostTest {
protected:
    FreeingHandlersWalk()
    {
        camera.file = dir.filePath(QStringLiteral("photo.png"));
        QImage(2, 2, QImage::Format_ARGB32).save(camera.file);
        host.SetClientWidth(400);
        host.SetClientHeight(300);
        other.SetParent(&host);
        other.SetBounds(300, 250, 80, 24);
        host.Show();
        QApplication::setActiveWindow(host.window());
        scripter = std::make_unique<KSTScripter>(slPascal);
        app().PrepareScripter(*scripter, nullptr, QString());
        scripter->CurrentScript->SetSourceText(QString::fromUtf8(kFreeingScript));
        scripter->CurrentScript->Compile();
        scripter->Execute();
    }
    ~FreeingHandlersWalk() override { scripter.reset(); }

    // Walks one event of a fresh object of the class; true when it fired
    // (the object is gone).
    bool walkEvent(const QMetaObject *meta, int slotIndex, WalkTally &tally)
    {
        QElapsedTimer took;
        took.start();
        const bool isForm = meta->inherits(&toolkit::TCommonCustomForm::staticMetaObject);
        QObject *made = makeInstance(meta, isForm ? nullptr : &host);
        if (!made)
            return false;
        QPointer<QObject> object(made);
        if (auto *control = qobject_cast<toolkit::TControl *>(made)) {
            control->SetParent(&host);
            control->SetBounds(40, 40, 120, 80);
        }
        auto *persistent = qobject_cast<toolkit::TPersistent *>(made);
        TEventSlotBase &slot = *persistent->events().at(std::size_t(slotIndex));
        if (kNeverRaisedHere.contains(slot.name())) {
            delete object.data();
            return false;
        }
        const QString what = engine::HostClassName(meta) + u'.' + slot.name();
        const bool trace = qEnvironmentVariableIsSet("MORVANE_WALK_TRACE");
        if (trace)
            std::fprintf(stderr, "walk %s\n", qPrintable(what));
        ++tally.events;
        if (const char *routine = scriptRoutineFor(slot)) {
            host::forms::BindScriptEvent(*scripter->CurrentScript, made, slot.name(), QLatin1String(routine));
            ++tally.throughScripts;
        } else if (!bindNatively(slot, made)) {
            tally.unknownKinds << what;
            delete object.data();
            return false;
        }
        Provocations(object, host, other).run();
        const bool fired = object.isNull();
        if (!fired)
            tally.neverFired << what;
        // A form made without owner is the walk's to free.
        delete object.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (trace)
            std::fprintf(stderr, "  %s in %lld ms\n", fired ? "fired" : "never fired", took.elapsed());
        return fired;
    }

    WalkCamera camera;
    host::CameraServiceHook::Scoped installedCamera{camera};
    WalkShareSheet share;
    host::ShareSheetHook::Scoped installedShare{share};
    WalkColorPicker colors;
    host::ColorPickerHook::Scoped installedColors{colors};
    // The form the controls walked stand on, with a control to take the
    // focus from them.
    toolkit::TForm host;
    toolkit::TEdit other{&host};
    std::unique_ptr<KSTScripter> scripter;
};

TEST_F(FreeingHandlersWalk, EveryEventOfEveryScriptClassMayFreeItsSender)
{
    WalkTally tally;
    for (const QMetaObject *meta : host::ScriptClasses()) {
        const QString className = engine::HostClassName(meta);
        if (!meta->inherits(&toolkit::TPersistent::staticMetaObject) || kNotMadeByTheWalk.contains(className))
            continue;
        if (qEnvironmentVariableIsSet("MORVANE_WALK_ONLY") && className != qEnvironmentVariable("MORVANE_WALK_ONLY"))
            continue;
        if (qEnvironmentVariable("MORVANE_WALK_SKIP").split(u',').contains(className))
            continue;
        // How many events the class has, from an instance of its own.
        std::size_t events = 0;
        {
            toolkit::TForm owner;
            QObject *probe = makeInstance(meta, meta->inherits(&toolkit::TCommonCustomForm::staticMetaObject) ? nullptr
                                                                                                                : &owner);
            if (!probe)
                continue;
            events = qobject_cast<toolkit::TPersistent *>(probe)->events().size();
            delete QPointer<QObject>(probe).data();
        }
        if (events == 0)
            continue;
        ++tally.classes;
        SCOPED_TRACE(className.toStdString());
        for (std::size_t i = 0; i < events; ++i) {
            const bool fired = walkEvent(meta, int(i), tally);
            tally.freed += fired ? 1 : 0;
        }
    }
    std::printf("walk: %d classes with events, %d events (%d bound through the scripter), %d fired and freed "
                "their sender\n",
                tally.classes, tally.events, tally.throughScripts, tally.freed);
    std::printf("walk: never fired: %s\n", qPrintable(tally.neverFired.join(QStringLiteral(", "))));
    RecordProperty("events", tally.events);
    RecordProperty("freed", tally.freed);
    EXPECT_EQ(tally.unknownKinds, QStringList()) << "event kinds the walk cannot bind: teach it";
    EXPECT_GT(tally.classes, 150);
    // Painting of native views, hit tests that let the mouse through, lists
    // and sensors the walk does not fill are what stays unfired.
    EXPECT_GT(tally.freed, tally.events * 4 / 5);
    // Every control's size change and every form's showing ran a handler
    // that freed its sender.
    EXPECT_EQ(tally.neverFired.filter(QRegularExpression(QStringLiteral("\\.(OnResize|OnShow|OnClose)$"))), QStringList());
}

} // namespace
