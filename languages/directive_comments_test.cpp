// The form and class directives written in a script's own source, in both
// languages of the base family: "{$CLASS TName}" makes the script the code of
// a class that other scripts create objects of, "{$FORM TName, file}" gives
// it the form text of a file the scripter finds. Directive mistakes are
// compile errors at the directive.

#include "engine/compiler/script.h"
#include "engine/registry/conversions.h"
#include "engine/registry/errors.h"
#include "engine/vm/virtual_machine.h"
#include "languages/app_scripter.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct DirectiveLanguage {
    const char *name;
    TScriptLanguage language;
    // The class unit: a counter whose main block starts it at 100.
    const char *counterUnit;
    // Uses the unit, makes two counters and emits what they count.
    const char *counterMain;
    // A form script naming "panel.xfm", and one whose directive lacks the file.
    const char *formScript;
    const char *formScriptWithoutFile;
};

const DirectiveLanguage kDirectiveLanguages[] = {
    {"BaseLanguage", slPascal,
     "{$CLASS TCounter}\r\n"
     "var Count: Integer;\r\n"
     "procedure Increment(by: Integer); begin Count := Count + by; end;\r\n"
     "begin Count := 100; end.",
     "uses CounterUnit;\r\n"
     "var a, b: TCounter;\r\n"
     "begin\r\n"
     "  a := TCounter.Create; b := TCounter.Create;\r\n"
     "  a.Increment(1); b.Increment(5);\r\n"
     "  Emit(a.Count); Emit(b.Count);\r\n"
     "end.",
     "(* The panel's code *)\r\n{$FORM TPanelForm, panel.xfm}\r\nbegin end.",
     "{$FORM TPanelForm}\r\nbegin end."},
    {"Kestrel", slKestrel,
     "{$CLASS TCounter}\r\n"
     "var Count: Integer;\r\n"
     "void Increment(by: Integer) { Count = Count + by; }\r\n"
     "{ Count = 100; }",
     "uses CounterUnit;\r\n"
     "var a, b: TCounter;\r\n"
     "{\r\n"
     "  a = TCounter.Create; b = TCounter.Create;\r\n"
     "  a.Increment(1); b.Increment(5);\r\n"
     "  Emit(a.Count); Emit(b.Count);\r\n"
     "}",
     "// The panel's code\r\n{$FORM TPanelForm, panel.xfm}\r\n{ }",
     "{$FORM TPanelForm}\r\n{ }"},
};

class DirectiveComments : public ::testing::TestWithParam<DirectiveLanguage> {
protected:
    void SetUp() override
    {
        scripter = std::make_unique<KSTScripter>(GetParam().language);
        scripter->DefineMethod(QStringLiteral("Emit"), 1, engine::tkNone, nullptr, [this](TseVirtualMachine &machine) {
            emitted << engine::VariantToStr(machine.GetInputArg(0));
        });
        ASSERT_TRUE(folder.isValid());
        scripter->LibOptions().SearchPath = {folder.path()};
    }

    TseScript &addScript(const char *source, const QString &unitName = QString())
    {
        TseScript &script = scripter->AddScript(GetParam().language);
        script.UnitName = unitName;
        script.SetSourceText(QString::fromUtf8(source));
        return script;
    }
    QString compileError(TseScript &script)
    {
        try {
            script.Compile();
        } catch (const EseCompileError &error) {
            return error.message();
        }
        return QString();
    }

    QTemporaryDir folder;
    std::unique_ptr<KSTScripter> scripter;
    QStringList emitted;
};

TEST_P(DirectiveComments, AClassDirectiveMakesTheUnitAClassOtherScriptsCreate)
{
    TseScript &unit = addScript(GetParam().counterUnit, QStringLiteral("CounterUnit"));
    unit.Compile();
    EXPECT_TRUE(unit.ScriptInfo().IsClass());
    EXPECT_EQ(unit.ScriptInfo().ScriptClassName, QStringLiteral("TCounter"));
    const TseClass *counter = scripter->ClassByName(QStringLiteral("TCounter"));
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->BaseScript, &unit);

    scripter->CurrentScript->SetSourceText(QString::fromUtf8(GetParam().counterMain));
    scripter->CurrentScript->Compile();
    scripter->Execute();
    // Each object ran its own copy of the class script's main block.
    EXPECT_EQ(emitted, (QStringList{QStringLiteral("101"), QStringLiteral("105")}));
    // The script frees nothing of its own here, so the test does.
    std::vector<QObject *> objects;
    for (int i = 0; i < scripter->Scripts().Count(); ++i)
        if (QObject *object = scripter->Scripts().Items(i).OriginalObject.data())
            objects.push_back(object);
    EXPECT_EQ(objects.size(), 2u);
    for (QObject *object : objects)
        delete object;

    // A new source without the directive takes the class away.
    unit.SetSourceText(QStringLiteral("var Count;"));
    EXPECT_EQ(scripter->ClassByName(QStringLiteral("TCounter")), nullptr);
}

TEST_P(DirectiveComments, AFormDirectiveTakesTheFormTextOfTheFileTheScripterFinds)
{
    const QString formText = QStringLiteral("object Panel: TScriptForm\r\n  Caption = 'Panel'\r\nend\r\n");
    QFile file(folder.filePath(QStringLiteral("panel.xfm")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(formText.toUtf8());
    file.close();

    TseScript &script = addScript(GetParam().formScript);
    script.Compile();
    EXPECT_TRUE(script.ScriptInfo().IsForm());
    EXPECT_EQ(script.ScriptInfo().ScriptClassName, QStringLiteral("TPanelForm"));
    EXPECT_EQ(script.ScriptInfo().FormResource, formText);
    ASSERT_NE(scripter->ClassByName(QStringLiteral("TPanelForm")), nullptr);

    ASSERT_TRUE(file.remove());
    const QString message = compileError(script);
    EXPECT_TRUE(message.startsWith(QStringLiteral("Cannot find form file \"panel.xfm\"."))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("Source position: 2,"))) << message.toStdString();
}

TEST_P(DirectiveComments, ADirectiveWithoutItsArgumentsIsACompileErrorAtTheDirective)
{
    TseScript &script = addScript(GetParam().formScriptWithoutFile);
    const QString message = compileError(script);
    EXPECT_TRUE(message.startsWith(QStringLiteral("Invalid FORM directive syntax. Correct syntax is: ")))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("Source position: 1,"))) << message.toStdString();
    EXPECT_FALSE(script.ScriptInfo().IsForm());
}

INSTANTIATE_TEST_SUITE_P(Languages, DirectiveComments, ::testing::ValuesIn(kDirectiveLanguages),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(KestrelDirectiveComments, ABraceBeforeAHexCaseLabelStaysABrace)
{
    KSTScripter scripter(slKestrel);
    QStringList emitted;
    scripter.DefineMethod(QStringLiteral("Emit"), 1, engine::tkNone, nullptr,
                          [&emitted](TseVirtualMachine &machine) { emitted << engine::VariantToStr(machine.GetInputArg(0)); });
    scripter.CurrentScript->SetSourceText(QStringLiteral("var x;\r\n{\r\n  x = 16;\r\n  case x of {$10: Emit('sixteen'); }\r\n}"));
    scripter.CurrentScript->Compile();
    scripter.Execute();
    EXPECT_EQ(emitted, QStringList{QStringLiteral("sixteen")});
}

} // namespace
