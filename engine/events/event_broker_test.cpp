// The event broker: binding script routines to event properties in the
// three placements, the chain of handlers it keeps and gives back exactly,
// its hooks, the lifetime of dispatchers and the errors of misuse. Scripts
// reach it through the translators of event properties.

#include "engine/events/event_broker.h"

#include "engine/events/testsupport/test_events.h"
#include "engine/vm/live_scripts.h"
#include "engine/vm/testsupport/machine_fixture.h"

using namespace vmtest;
using namespace eventstest;

namespace {

// Only OnClick and OnEnter are bound as event properties below; Caption is a plain published
// QString, so binding to it fails at the adapter look-up.
class TBrokerTestButton : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Caption MEMBER Caption)

public:
    explicit TBrokerTestButton(const QString &name) { setObjectName(name); }
    // A copy: the handler may assign the slot while it runs.
    void Click()
    {
        // ARoutineMayUnsetItsOwnEvent depends on this copy: the routine writes the host handler
        // back into OnClick while the dispatcher's handler is still being called.
        const TTestHandler handler = OnClick;
        handler(this);
    }
    TTestHandler OnClick;
    TTestHandler OnEnter;
    QString Caption;
};

// The lambda runs once, before the tests, to register the two slots as notify events; the bool
// exists only to make it run.
const bool eventsBound = [] {
    BindNotifyEvent<TBrokerTestButton>("OnClick", &TBrokerTestButton::OnClick);
    BindNotifyEvent<TBrokerTestButton>("OnEnter", &TBrokerTestButton::OnEnter);
    return true;
}();

class EventBroker : public MachineFixture {
protected:
    TBrokerTestButton button{QStringLiteral("Button1")};
    // What ran, in order: routines as "Routine:sender", the host's own
    // handler as "host".
    QStringList ran;
    QObject hostForm;
    // The host's own handler, tied to hostForm. SetUp puts it in OnClick, so it is the last link
    // of every chain, and holdsHostHandler checks that it is the one that comes back.
    TTestHandler hostHandler = MakeHandler(&hostForm, [this](QObject *) { ran << QStringLiteral("host"); });

    void SetUp() override
    {
        // Argument 0 is the routine's name, argument 1 the sender, so a click records entries such
        // as "Clicked:Button1"; a missing sender gives "Clicked:".
        const auto note = hostMethod(QStringLiteral("Note"), [this](TseVirtualMachine &vm) {
            QObject *sender = vm.GetInputArgAsObject(1);
            ran << vm.GetInputArgAsString(0) + QLatin1Char(':') + (sender ? sender->objectName() : QString());
        });
        // Each routine does nothing but call Note with its own name, so the ran list shows which
        // routines ran and in what order.
        const auto routine = [note](const char *name) {
            const QString routineName = QString::fromLatin1(name);
            return QStringList{
                routineName.toUpper() + QLatin1Char(':'),
                QStringLiteral("Prepare str='%1'").arg(routineName),
                QStringLiteral("PushString str='%1'").arg(routineName),
                QStringLiteral("PushVar int=-1"),
                QStringLiteral("CallProc byte=2 small=1 int=0 int3=%1 str='Note' str2='THost'").arg(note),
                QStringLiteral("Ret"),
            };
        };
        // The program jumps over the routines to MAIN, so running the script runs none of them;
        // they are reached only through dispatchers.
        assemble(QStringList{"Jump int=@MAIN"} + routine("Clicked") + routine("Other") + routine("Third")
                 + QStringList{"MAIN:", "Prepare str='Main'", "Ret"});
        // Each routine takes the one Sender argument that the notify adapter's dispatcher passes
        // in.
        for (const char *name : {"Clicked", "Other", "Third"})
            declareArguments(QString::fromLatin1(name), {QStringLiteral("Sender")});
        button.OnClick = hostHandler;
    }

    TseScripterEventBroker &broker() { return scripter->EventBroker(); }
    // With no script given, SetEvent takes the scripter's current script, the fixture's own.
    TseEventDispatcher *bind(const char *routine, TseEventPlacement placement = epReplaceCall)
    {
        return broker().SetEvent(&button, QStringLiteral("OnClick"), QString::fromLatin1(routine), scripter.get(),
                                 placement);
    }
    // Clearing first means each call returns only what that one click ran.
    QStringList click()
    {
        ran.clear();
        button.Click();
        return ran;
    }
    // Comparing converted handlers checks that the property holds the very handler the test began
    // with, not merely one that records "host".
    bool holdsHostHandler() const { return ToEventHandler(button.OnClick) == ToEventHandler(hostHandler); }
};

