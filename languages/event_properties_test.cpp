// Event properties from scripts of the three languages: a script assigns a routine
// name to a host object's event property, reads it back, and the host's event
// then runs the routine; a recompilation keeps the binding, a new source
// drops it and the host's own handler comes back.

#include "engine/events/testsupport/test_events.h"
#include "languages/testsupport/running_scripter.h"

#include <gtest/gtest.h>

using namespace eventstest;
using languages_test::LanguageProgram;
using languages_test::RunningScripter;

namespace {

class TScriptButton : public QObject {
    Q_OBJECT

public:
    void Click()
    {
        const TTestHandler handler = OnClick;
        handler(this);
    }
    TTestHandler OnClick;
};

const bool eventsBound = [] {
    BindNotifyEvent<TScriptButton>("OnClick", &TScriptButton::OnClick);
    return true;
}();

const LanguageProgram kEventLanguages[] = {
    {"BaseLanguage", &languages_test::BaseLanguageScripts,
     "procedure Clicked(Sender);\r\n"
     "begin\r\n"
     "  Emit('clicked');\r\n"
     "end;\r\n"
     "begin\r\n"
     "  Button1.OnClick := 'Clicked';\r\n"
     "  Emit(Button1.OnClick);\r\n"
     "end."},
    {"Kestrel", &languages_test::KestrelScripts,
     "void Clicked(Sender)\r\n"
     "{\r\n"
     "  Emit('clicked');\r\n"
     "}\r\n"
     "{\r\n"
     "  Button1.OnClick = 'Clicked';\r\n"
     "  Emit(Button1.OnClick);\r\n"
     "}"},
    {"Basic", &languages_test::BasicScripts,
     "Sub Clicked(Sender)\r\n"
     "  Emit(\"clicked\")\r\n"
     "End Sub\r\n"
     "Button1.OnClick = \"Clicked\"\r\n"
     "Emit(Button1.OnClick)"},
};

class ScriptEvents : public ::testing::TestWithParam<LanguageProgram> {
protected:
    TNotifyAdapter adapter;
    TScriptButton button;
    QObject hostForm;
    RunningScripter running{GetParam().scripts()};
    std::unique_ptr<TseCustomScripter> &scripter = running.scripter;
    TseScript &script = running.script;
    QStringList &emitted = running.emitted;

    void SetUp() override
    {
        scripter->DefineClass(&TScriptButton::staticMetaObject);
        scripter->AddObject(QStringLiteral("Button1"), &button);
        button.OnClick = MakeHandler(&hostForm, [this](QObject *) { emitted << QStringLiteral("host"); });
        script.SetSourceText(QString::fromUtf8(GetParam().source));
    }
    QStringList click()
    {
        emitted.clear();
        button.Click();
        return emitted;
    }
};

TEST_P(ScriptEvents, AnAssignedRoutineRunsOnTheHostsEvent)
{
    scripter->Execute();
    ASSERT_EQ(emitted.size(), 1);
    EXPECT_TRUE(emitted[0].endsWith(QStringLiteral("]Clicked"))) << emitted[0].toStdString();
    EXPECT_EQ(click(), QStringList{"clicked"});

    // The routine is still there after a recompilation.
    script.Compile();
    EXPECT_EQ(click(), QStringList{"clicked"});
    // A new source takes the binding with it.
    script.SetSourceText(QString::fromUtf8(GetParam().source));
    EXPECT_EQ(click(), QStringList{"host"});
    EXPECT_EQ(scripter->EventBroker().DispatcherCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Languages, ScriptEvents, ::testing::ValuesIn(kEventLanguages),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

#include "event_properties_test.moc"
