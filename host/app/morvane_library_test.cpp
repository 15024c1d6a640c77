// MorvaneLib: its routine table (golden), what the routines do from a
// script, omitted arguments, the animations and the late-bound members.

#include "host/app/testsupport/script_host_fixture.h"

#include "host/app/float_animation.h"
#include "host/app/morvane_library.h"
#include "engine/compiler/script.h"
#include "engine/registry/class_registry.h"
#include "languages/app_scripter.h"
#include "toolkit/controls/button.h"

#include <QFile>

namespace {

// Each test gets a Pascal scripter prepared by the application object, so MorvaneLib's routines
// are already callable by name without a uses clause.
class MorvaneLib : public hosttest::ScriptHostTest {
protected:
    MorvaneLib() { app().PrepareScripter(scripter, nullptr, QString()); }
    // Wraps the statements in begin and end; and returns the script's result as text.
    QString run(const QString &body)
    {
        return scriptResult(scripter, QStringLiteral("begin\r\n") + body + QStringLiteral("\r\nend;"));
    }
    // Returns the message of an rtl::Exception the script raises, or an empty text when it ran
    // without one. Exceptions of other types are not caught here.
    QString failure(const QString &body)
    {
        try {
            run(body);
        } catch (const rtl::Exception &error) {
            return error.message();
        }
        return QString();
    }
    KSTScripter scripter{slPascal};
};

// name / arguments / result / class method / defaults / hints
const char *const kRoutinesGolden[] = {
    "APISearchBooks/1/UString/0/0/",
    "QuotedStr/1/UString/0/0/",
    "Ask/1/Variant/0/1/AskStr:String",
    "AskAndCall/3/None/0/3/AskStr:WideString; CallYesProc:String; CallNoProc:String",
    "InputAndCall/4/UString/0/4/TitleStr:WideString; DefaultStr:WideString; CallOKProc:String; CallCancelProc:String",
    "mvGetStringTo/2/UString/0/2/MainString:WideString; ConditionString:String",
    "mvGetStringAfter/2/UString/0/2/MainString:WideString; ConditionString:String",
    "mvGetStringReplace/3/UString/0/3/MainString:WideString; OldString:String; NewString:String",
    "mvFileExists/2/Variant/0/2/FileNameString:WideString; CombinePathString:String",
    "mvPathCombine/2/UString/0/2/FileNameString:WideString; CombinePathString:String",
    "mvAnimateFloat/6/Variant/1/6/AFMXObject:TFMXObject; APropertyName: string; NewValue: Single; Duration: Single = "
    "0.2;  AType: TAnimationType = TAnimationType.In; AInterpolation: TInterpolationType = "
    "TInterpolationType.Linear",
    "mvAnimateFloatWait/6/Variant/1/6/AFMXObject:TFMXObject; APropertyName: string; NewValue: Single; Duration: "
    "Single = 0.2;  AType: TAnimationType = TAnimationType.In; AInterpolation: TInterpolationType = "
    "TInterpolationType.Linear",
    "mvAnimateFloatDelay/7/Variant/1/6/AFMXObject:TFMXObject; APropertyName: string; NewValue: Single; Duration: "
    "Single = 0.2; Delay: Single = 0.2; AType: TAnimationType = TAnimationType.In; AInterpolation: "
    "TInterpolationType = TInterpolationType.Linear",
    "mvDoClick/1/Variant/1/1/AFMXObject:TFMXObject",
    "mvShowMessage/1/None/0/0/",
    "mvStrToLan/1/UString/0/0/",
    "mvInteger/1/Integer/0/0/",
    "mvLoadFromFile/1/UString/0/1/AFileName:String",
    "mvSaveToFile/2/UString/0/2/AFileName:String; AContent:String",
    "mvRTMethod/2/Variant/1/2/MethodObject:TFmxObject; MethodName:String",
    "mvRTGetProperty/2/Variant/0/2/PropertyObject:TFmxObject; PropName:String",
    "mvRTSetProperty/3/None/0/3/PropertyObject:TFmxObject; PropName:String; PropValue:Variant",
};

// Names only the kinds the table uses. Any other kind prints as its number, so a routine whose
// result kind changes fails the golden compare with a readable difference.
QString kindName(engine::TseTypeKind kind)
{
    switch (kind) {
    case engine::tkNone: return QStringLiteral("None");
    case engine::tkInteger: return QStringLiteral("Integer");
    case engine::tkVariant: return QStringLiteral("Variant");
    case engine::tkClass: return QStringLiteral("Class");
    case engine::tkUString: return QStringLiteral("UString");
    default: return QString::number(int(kind));
    }
}

TEST_F(MorvaneLib, TheRoutineTableIsTheRuntimesAndEveryRoutineIsRegistered)
{
    const auto routines = host::MorvaneRoutines();
    // The count is checked first, so a routine added or removed fails here before the entries are
    // compared.
    ASSERT_EQ(routines.size(), std::size(kRoutinesGolden));
    TseClass *library = scripter.Classes().ClassByName(QStringLiteral("TseMorvaneLibrary"));
    ASSERT_NE(library, nullptr);
    for (std::size_t i = 0; i < routines.size(); ++i) {
        const host::MorvaneRoutine &routine = routines[i];
        // Each runtime entry is printed in the golden form, e.g. mvInteger gives
        // "mvInteger/1/Integer/0/0/". Order matters, because entry i is compared with golden line
        // i.
        EXPECT_EQ(QStringLiteral("%1/%2/%3/%4/%5/%6")
                      .arg(QLatin1String(routine.name))
                      .arg(routine.argCount)
                      .arg(kindName(routine.result))
                      .arg(int(routine.classMethod))
                      .arg(routine.defaults)
                      .arg(QLatin1String(routine.hints)),
                  QString::fromLatin1(kRoutinesGolden[i]));
        // The registered method must carry the same counts and class flag as the table, which
        // shows Init passes them unchanged.
        const TseMethod *method = library->MethodByName(QLatin1String(routine.name));
        ASSERT_NE(method, nullptr) << routine.name;
        EXPECT_EQ(method->ArgCount, routine.argCount) << routine.name;
        EXPECT_EQ(method->DefArgCount, routine.defaults) << routine.name;
        EXPECT_EQ(method->IsClassMethod, routine.classMethod) << routine.name;
    }
    EXPECT_NE(scripter.Classes().ClassByName(QStringLiteral("TSuperRecord")), nullptr);
}

TEST_F(MorvaneLib, NamingTheLibraryInUsesAddsNothingTwice)
{
    // The prepared scripter already holds the library. Naming it in uses must reuse that instance,
    // so the count stays the same before and after.
    const int libraries = scripter.LibraryInstanceCount();
    // The script literal 'it''s' arrives as it's, and QuotedStr turns it back into 'it''s'.
    EXPECT_EQ(scriptResult(scripter, QStringLiteral("uses MorvaneLib;\r\nbegin Result := QuotedStr('it''s'); end;")),
              QStringLiteral("'it''s'"));
    EXPECT_EQ(scripter.LibraryInstanceCount(), libraries);
}

TEST_F(MorvaneLib, TextAndPathRoutines)
{
    struct Case {
        const char *expression;
        const char *expected;
    };
    // mvGetStringTo returns the whole text when the separator is missing. mvPathCombine keeps an
    // absolute name as it is, drops a doubled slash and turns backslashes into slashes. mvStrToLan
    // picks the Yes half here.
    const Case cases[] = {
        {"mvGetStringTo('key=value', '=')", "key"},
        {"mvGetStringTo('plain', '=')", "plain"},
        {"mvGetStringAfter('key=value', '=')", "value"},
        {"mvGetStringReplace('Hello hello HELLO', 'hello', 'x')", "x x x"},
        {"mvPathCombine('a.txt', '/data')", "/data/a.txt"},
        {"mvPathCombine('a.txt', '/data/')", "/data/a.txt"},
        {"mvPathCombine('a.txt', '')", "a.txt"},
        {"mvPathCombine('', '/data')", "/data"},
        {"mvPathCombine('/etc/x', '/data')", "/etc/x"},
        {"mvPathCombine('b.txt', 'C:\\dir')", "C:/dir/b.txt"},
        {"mvStrToLan('Yes|Evet')", "Yes"},
        {"IntToStr(mvInteger('41') + 1)", "42"},
        // Omitted arguments read as empty texts.
        {"mvGetStringTo + '|' + mvPathCombine", "|"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(run(QStringLiteral("Result := %1;").arg(QLatin1String(c.expression))), QLatin1String(c.expected))
            << c.expression;
    // A text that is no integer makes mvInteger raise a script error rather than return 0.
    EXPECT_FALSE(failure(QStringLiteral("Result := mvInteger('forty');")).isEmpty());
}

TEST_F(MorvaneLib, FileTextRoutines)
{
    // The file is written in the fixture's temporary folder, so nothing outlives the test.
    const QString path = dir.filePath(QStringLiteral("note.txt"));
    run(QStringLiteral("mvSaveToFile('%1', 'first line');").arg(path));
    // Reading the file back gives the saved text with a CRLF line end after it.
    EXPECT_EQ(run(QStringLiteral("Result := mvLoadFromFile('%1');").arg(path)), QStringLiteral("first line\r\n"));
    // Booleans come back as the texts True and False. mvFileExists joins the name and the folder
    // in the same order as mvPathCombine.
    EXPECT_EQ(run(QStringLiteral("Result := mvFileExists('note.txt', '%1');").arg(dir.path())),
              QStringLiteral("True"));
    EXPECT_EQ(run(QStringLiteral("Result := mvFileExists('none.txt', '%1');").arg(dir.path())),
              QStringLiteral("False"));
    // A missing file reads as an empty text, not an error.
    EXPECT_EQ(run(QStringLiteral("Result := mvLoadFromFile('%1');").arg(dir.filePath(QStringLiteral("none.txt")))),
              QString());
}

TEST_F(MorvaneLib, DialogRoutinesCallThroughTheApplicationObject)
{
    // Both names empty: the dialog shows even without an active scripter.
    dialogs.answerInput(QStringLiteral("entered"));
    // answerInput queues the text the dialog will return; with no routine named, InputAndCall
    // returns that text and also stores it in fGlobalResult.
    EXPECT_EQ(run(QStringLiteral("Result := InputAndCall('Title', 'default', '', '');")), QStringLiteral("entered"));
    EXPECT_EQ(app().fGlobalResult, QStringLiteral("entered"));
    EXPECT_EQ(dialogs.shown().back().title, QStringLiteral("Title"));
    // A routine name without an active scripter: the message, no dialog.
    const std::size_t shown = dialogs.shown().size();
    run(QStringLiteral("InputAndCall('Title', 'd', 'Done', '');"));
    EXPECT_EQ(dialogs.messages().back(), QStringLiteral("ActiveScripter is Nil"));
    EXPECT_EQ(dialogs.shown().size(), shown + 1);
    // answerYes makes Ask return True, which the result shows as the text True.
    dialogs.answerYes();
    EXPECT_EQ(run(QStringLiteral("Result := Ask('Sure?');")), QStringLiteral("True"));
}

TEST_F(MorvaneLib, AnimationDurationsFollowTheScriptRule)
{
    struct Case {
        int number;
        double seconds;
    };
    // Each pair is an integer and the seconds it must give: 10 and 5 stay whole seconds, 11 and 15
    // read as 1.1 and 1.5, and 0 stays 0.
    for (const Case &c : {Case{10, 10}, Case{11, 1.1}, Case{15, 1.5}, Case{5, 5}, Case{0, 0}})
        EXPECT_DOUBLE_EQ(host::ScriptAnimationSeconds(c.number), c.seconds) << c.number;
}

TEST_F(MorvaneLib, AnimationsAndLateBoundMembersWorkOnFloatsAndPaths)
{
    toolkit::TButton button;
    button.SetName(QStringLiteral("Btn"));
    scripter.AddObject(QStringLiteral("Btn"), &button);
    // A float target value stays a float, and the path may be dotted.
    run(QStringLiteral("mvAnimateFloatWait(Btn, 'Opacity', 0.5, 0);\r\nmvAnimateFloatWait(Btn, 'Position.X', 7.5);"));
    EXPECT_FLOAT_EQ(button.Opacity(), 0.5f);
    EXPECT_FLOAT_EQ(button.Position()->X(), 7.5f);
    // Floats pass through to the property.
    run(QStringLiteral("mvRTSetProperty(Btn, 'opacity', 0.25);\r\nmvRTSetProperty(Btn, 'Text', 'late');"));
    EXPECT_FLOAT_EQ(button.Opacity(), 0.25f);
    EXPECT_EQ(run(QStringLiteral("Result := mvRTGetProperty(Btn, 'TEXT');")), QStringLiteral("late"));
    // Unknown names raise script errors that carry the unknown part, e.g. [Nowhere] for the first
    // segment of a dotted path.
    EXPECT_TRUE(failure(QStringLiteral("mvRTGetProperty(Btn, 'Nope');")).contains(QStringLiteral("Property Not Found")));
    EXPECT_TRUE(failure(QStringLiteral("mvRTMethod(Btn, 'Nope');")).contains(QStringLiteral("[Nope]")));
    EXPECT_TRUE(failure(QStringLiteral("mvAnimateFloat(Btn, 'Nowhere.X', 1);")).contains(QStringLiteral("[Nowhere]")));
    // A missing object is a script error, not a crash.
    EXPECT_TRUE(failure(QStringLiteral("mvAnimateFloat;")).contains(QStringLiteral("must be an object")));
    EXPECT_TRUE(failure(QStringLiteral("mvRTSetProperty(nil, 'Text', 'x');")).contains(QStringLiteral("must be an object")));

    int clicks = 0;
    // The handler adds 1 only when the sender is the button itself, so a wrong sender shows up as
    // 100 instead.
    button.OnClick = toolkit::TNotifyEvent([&](QObject *sender) { clicks += sender == &button ? 1 : 100; });
    run(QStringLiteral("mvDoClick(Btn);"));
    EXPECT_EQ(clicks, 1);
}

// mvRTGetProperty hands back the property's own value: a number to count
// with, a text, an object whose members the script reads on.
TEST_F(MorvaneLib, APropertyReadByNameIsItsOwnValue)
{
    toolkit::TButton button;
    button.SetName(QStringLiteral("Btn"));
    button.SetTag(41);
    button.SetText(QStringLiteral("go"));
    button.Position()->SetX(7);
    scripter.AddObject(QStringLiteral("Btn"), &button);
    // Each result is used as a value, not a text: Tag plus 1 gives 42, Text joins with '!', and
    // Position is an object whose X is read on.
    const struct {
        const char *statements;
        const char *expected;
    } cases[] = {
        {"Result := IntToStr(mvRTGetProperty(Btn, 'Tag') + 1);", "42"},
        {"Result := mvRTGetProperty(Btn, 'Text') + '!';", "go!"},
        {"Result := FloatToStr(mvRTGetProperty(Btn, 'Position').X);", "7"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.statements);
        EXPECT_EQ(run(QString::fromLatin1(c.statements)), QString::fromLatin1(c.expected));
    }
}

} // namespace