// No TNotifyAdapter is alive in this test, so no property type has an adapter; both attempts fail,
// and nothing is installed or changed.
TEST_F(EventBroker, WithoutAnAdapterNothingCanBeBound)
{
    EXPECT_EQ(messageOf<EseScripterFatal>([&] { bind("Clicked"); }),
              QStringLiteral("Event adapter not defined for 'OnClick' property (TNotifyEvent)"));
    EXPECT_EQ(messageOf<EseScripterFatal>([&] { broker().SetEvent(&button, QStringLiteral("Caption"), "Clicked", nullptr, epReplaceCall); }),
              QStringLiteral("Event adapter not defined for 'Caption' property (QString)"));
    EXPECT_EQ(broker().DispatcherCount(), 0);
    EXPECT_TRUE(holdsHostHandler());
}

TEST_F(EventBroker, MisuseGivesItsText)
{
    // While this lives, EventAdapters holds exactly one adapter; the count checked at the end
    // shows that none of the failing DefineEventAdapter calls added one.
    TNotifyAdapter adapter;
    const QString notPublished = QStringLiteral("Invalid property (event) information or property is not published");
    const struct {
        const char *name;
        std::function<void()> misuse;
        QString message;
    } cases[] = {
        {"set without instance", [&] { broker().SetEvent(nullptr, "OnClick", "Clicked", nullptr, epReplaceCall); },
         QStringLiteral("Cannot set event without an instance and a published property name")},
        {"set without name", [&] { broker().SetEvent(&button, QString(), "Clicked", nullptr, epReplaceCall); },
         QStringLiteral("Cannot set event without an instance and a published property name")},
        {"set unknown", [&] { broker().SetEvent(&button, "OnNothing", "Clicked", nullptr, epReplaceCall); },
         notPublished},
        {"unset without instance", [&] { broker().UnsetEvent(nullptr, "OnClick"); },
         QStringLiteral("Cannot unset event without an instance and a published property name")},
        {"unset unknown", [&] { broker().UnsetEvent(&button, "OnNothing"); }, notPublished},
        {"unset all without name", [&] { broker().UnsetEvents(&button, QString()); },
         QStringLiteral("Cannot unset events without an instance and a published property name")},
        {"name of unknown", [&] { broker().GetAssignedRoutineName(&button, "OnNothing", nullptr); }, notPublished},
        {"adapter without type",
         [&] { EventAdapters().DefineEventAdapter(nullptr, [](auto &) { return nullptr; }, [](auto &) { return engine::TEventHandler(); }); },
         QStringLiteral("Invalid procedure type information on DefineEventAdapter")},
        {"adapter without class",
         [&] { EventAdapters().DefineEventAdapter(&NotifyEventType(), nullptr, [](auto &) { return engine::TEventHandler(); }); },
         QStringLiteral("Invalid class reference on DefineEventAdapter")},
        {"adapter without entry point",
         [&] { EventAdapters().DefineEventAdapter(&NotifyEventType(), [](auto &) { return nullptr; }, nullptr); },
         QStringLiteral("Invalid method pointer on DefineEventAdapter")},
    };
    for (const auto &row : cases)
        EXPECT_EQ(messageOf<EseScripterFatal>(row.misuse), row.message) << row.name;
    EXPECT_EQ(EventAdapters().Count(), 1);
    EXPECT_TRUE(holdsHostHandler());
}

