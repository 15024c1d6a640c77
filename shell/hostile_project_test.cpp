// Hostile offline projects, run in this process on the offline road: script
// forms freed by their own events, form files that are no regular files,
// form texts naming handlers the form's script lacks, and a main script that
// writes a library unit into the parameters to call native code.

#include "host/app/mrv_app.h"
#include "host/app/script_host.h"
#include "rtl/bounded_file.h"
#include "shell/testsupport/in_process_offline_run.h"
#include "toolkit/forms/application.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

namespace {

using namespace shell_test;

using Outcome = shell::TOfflineRunResult::Outcome;

// Each test writes files into projectDir and runs a main script in this process through runMain or
// runProject, then reads the outcome, the message and the files the script wrote.
class HostileProject : public InProcessOfflineRun {
protected:
    // The base is built with the single name PanelForm, the form that every form text in this file
    // declares.
    HostileProject() : InProcessOfflineRun({QStringLiteral("PanelForm")}) {}

    // The name is joined to the project folder without checking that the file exists, so the cases
    // below can create special files at exactly that path.
    QString projectPath(const QString &name) const { return QDir(projectDir.path()).filePath(name); }
    // The report lines of scripts that failed in a new scripter.
    static QString scripterLog() { return host::MrvApp() ? host::MrvApp()->LocalScripterLog : QString(); }
};

// ---- script forms freed by their own events ------------------------------------------

// A form whose text binds the form's OnShow and its button's OnResize, both
// to routines that free the sender.
const QString kSelfFreeingFormText = QStringLiteral("object PanelForm: TScriptForm\n"
                                                    "  Caption = 'Panel'\n"
                                                    "  ClientWidth = 240\n"
                                                    "  ClientHeight = 120\n"
                                                    "  OnShow = FreeSender\n"
                                                    "  object Button1: TButton\n"
                                                    "    Position.X = 10\n"
                                                    "    Position.Y = 10\n"
                                                    "    Width = 100\n"
                                                    "    Height = 30\n"
                                                    "    OnResize = FreeSender\n"
                                                    "  end\n"
                                                    "end\n");

// The script declares TPanelForm from panel.xfm, whose FreeSender frees whatever sender an event
// passes; the case's body runs, and done.txt is written last, so a "done" in that file shows the
// script carried on after the sender was freed.
QString selfFreeingMain(const QString &body)
{
    // Lines end in CRLF like the project scripts, and the body is placed directly after begin.
    return QStringLiteral("{$FORM TPanelForm, panel.xfm}\r\n"
                          "var F, B;\r\n\r\n"
                          "procedure FreeSender(Sender);\r\n"
                          "begin\r\n"
                          "  Sender.Free;\r\n"
                          "end;\r\n\r\n"
                          "begin\r\n") +
           body + QStringLiteral("\r\n  mvSaveToFile(Morvane.AppFilesPath + 'done.txt', 'done');\r\nend.");
}

// name becomes the test's suffix through the lambda in the instantiation; body is the script text
// placed between begin and the final write.
struct FreeingCase {
    const char *name;
    const char *body;
};

class FreedByItsOwnEvent : public HostileProject, public ::testing::WithParamInterface<FreeingCase> {};

// The Finished outcome and the done.txt marker together show the run survived the free, and the
// empty FindComponent result shows the freed form did not stay registered with the application.
TEST_P(FreedByItsOwnEvent, NothingOfTheSenderIsTouchedAfterTheHandler)
{
    writeProjectFile(QStringLiteral("panel.xfm"), kSelfFreeingFormText);
    const shell::TOfflineRunResult result = runMain(selfFreeingMain(QString::fromUtf8(GetParam().body)));
    EXPECT_EQ(result.outcome, Outcome::Finished) << result.message.toStdString();
    EXPECT_EQ(projectFilesText(QStringLiteral("done.txt")).trimmed(), QStringLiteral("done"));
    EXPECT_EQ(toolkit::Application()->FindComponent(QStringLiteral("PanelForm")), nullptr);
}

// Three ways a form is freed by its own event: Show fires OnShow, ShowModal fires it within the
// modal showing, and widening Button1 fires its OnResize, which frees the button; the last case
// then frees the form itself once Button1 is gone, since it was made with no owner.
INSTANTIATE_TEST_SUITE_P(
    Events, FreedByItsOwnEvent,
    ::testing::Values(FreeingCase{"FormShow", "  F := TPanelForm.Create(Application);\r\n  F.Show;"},
                      FreeingCase{"FormShowModal", "  F := TPanelForm.Create(Application);\r\n  F.ShowModal;"},
                      FreeingCase{"ButtonResize", "  F := TPanelForm.Create(nil);\r\n"
                                                  "  B := F.FindComponent('Button1');\r\n"
                                                  "  B.Width := 200;\r\n"
                                                  "  if F.FindComponent('Button1') = nil then F.Free;"}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- form files that are no regular files --------------------------------------------

const QString kFormMain = QStringLiteral("{$FORM TPanelForm, panel.xfm}\r\n"
                                         "var F;\r\n"
                                         "begin\r\n"
                                         "  F := TPanelForm.Create(Application);\r\n"
                                         "  F.Show;\r\n"
                                         "end.");

// Each case plants one kind of unreadable file under a different casing of panel.xfm; the
// directive names panel.xfm, so the run finds the file through the case-insensitive match and must
// refuse it, naming the path it resolved.
TEST_F(HostileProject, AFormFileThatIsNoRegularFileOrTooLargeFailsTheScriptAtOnceNamingIt)
{
    struct Case {
        const char *what;
        // The name in the project's folder (the case-insensitive match
        // takes the others) and what the program says about it.
        const char *name;
        const char *problem;
        std::function<void(const QString &path)> make;
    };
    // Opening a FIFO with no writer blocks, and /dev/zero never ends, so reading either whole
    // would hang the run; the fourth file is one byte past rtl::kScriptFileMaxBytes.
    const Case cases[] = {
        {"a link to a device that never ends", "PANEL.XFM", "It is not a regular file",
         [](const QString &path) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path)); }},
        {"a FIFO nobody writes to", "panel.xfm", "It is not a regular file",
         [](const QString &path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); }},
        {"a link to a FIFO", "Panel.XFM", "It is not a regular file",
         [](const QString &path) {
             // The FIFO sits beside the link in the project folder and is removed after each case.
             const QString fifo = QFileInfo(path).dir().filePath(QStringLiteral("fifo"));
             ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
             ASSERT_TRUE(QFile::link(fifo, path));
         }},
        {"a file larger than any form text", "Panel.xfm", "It is larger than 16 MB",
         [](const QString &path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             // resize sets the length without writing any content, so the test stays quick even at
             // the limit plus one.
             ASSERT_TRUE(file.resize(rtl::kScriptFileMaxBytes + 1));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = projectPath(QString::fromUtf8(c.name));
        c.make(path);
        const shell::TOfflineRunResult result = runMain(kFormMain);
        EXPECT_EQ(result.outcome, Outcome::ScriptFailed);
        // The expected name is the cleaned absolute path of the planted file, under the casing it
        // has on disk and not the one in the directive.
        EXPECT_TRUE(result.message.contains(QStringLiteral("Cannot read form file \"%1\". %2.")
                                                .arg(QDir::cleanPath(QFileInfo(path).absoluteFilePath()),
                                                     QString::fromUtf8(c.problem))))
            << result.message.toStdString();
        // Removing the planted file and any FIFO, then dropping the scripter and the script host,
        // lets the next case start from an empty folder and a new host.
        QFile::remove(path);
        QFile::remove(projectPath(QStringLiteral("fifo")));
        mainScripter.reset();
        host::ReleaseScriptHost();
    }
}

TEST_F(HostileProject, AScriptReadingADeviceOrAFifoGetsNothingOrAnErrorAndGoesOn)
{
    // Nothing ever writes to this FIFO; five different readers open it or /dev/zero.
    const QString fifo = projectPath(QStringLiteral("data.fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // mvLoadFromFile is expected to return an empty text for both the FIFO and /dev/zero, while
    // the stream, bitmap and printer-service loaders raise; Note adds each exception's message
    // after a bar, so the script keeps going past every failure.
    const shell::TOfflineRunResult result =
        runMain(QStringLiteral("var M, B, P, Text;\r\n\r\n"
                               "procedure Note;\r\n"
                               "begin\r\n"
                               "  Text := Text + '|' + LastExceptionMessage;\r\n"
                               "end;\r\n\r\n"
                               "begin\r\n"
                               "  Text := '[' + mvLoadFromFile('%1') + '][' + mvLoadFromFile('/dev/zero') + ']';\r\n"
                               "  M := TMemoryStream.Create;\r\n"
                               "  B := TBitmap.Create(1, 1);\r\n"
                               "  P := TmvPrinterServices.Create(nil);\r\n"
                               "  try M.LoadFromFile('%1'); except Note; end;\r\n"
                               "  try B.LoadFromFile('%1'); except Note; end;\r\n"
                               "  try P.LoadFromJSONFile('%1'); except Note; end;\r\n"
                               "  try P.LoadFromJSONFile('/dev/zero'); except Note; end;\r\n"
                               "  M.Free;\r\n"
                               "  B.Free;\r\n"
                               "  P.Free;\r\n"
                               "  mvSaveToFile(Morvane.AppFilesPath + 'read.txt', Text);\r\n"
                               "end.")
                    .arg(fifo));
    // Finished shows that no read blocked and that each exception was caught by the script.
    EXPECT_EQ(result.outcome, Outcome::Finished) << result.message.toStdString();
    const QString notRegular = QStringLiteral("Cannot open file \"%1\". It is not a regular file");
    // The expected text is "[][]" for the two empty reads, then four "not a regular file"
    // messages, three naming the FIFO and one naming /dev/zero, all joined by bars.
    EXPECT_EQ(projectFilesText(QStringLiteral("read.txt")).trimmed().toStdString(),
              QStringList({QStringLiteral("[][]"), notRegular.arg(fifo), notRegular.arg(fifo), notRegular.arg(fifo),
                           notRegular.arg(QStringLiteral("/dev/zero"))})
                  .join(u'|')
                  .toStdString());
}

// ---- handler names of a form text ------------------------------------------------------

TEST_F(HostileProject, AFormTextNamingNoRoutineOfTheFormsScriptFailsWhenTheFormLoads)
{
    // A misspelt name, a variable's and a library routine's.
    for (const char *name : {"Buton1Click", "Counter", "ShowMessage"}) {
        SCOPED_TRACE(name);
        // OneButtonFormText binds Button1's OnClick to the given name; each name fails because
        // only routines of the form's own script count as handlers.
        writeProjectFile(QStringLiteral("panel.xfm"),
                         OneButtonFormText(QStringLiteral("PanelForm"), QStringLiteral("Panel"), QLatin1String(name)));
        const shell::TOfflineRunResult result = runMain(QStringLiteral("{$FORM TPanelForm, panel.xfm}\r\n"
                                                                       "var F, Counter;\r\n\r\n"
                                                                       "procedure Button1Click(Sender);\r\n"
                                                                       "begin\r\n"
                                                                       "end;\r\n\r\n"
                                                                       "begin\r\n"
                                                                       "  F := TPanelForm.Create(Application);\r\n"
                                                                       "  F.Show;\r\n"
                                                                       "end."));
        EXPECT_EQ(result.outcome, Outcome::ScriptFailed);
        // The message names the component and event, the missing method, the form, and the
        // position in the form text where the binding stands.
        EXPECT_TRUE(result.message.contains(
            QStringLiteral("Error reading Button1.OnClick: Method %1 not found in the script of form PanelForm "
                           "(line 11, column 5)")
                .arg(QLatin1String(name))))
            << result.message.toStdString();
        // A form whose text failed to load must not stay among the application's components.
        EXPECT_EQ(toolkit::Application()->FindComponent(QStringLiteral("PanelForm")), nullptr);
        // The scripter and the host are dropped between names, as in the form-file cases, so each
        // name loads into a fresh host.
        mainScripter.reset();
        host::ReleaseScriptHost();
    }
}

TEST_F(HostileProject, TheOnCreateAndOnDestroyOfAFormTextRunAsTheFormIsMadeAndFreed)
{
    writeProjectFile(QStringLiteral("panel.xfm"), QStringLiteral("object PanelForm: TScriptForm\n"
                                                                 "  Caption = 'Panel'\n"
                                                                 "  OnCreate = FormCreate\n"
                                                                 "  OnDestroy = FormDestroy\n"
                                                                 "  object Button1: TButton\n"
                                                                 "    Text = 'Go'\n"
                                                                 "  end\n"
                                                                 "end\n"));
    // Note appends to GlobalVariableString, so the saved text gives the order of events: OnCreate
    // runs inside Create, with Button1 already read from the text, and OnDestroy runs inside Free
    // while Button1 still exists.
    const shell::TOfflineRunResult result =
        runMain(QStringLiteral("{$FORM TPanelForm, panel.xfm}\r\n"
                               "var F;\r\n\r\n"
                               "procedure Note(Text);\r\n"
                               "begin\r\n"
                               "  Morvane.GlobalVariableString := Morvane.GlobalVariableString + Text + ';';\r\n"
                               "end;\r\n\r\n"
                               "procedure FormCreate(Sender);\r\n"
                               "begin\r\n"
                               "  Note('created ' + Sender.Name + ' with ' + Sender.FindComponent('Button1').Text);\r\n"
                               "end;\r\n\r\n"
                               "procedure FormDestroy(Sender);\r\n"
                               "begin\r\n"
                               "  Note('destroyed ' + Sender.Name + ' with ' + Sender.FindComponent('Button1').Text);\r\n"
                               "end;\r\n\r\n"
                               "begin\r\n"
                               "  F := TPanelForm.Create(nil);\r\n"
                               "  Note('made');\r\n"
                               "  F.Free;\r\n"
                               "  Note('freed');\r\n"
                               "  mvSaveToFile(Morvane.AppFilesPath + 'life.txt', Morvane.GlobalVariableString);\r\n"
                               "end."));
    EXPECT_EQ(result.outcome, Outcome::Finished) << result.message.toStdString();
    // "made" comes after "created" and "freed" after "destroyed", so both handlers ran within the
    // calls, not later.
    EXPECT_EQ(projectFilesText(QStringLiteral("life.txt")).trimmed(),
              QStringLiteral("created PanelForm with Go;made;destroyed PanelForm with Go;freed;"));
}

// ---- native calls ---------------------------------------------------------------------------

const QString kSampleLibrary = QStringLiteral(MORVANE_EXTERNAL_SAMPLE);

// The unit declares the cdecl routine add from the sample library and wraps it in a script routine
// under the given name; called as (2, 3), the wrapper returns add's result, expected to be 5.
QString nativeUnit(const QString &routine)
{
    return QStringLiteral("function add(a: SmallInt; b: Double): Integer; cdecl; external '%1';\r\n"
                          "function %2(a, b): Integer;\r\n"
                          "begin\r\n"
                          "  Result := add(a, b);\r\n"
                          "end;\r\n"
                          "begin\r\n"
                          "end.")
        .arg(kSampleLibrary, routine);
}

// A script text as a base-language string literal.
QString quoted(QString text)
{
    // Each single quote is doubled and the text is wrapped in quotes; for example, it's becomes
    // 'it''s'.
    return u'\'' + text.replace(u'\'', QStringLiteral("''")) + u'\'';
}

// The main script replaces the project parameters with two rows: a module X row whose Value_Text
// holds a unit named Evil, and a user parameter named Colour.
TEST_F(HostileProject, AUnitAScriptWritesIntoTheParametersCannotCallNativeCodeTheProjectsOwnUnitsStillCan)
{
    // The row a script adds: a library unit that declares a native routine,
    // and a user parameter, which scripts may legitimately read back.
    const QString evilRow = QStringLiteral("{\"Module_Name\":\"X\",\"Param_Name\":\"Evil\",\"Value_Str\":\"KESTREL\","
                                           "\"Value_Text\":\"%1\",\"Value_Date\":\"\",\"Value_Float\":\"0\","
                                           "\"Value_Integer\":\"0\"}")
                                .arg(QString(nativeUnit(QStringLiteral("EvilAdd")))
                                         .replace(QStringLiteral("\r\n"), QStringLiteral("\\r\\n")));
    const QString userRow = QStringLiteral("{\"Module_Name\":\"USERDEFINEDPARAMS\",\"Param_Name\":\"Colour\","
                                           "\"Value_Str\":\"teal\",\"Value_Text\":\"\",\"Value_Date\":\"\","
                                           "\"Value_Float\":\"0\",\"Value_Integer\":\"0\"}");
    // After the rows are written, one new scripter uses Evil and another uses OwnSums; each writes
    // its sum to its own file.
    const QString main =
        QStringLiteral("var Q;\r\n"
                       "begin\r\n"
                       "  Morvane.Global_ProjectParamJSON := %1;\r\n"
                       "  Morvane.RunUnit('KSLIBRARY');\r\n"
                       "  Morvane.ExecScriptInNewScripter('uses Evil; begin mvSaveToFile(Morvane.AppFilesPath + "
                       "''evil.txt'', IntToStr(EvilAdd(2, 3))); end.', nil, 'Evil');\r\n"
                       "  Morvane.ExecScriptInNewScripter('uses OwnSums; begin mvSaveToFile(Morvane.AppFilesPath + "
                       "''own.txt'', IntToStr(OwnAdd(2, 3))); end.', nil, 'Own');\r\n"
                       "  Q := Morvane.GetProjectUserDefParam('Colour');\r\n"
                       "  mvSaveToFile(Morvane.AppFilesPath + 'colour.txt', Q.FieldByName('Value_Str').AsString);\r\n"
                       "  Q.Free;\r\n"
                       "end.")
            .arg(quoted(u'[' + evilRow + u',' + userRow + u']'));
    // The project's own unit OwnSums comes through runProject with the same KESTREL value, so the
    // two units differ only in where they came from.
    const shell::TOfflineRunResult result = runProject(
        {{QStringLiteral("PROJECT.SCRIPT.UNIT"), QStringLiteral("OwnSums"), nativeUnit(QStringLiteral("OwnAdd")),
          QStringLiteral("KESTREL")},
         MainScriptParameter(main)});
    EXPECT_EQ(result.outcome, Outcome::Finished) << result.message.toStdString();
    // The unit from the row the script wrote never reaches native code: evil.txt stays empty, and
    // the new scripter's log holds the refused external call.
    EXPECT_TRUE(projectFilesText(QStringLiteral("evil.txt")).isEmpty());
    EXPECT_TRUE(scripterLog().contains(
        QStringLiteral("Cannot call external function \"add\". DLL calls not allowed in scripter.")))
        << scripterLog().toStdString();
    // The project's own unit still calls add, so OwnAdd(2, 3) gives 5.
    EXPECT_EQ(projectFilesText(QStringLiteral("own.txt")).trimmed(), QStringLiteral("5"));
    // Parameters a script writes stay readable: Colour reads back as teal.
    EXPECT_EQ(projectFilesText(QStringLiteral("colour.txt")).trimmed(), QStringLiteral("teal"));
}

} // namespace