TEST_F(EventBroker, PlacementDecidesWhetherAndWhenTheOldHandlerRuns)
{
    TNotifyAdapter adapter;
    const struct {
        TseEventPlacement placement;
        QStringList ran;
    } cases[] = {
        {epReplaceCall, {"Clicked:Button1"}},
        {epTopCall, {"Clicked:Button1", "host"}},
        {epBottomCall, {"host", "Clicked:Button1"}},
    };
    // Every row works on the same button, so each row also proves that the previous row's unset
    // gave back the host handler exactly.
    for (const auto &row : cases) {
        TseEventDispatcher *dispatcher = bind("Clicked", row.placement);
        ASSERT_NE(dispatcher, nullptr);
        // Replace drops the host handler, top runs the routine first, and bottom runs the host
        // first.
        EXPECT_EQ(click(), row.ran) << int(row.placement);
        EXPECT_EQ(broker().GetAssignedRoutineName(&button, "OnClick", scripter.get()), QStringLiteral("Clicked"));
        EXPECT_TRUE(broker().UnsetEvent(&button, "OnClick", "Clicked", scripter.get()));
        EXPECT_TRUE(holdsHostHandler());
        EXPECT_EQ(click(), (QStringList{"host"}));
    }
    EXPECT_EQ(broker().DispatcherCount(), 0);
}

TEST_F(EventBroker, RemovingTheOlderOfTwoTopBindingsLinksTheNewerToTheOriginalHandler)
{
    TNotifyAdapter adapter;
    TseEventDispatcher *older = bind("Clicked", epTopCall);
    TseEventDispatcher *newer = bind("Other", epTopCall);
    EXPECT_EQ(click(), (QStringList{"Other:Button1", "Clicked:Button1", "host"}));
    // The chain: the property calls the newer, whose old handler calls the
    // older, whose old handler is the host's.
    EXPECT_EQ(qobject_cast<TseEventDispatcher *>(button.OnClick.target.data()), newer);
    EXPECT_EQ(qobject_cast<TseEventDispatcher *>(newer->OldCall.Data()), older);
    // A top binding keeps its old handler as its after-handler, so the two are the same handler
    // here.
    EXPECT_EQ(newer->AfterCall, newer->OldCall);
    EXPECT_EQ(older->OldCall, ToEventHandler(hostHandler));

    // The older is found behind the newer, by its plain routine name.
    EXPECT_TRUE(broker().UnsetEvent(&button, "OnClick", "clicked"));
    // Removing the older one links its old handler, the host's, into the dispatcher before it, and
    // into both that dispatcher's old handler and its after-handler.
    EXPECT_EQ(newer->AfterCall, ToEventHandler(hostHandler));
    EXPECT_EQ(newer->OldCall, ToEventHandler(hostHandler));
    EXPECT_EQ(click(), (QStringList{"Other:Button1", "host"}));
    // A second attempt finds nothing and returns false.
    EXPECT_FALSE(broker().UnsetEvent(&button, "OnClick", "Clicked"));
}

TEST_F(EventBroker, UnsetEventsRemovesTheWholeChainAndRestoresTheFirstHandler)
{
    TNotifyAdapter adapter;
    bind("Clicked", epTopCall);
    bind("Other", epBottomCall);
    bind("Third", epTopCall);
    // Third, then what Other's dispatcher runs: Clicked's (Clicked, host), then Other.
    EXPECT_EQ(click(), (QStringList{"Third:Button1", "Clicked:Button1", "host", "Other:Button1"}));
    // All three are counted by the broker even though only the newest stands in the property.
    EXPECT_EQ(broker().DispatcherCount(), 3);
    EXPECT_TRUE(broker().UnsetEvents(&button, "OnClick"));
    EXPECT_EQ(broker().DispatcherCount(), 0);
    EXPECT_TRUE(holdsHostHandler());
    // With nothing left, UnsetEvents returns false.
    EXPECT_FALSE(broker().UnsetEvents(&button, "OnClick"));
    // With no dispatcher in the chain, the name is empty.
    EXPECT_TRUE(broker().GetAssignedRoutineName(&button, "OnClick", nullptr).isEmpty());
}

TEST_F(EventBroker, HooksMayRefuseAndWatch)
{
    TNotifyAdapter adapter;
    QStringList seen;
    broker().OnSettingEvent = [&](TseScripterEventBroker &, QObject *instance, const QString &prop,
                                  const QString &routine, IScripter *, TseEventPlacement, bool &proceed) {
        seen << instance->objectName() + QLatin1Char('.') + prop + QLatin1Char('=') + routine;
        // Only Other is refused. The seen list shows that a refused binding gets OnSettingEvent
        // but not OnSetEvent, and the host handler stays in place.
        proceed = routine != QStringLiteral("Other");
    };
    broker().OnSetEvent = [&](TseEventDispatcher &dispatcher) { seen << QStringLiteral("set ") + dispatcher.PlainRoutineName(); };
    EXPECT_EQ(bind("Other"), nullptr);
    EXPECT_TRUE(holdsHostHandler());
    TseEventDispatcher *dispatcher = bind("Clicked");
    ASSERT_NE(dispatcher, nullptr);
    EXPECT_EQ(seen, (QStringList{"Button1.OnClick=Other", "Button1.OnClick=Clicked", "set Clicked"}));

    bool execute = false;
    // With execute false the routine is skipped; because Clicked replaced the host handler, the
    // click then runs nothing at all.
    broker().OnExecuteEvent = [&](TseEventDispatcher &, bool &go) { go = execute; };
    EXPECT_TRUE(click().isEmpty());
    execute = true;
    EXPECT_EQ(click(), (QStringList{"Clicked:Button1"}));

    // Refusing every removal makes both UnsetEvent and UnsetEvents return false and keeps the one
    // dispatcher.
    broker().OnUnsettingEvent = [](TseEventDispatcher &, bool &proceed) { proceed = false; };
    EXPECT_FALSE(broker().UnsetEvent(&button, "OnClick"));
    EXPECT_FALSE(broker().UnsetEvents(&button, "OnClick"));
    EXPECT_EQ(broker().DispatcherCount(), 1);
    broker().OnUnsettingEvent = nullptr;
    // Once the hook is cleared, a dispatcher can remove itself through its broker.
    dispatcher->Unset();
    EXPECT_TRUE(holdsHostHandler());
}

TEST_F(EventBroker, RoutineNamesCarryTheScriptAndAStaleScriptRunsNothing)
{
    TNotifyAdapter adapter;
    TseEventDispatcher *dispatcher = bind("Clicked");
    // The label carries the LiveScripts id of the fixture's script in front of the plain name.
    EXPECT_EQ(dispatcher->RoutineName, QStringLiteral("[%1]Clicked").arg(LiveScripts::IdOf(script)));
    EXPECT_EQ(dispatcher->Script(), &script);
    EXPECT_EQ(dispatcher->Instance(), &button);
    EXPECT_EQ(dispatcher->PropInfo->Name, QStringLiteral("OnClick"));
    EXPECT_TRUE(dispatcher->IsComponent());
    // A name in brackets is taken as it is; one of no live script runs nothing.
    TseEventDispatcher *forged = bind("[99999]Clicked", epTopCall);
    EXPECT_EQ(forged->RoutineName, QStringLiteral("[99999]Clicked"));
    // The forged top binding runs nothing, then hands on to its old handler, Clicked's dispatcher,
    // which replaced the host; so only Clicked runs.
    EXPECT_EQ(click(), (QStringList{"Clicked:Button1"}));
}

TEST_F(EventBroker, AFreedInstanceIsForgottenAndItsDispatchersGo)
{
    TNotifyAdapter adapter;
    auto other = std::make_unique<TBrokerTestButton>(QStringLiteral("Button2"));
    // Both bindings on Button2 pass no scripter, yet the broker still counts them.
    broker().SetEvent(other.get(), "OnClick", "Clicked", nullptr, epReplaceCall);
    broker().SetEvent(other.get(), "OnEnter", "Other", nullptr, epReplaceCall);
    bind("Clicked");
    EXPECT_EQ(broker().DispatcherCount(), 3);
    // Destroying Button2 makes its two dispatchers forget their instance, and the broker frees
    // them; Button1's binding is untouched.
    other.reset();
    EXPECT_EQ(broker().DispatcherCount(), 1);
    EXPECT_EQ(click(), (QStringList{"Clicked:Button1"}));
    broker().UnsetAllEvents();
    EXPECT_EQ(broker().DispatcherCount(), 0);
    EXPECT_TRUE(holdsHostHandler());
}

TEST_F(EventBroker, ARoutineMayUnsetItsOwnEvent)
{
    TNotifyAdapter adapter;
    const auto unset = hostMethod(QStringLiteral("UnsetMe"), [this](TseVirtualMachine &) {
        // This runs inside the Selfish dispatcher's own call, which is still executing when its
        // dispatcher is removed.
        broker().UnsetEvent(&button, "OnClick");
        ran << QStringLiteral("unset");
    });
    // A new program with only the Selfish routine, which calls UnsetMe and returns.
    assemble({"Jump int=@MAIN", "SELFISH:", "Prepare str='Selfish'",
              QStringLiteral("CallProc small=1 int=0 int3=%1 str='UnsetMe' str2='THost'").arg(unset), "Ret", "MAIN:",
              "Prepare str='Main'", "Ret"});
    declareArguments(QStringLiteral("Selfish"), {QStringLiteral("Sender")});
    bind("Selfish", epTopCall);
    // The top binding still hands on to the host handler after its routine has unset it; the
    // second click shows that the chain is back to the host alone.
    EXPECT_EQ(click(), (QStringList{"unset", "host"}));
    EXPECT_EQ(click(), (QStringList{"host"}));
}

TEST_F(EventBroker, TheScriptersBindingsGoWithItAndGiveBackTheHostsHandlers)
{
    TNotifyAdapter adapter;
    // A bottom binding and then a replace on top of it: the click would run Other only.
    bind("Clicked", epBottomCall);
    bind("Other");
    EXPECT_FALSE(holdsHostHandler());
    // Destroying the scripter destroys its broker, which unsets every dispatcher and lets the host
    // handler come back.
    scripter.reset();
    EXPECT_TRUE(holdsHostHandler());
    EXPECT_EQ(click(), (QStringList{"host"}));
}

TEST_F(EventBroker, AScriptThatIsClearedOrFreedTakesItsBindingsWithIt)
{
    TNotifyAdapter adapter;
    TseScript &other = scripter->Scripts().Add();
    assembleInto(other, {"Prepare str='Main'", "Ret"});
    // The routine "Anything" is not in that script, yet the binding succeeds; the broker counts it
    // as the other script's binding.
    broker().SetEvent(&button, "OnEnter", "Anything", nullptr, epReplaceCall, &other);
    bind("Clicked");
    EXPECT_EQ(broker().DispatcherCount(), 2);
    // Removing the other script takes its one binding with it; clearing the fixture's script then
    // takes the rest.
    scripter->Scripts().Remove(&other);
    EXPECT_EQ(broker().DispatcherCount(), 1);
    script.Clear();
    EXPECT_EQ(broker().DispatcherCount(), 0);
    EXPECT_TRUE(holdsHostHandler());
}

// ---- what scripts see -------------------------------------------------------------------------

class EventProperties : public EventBroker {
protected:
    const engine::THostEventProperty &onClick()
    {
        // The registered OnClick event property, the same one the translators receive.
        return *engine::FindEventProperty(&TBrokerTestButton::staticMetaObject, QStringLiteral("OnClick"));
    }
    // Read and write go through the scripter's class translators, as a script's access to the
    // property does.
    engine::Value read() { return scripter->Classes().OnTranslateMethodGetter(&button, onClick()); }
    void write(const engine::Value &value) { scripter->Classes().OnTranslateMethodSetter(&button, onClick(), value); }
};

TEST_F(EventProperties, TheImportMakesThemPropertiesOfTheMethodKind)
{
    TseClass *entry = scripter->DefineClass(&TBrokerTestButton::staticMetaObject);
    // The lower-case name is found, so the look-up ignores case.
    const TseProperty *property = entry->PropertyByName(QStringLiteral("onclick"));
    ASSERT_NE(property, nullptr);
    EXPECT_EQ(property->DataType, engine::tkMethod);
    EXPECT_TRUE(property->Readable() && property->Writeable());
    // Without event support they are not imported, and not translated.
    auto plain = MakeMachineScripter();
    plain->SetEventSupport(false);
    EXPECT_EQ(plain->DefineClass(&TBrokerTestButton::staticMetaObject)->PropertyByName(QStringLiteral("OnClick")), nullptr);
    EXPECT_FALSE(plain->Classes().OnTranslateMethodGetter);
}

TEST_F(EventProperties, ReadingShowsTheRoutineOrAnOpaqueIdOfTheHandler)
{
    TNotifyAdapter adapter;
    // With only the host handler in place, the read gives an id and not a routine.
    const QString text = engine::VariantToStr(read());
    EXPECT_TRUE(text.startsWith(QLatin1Char('@'))) << text.toStdString();
    // The id is no address: neither the object's nor the callable's.
    const QString objectAddress = QString::number(quintptr(&hostForm), 16).toUpper();
    const QString callAddress = QString::number(quintptr(hostHandler.call.get()), 16).toUpper();
    // Only the last eight hex digits are searched, enough to catch either address written in the
    // text.
    EXPECT_FALSE(text.contains(objectAddress.right(8)));
    EXPECT_FALSE(text.contains(callAddress.right(8)));
    // The same handler reads as the same id each time.
    EXPECT_EQ(engine::VariantToStr(read()), text);

    write(engine::Value::makeUString("Clicked"));
    // A written name comes back as the full label, with the script id in front.
    EXPECT_EQ(engine::VariantToStr(read()), QStringLiteral("[%1]Clicked").arg(LiveScripts::IdOf(script)));
    // A handler nobody set.
    button.OnClick = TTestHandler{};
    // The dispatcher is no longer in the property's chain, so it is just freed, and the empty
    // handler stays.
    broker().UnsetAllEvents();
    EXPECT_EQ(engine::VariantToStr(read()), QStringLiteral("@0000-0000"));
}

TEST_F(EventProperties, WritingANameBindsItInTheSetModesPlacement)
{
    TNotifyAdapter adapter;
    const struct {
        TEventSetMode mode;
        QStringList ran;
    } cases[] = {
        {esReplaceEvent, {"Clicked:Button1"}},
        {esAddEventOnTop, {"Clicked:Button1", "host"}},
        {esAddEventOnBottom, {"host", "Clicked:Button1"}},
    };
    for (const auto &row : cases) {
        scripter->EventSetMode = row.mode;
        write(engine::Value::makeUString("Clicked"));
        EXPECT_EQ(click(), row.ran) << int(row.mode);
        // Unsetting every dispatcher between rows puts the host handler back before the next mode
        // is tried.
        broker().UnsetAllEvents();
    }
    // Without an adapter, the assignment fails.
    EventAdapters().Clear();
    EXPECT_EQ(messageOf<EseScripterFatal>([&] { write(engine::Value::makeUString("Clicked")); }),
              QStringLiteral("Event adapter not defined for 'OnClick' property (TNotifyEvent)"));
}

TEST_F(EventProperties, WritingNothingUnbindsAsTheUnsetModeSays)
{
    TNotifyAdapter adapter;
    const struct {
        const char *name;
        TEventUnsetMode mode;
        engine::Value value;
        QStringList ran;
        int dispatchers;
    } cases[] = {
        // The old handlers stay out of the way, and come back later.
        {"ReplaceNil", euReplaceNil, engine::Value::makeInteger(0), {}, 3},
        {"OriginalEvent", euOriginalEvent, engine::NullValue(), {"host"}, 0},
        {"PreviousEvent", euPreviousEvent, engine::Value(), {"Clicked:Button1"}, 1},
        // Last: the dispatchers it leaves can no longer be reached.
        {"ClearEvent", euClearEvent, engine::Value::makeUString(QString()), {}, 2},
    };
    // Each row binds Clicked and then Other in replace placement, then writes its own kind of
    // nothing: 0, Null, empty or an empty string; isSet treats all four as no routine.
    for (const auto &row : cases) {
        scripter->EventSetMode = esReplaceEvent;
        write(engine::Value::makeUString("Clicked"));
        write(engine::Value::makeUString("Other"));
        scripter->EventUnsetMode = row.mode;
        write(row.value);
        EXPECT_EQ(click(), row.ran) << row.name;
        // ReplaceNil adds a nameless third dispatcher, OriginalEvent removes all, PreviousEvent
        // removes only Other, and ClearEvent leaves both in place but out of the property.
        EXPECT_EQ(broker().DispatcherCount(), row.dispatchers) << row.name;
        if (row.mode == euClearEvent) {
            // The next binding drops those out of reach; unsetting frees
            // them too.
            write(engine::Value::makeUString("Third"));
            EXPECT_EQ(broker().DispatcherCount(), 1);
            // Clearing again leaves Third out of reach too; the host handler is written back by
            // hand, since no chain leads to it any more.
            write(row.value);
            button.OnClick = hostHandler;
        }
        broker().UnsetAllEvents();
        EXPECT_EQ(broker().DispatcherCount(), 0) << row.name;
        EXPECT_TRUE(holdsHostHandler()) << row.name;
    }
}

} // namespace

#include "event_broker_test.moc"
