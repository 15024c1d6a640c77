// What a script reaches: every published member of the application object
// ("Morvane"), of the sound list and the game form, and of the printing
// service, read or called from a script through a scripter the
// application object prepared. A member the registration misses fails its
// row with the compiler's or the machine's "Unknown member" error.

#include "host/app/testsupport/script_host_fixture.h"

#include "host/game/audio_sink.h"
#include "host/printing/print_platform.h"
#include "host/printing/shared_printer.h"
#include "host/testsupport/pdf_print_platform.h"
#include "languages/app_scripter.h"
#include "toolkit/controls/button.h"
#include "toolkit/forms/form.h"
#include "toolkit/testsupport/window_input.h"

#include <QDateTime>
#include <QRegularExpression>

#include <functional>
#include <span>

namespace {

// Describes one member check. The statements run as a script's main block, and the text that
// evaluate returns must match expected exactly.
struct MemberRow {
    // This string is only the label that SCOPED_TRACE prints when the row fails; nothing parses
    // it.
    const char *member;
    // Statements of the main block; they set Result.
    const char *statements;
    // A failing script yields "error: " followed by the cleaned message, so rows that expect a
    // failure spell out that prefix.
    const char *expected;
    // Runs before the statements, so any dialog the script opens, such as Ask or InputAndCall,
    // finds its reply already queued. When it is empty, no reply is set.
    std::function<void(platform::ScriptedDialogs &)> answer = {};
};

// Runs rows of script statements against the fixture's application object. Each row gets a fresh
// scripter, but all rows share the one application object.
class PublishedMembers : public hosttest::ScriptHostTest {
protected:
    // The statements run in a new scripter the application object prepared
    // for a form; the error's text when they fail.
    QString evaluate(const QString &statements)
    {
        // Each row gets its own scripter, so the scratch variables A, B and S and any objects a
        // row leaves do not carry over to the next row.
        KSTScripter scripter(slPascal);
        // Registers the application object and the script classes, and makes probeForm the active
        // form under the name "FrmProbe". The ScripterActiveForm row reads that name back.
        app().PrepareScripter(scripter, &probeForm, QStringLiteral("FrmProbe"));
        try {
            // Wraps the row in a program that declares A, B and S and uses CRLF line ends. The
            // script's Result comes back as text through scriptResult.
            return scriptResult(scripter, QStringLiteral("var A, B, S;\r\nbegin\r\n%1\r\nend;").arg(statements));
        } catch (const std::exception &error) {
            // The message as the script's own handler sees it.
            QString message = QString::fromUtf8(error.what());
            // Drops the engine's leading "RUNTIME ERROR" line so that expected strings hold only
            // the message.
            message.remove(QRegularExpression(QStringLiteral("^RUNTIME ERROR\r\n")));
            // DotMatchesEverything lets the removal reach across line breaks. For example,
            // "Invalid class typecast when evaluating instruction ..." followed by further lines
            // becomes just "Invalid class typecast".
            message.remove(QRegularExpression(QStringLiteral(" when evaluating instruction .*$"),
                                              QRegularExpression::DotMatchesEverythingOption));
            // The prefix keeps a failure from matching a row whose Result happens to hold the same
            // words.
            return QStringLiteral("error: ") + message;
        }
    }
    // Rows run in array order against one application object. State that a row leaves behind, such
    // as GlobalResultInteger, LastUnitName or the scripter list, is visible to the rows after it
    // and to the test's final checks.
    void runRows(std::span<const MemberRow> rows)
    {
        for (const MemberRow &row : rows) {
            SCOPED_TRACE(row.member);
            if (row.answer)
                row.answer(dialogs);
            // EXPECT rather than ASSERT, so one failing row still lets the remaining rows run and
            // report.
            EXPECT_EQ(evaluate(QString::fromUtf8(row.statements)).toStdString(), std::string(row.expected));
        }
    }

    // The name is set before any row runs, because PrepareScripter is handed the same name and a
    // row expects "FrmProbe" back.
    PublishedMembers() { probeForm.SetName(QStringLiteral("FrmProbe")); }

    // The form has no owner and lives exactly as long as the fixture, so it stays valid for every
    // scripter a test prepares.
    toolkit::TForm probeForm{nullptr};
};

TEST_F(PublishedMembers, TheApplicationObjectsPropertiesFieldsAndMethods)
{
    host::TMrvApp &a = app();
    // These three device fields are joined in a single row, giving "MVD".
    a.fAppPlatformDeviceModel = QStringLiteral("M");
    a.fAppPlatformDeviceVersion = QStringLiteral("V");
    a.fAppPlatformDeviceID = QStringLiteral("D");
    a.fAppProjectName = QStringLiteral("Demo");
    a.fAppUserDisplayName = QStringLiteral("Ana");
    a.fAppUserGUID = QStringLiteral("U-1");
    a.fAppUserProfile = 1;
    a.fLastResultGUID = QStringLiteral("L-1");
    a.fGlobalResultInteger = 4;
    a.fGlobalVariableString = QStringLiteral("S");
    a.fGlobalVariableInteger = 3;
    // The row only checks that the value compares above 43000 inside the script, not the exact
    // date.
    a.fGlobalVariableDateTime = QDateTime(QDate(2020, 1, 2), QTime(0, 0));
    a.fRefreshTimePerMS = 250;
    a.fAppFilesPath = QStringLiteral("files/");
    a.fLastUnitName = QStringLiteral("Unit9");
    a.Project_GUID = QStringLiteral("P-7");
    a.Firm_GUID = QStringLiteral("F-7");
    a.LocalScripterLog = QStringLiteral("logged");
    // Each field set above is read back unchanged by a row below, which shows that script reads
    // reach the same fields.
    a.Global_ProjectParamJSON = QStringLiteral("[]");
    // A whole script run leaves its scripter active and listed.
    ASSERT_TRUE(a.ExecScriptInNewScripter(QStringLiteral("begin\r\nend.")));

    // Rows with no setup above read the application object's defaults, for example LocationValue
    // "0|0" and ShowExceptions True. The order matters: LastUnitName reads "Unit9" before RunUnit
    // sets it to "Missing". AskAndCall, SleepAndCall and ExecScriptInNewScripter then write 11, 12
    // and 13 in turn.
    const MemberRow rows[] = {
        {"AppID", "Result := Morvane.AppID;", "1"},
        {"AppPlatform", "Result := Morvane.AppPlatform;", "5"},
        {"AppPlatformDevice...",
         "Result := Morvane.AppPlatformDeviceModel + Morvane.AppPlatformDeviceVersion + Morvane.AppPlatformDeviceID;",
         "MVD"},
        {"AppProjectName", "Result := Morvane.AppProjectName;", "Demo"},
        {"AppUserDisplayName", "Result := Morvane.AppUserDisplayName;", "Ana"},
        {"AppUserGUID", "Result := Morvane.AppUserGUID;", "U-1"},
        {"AppUserProfile", "Result := Morvane.AppUserProfile;", "1"},
        {"OpenFormParams", "Result := Morvane.OpenFormParams.OpenFormTemplate;", "0"},
        {"GlobalResult", "Result := '[' + Morvane.GlobalResult + ']';", "[]"},
        {"LastResultGUID", "Result := Morvane.LastResultGUID;", "L-1"},
        {"GlobalResultInteger", "Result := Morvane.GlobalResultInteger;", "4"},
        {"GlobalVariableString", "Result := Morvane.GlobalVariableString;", "S"},
        {"GlobalVariableInteger", "Result := Morvane.GlobalVariableInteger;", "3"},
        {"GlobalVariableDateTime", "Result := Morvane.GlobalVariableDateTime > 43000;", "True"},
        {"GlobalVariableStringList", "Morvane.GlobalVariableStringList.Add('x'); Result := Morvane.GlobalVariableStringList.Count;", "1"},
        {"GlobalBitmap", "Result := Morvane.GlobalBitmap = nil;", "True"},
        {"CommonResultJSON", "Result := Morvane.CommonResultJSON.Count;", "0"},
        {"ResumeLocalEvent", "Morvane.ResumeLocalEvent := True; Result := Morvane.ResumeLocalEvent;", "True"},
        {"DBSQLServerConnection", "Result := Morvane.DBSQLServerConnection = nil;", "True"},
        {"DBSQLServerQuery", "Result := Morvane.DBSQLServerQuery = nil;", "True"},
        {"DBSQLiteConnection", "Result := Morvane.DBSQLiteConnection = nil;", "True"},
        {"DBSQLiteQuery", "Result := Morvane.DBSQLiteQuery = nil;", "True"},
        {"DBCloudQuery", "Result := Morvane.DBCloudQuery = nil;", "True"},
        {"LocationIsActive", "Result := Morvane.LocationIsActive;", "False"},
        {"LocationValue", "Result := Morvane.LocationValue;", "0|0"},
        {"RefreshTimePerMS", "Result := Morvane.RefreshTimePerMS;", "250"},
        {"AppBasePath", "Result := Morvane.AppBasePath <> '';", "True"},
        {"AppFilesPath", "Result := Morvane.AppFilesPath;", "files/"},
        {"PlatformIsMobile", "Result := Morvane.PlatformIsMobile;", "False"},
        {"PlatformIsTurkish", "Result := Morvane.PlatformIsTurkish;", "False"},
        {"ProjectTimer", "Result := Morvane.ProjectTimer.Enabled;", "False"},
        {"TimerProgressIn", "Result := Morvane.TimerProgressIn;", "False"},
        {"TimerProgressBreak", "Result := Morvane.TimerProgressBreak;", "False"},
        {"EventLog", "Result := Morvane.EventLog;", "False"},
        {"ShowExceptions", "Result := Morvane.ShowExceptions;", "True"},
        {"FormMain", "Result := Morvane.FormMain <> nil;", "True"},
        {"LocationManager", "Result := Morvane.LocationManager = nil;", "True"},
        {"DBPostQueryBefore", "Result := Morvane.DBPostQueryBefore = nil;", "True"},
        {"DBPostQueryAfter", "Result := Morvane.DBPostQueryAfter = nil;", "True"},
        {"DBSelectedQItemForThread", "Result := Morvane.DBSelectedQItemForThread = nil;", "True"},
        {"DBSelectedQItemForGuide", "Result := Morvane.DBSelectedQItemForGuide = nil;", "True"},
        {"ActiveScripter", "Result := Morvane.ActiveScripter.Name;", "Scripter0"},
        {"LastUnitName", "Result := Morvane.LastUnitName;", "Unit9"},
        {"HoldScreen", "Result := Morvane.HoldScreen;", "False"},
        // The public fields.
        {"LocalScripterLog", "Result := Morvane.LocalScripterLog;", "logged"},
        {"Firm_GUID", "Result := Morvane.Firm_GUID;", "F-7"},
        {"Project_GUID", "Result := 'Topic/' + Morvane.Project_GUID;", "Topic/P-7"},
        {"Global_ProjectParamJSON", "Result := Morvane.Global_ProjectParamJSON;", "[]"},
        {"ScripterActiveForm", "Result := Morvane.ScripterActiveForm.Name;", "FrmProbe"},
        {"ScripterList",
         "Result := Morvane.ScripterList[0] + ' ' + IntToStr(Morvane.ScripterList.Count);", "Scripter0 1"},
        {"ScripterList objects",
         "Result := Morvane.StringListItemObject(Morvane.ScripterList, 0) = Morvane.ActiveScripter;", "True"},
        {"MainScripter",
         "if (Morvane.MainScripter <> nil) and (Morvane.MainScripter <> Morvane.ActiveScripter) then Result := 'its own';",
         "its own"},
        // The methods.
        {"ExecScriptInActiveScripter", "Result := Morvane.ExecScriptInActiveScripter('  ', nil, '');", "False"},
        {"ExecProjectProcedure", "Result := Morvane.ExecProjectProcedure('Missing', nil, '');", "False"},
        {"GetUnitText", "Result := '[' + Morvane.GetUnitText('Missing') + ']';", "[]"},
        {"RunUnit", "Morvane.RunUnit('Missing'); Result := Morvane.LastUnitName;", "Missing"},
        {"OpenForm", "Result := Morvane.OpenForm(1, 1, 1, 1);", "0"},
        {"RunOpenForm", "Result := Morvane.RunOpenForm(Morvane.OpenFormParams);", "0"},
        {"Ask", "Result := Morvane.Ask('Sure?');", "True",
         [](platform::ScriptedDialogs &d) { d.answerYes(); }},
        {"AskAndCall",
         "Morvane.AskAndCall('Sure?', 'begin Morvane.GlobalResultInteger := 11; end.', ''); "
         "Result := Morvane.GlobalResultInteger;",
         "11", [](platform::ScriptedDialogs &d) { d.answerYes(); }},
        {"InputAndCall", "Result := Morvane.InputAndCall('T', 'I', '', 'd', '', '');", "typed",
         [](platform::ScriptedDialogs &d) { d.answerInput(QStringLiteral("typed")); }},
        {"SleepAndCall", "Morvane.SleepAndCall(0, 'begin Morvane.GlobalResultInteger := 12; end.', ''); "
                         "Result := Morvane.GlobalResultInteger;",
         "12"},
        {"mvWriteLog", "Morvane.mvWriteLog('a line'); Result := 'logged';", "logged"},
        {"ProcessMessages", "Morvane.ProcessMessages; Result := 'done';", "done"},
        {"ExecScriptInNewScripter",
         "Result := Morvane.ExecScriptInNewScripter('begin Morvane.GlobalResultInteger := 13; end.', nil, '');",
         "True"},
    };
    runRows(rows);
    // The value is 13 because the last row's new scripter wrote it after the 11 and 12 from the
    // earlier rows. This confirms from C++ that the script reached the real field.
    EXPECT_EQ(a.fGlobalResultInteger, 13);
}

TEST_F(PublishedMembers, ScriptsSetTheActiveScripterToAScripterOnlyAndFreeNone)
{
    // Makes both ActiveScripter and MainScripter non-nil before the rows assign to one and try to
    // free the other.
    ASSERT_TRUE(app().ExecScriptInNewScripter(QStringLiteral("begin\r\nend.")));
    // Assigning a scripter or nil is accepted, while assigning another object raises a typecast
    // error. Free on either part owned by the application object raises an error and frees
    // nothing.
    const MemberRow rows[] = {
        {"a scripter", "Morvane.ActiveScripter := Morvane.MainScripter; Result := Morvane.ActiveScripter = Morvane.MainScripter;",
         "True"},
        {"another object", "Morvane.ActiveScripter := Morvane.FormMain;", "error: Invalid class typecast"},
        {"the main scripter's Free", "Morvane.MainScripter.Free;",
         "error: Cannot free TComponent: it is a part of TMrvApp"},
        {"the list's Free", "Morvane.ScripterList.Free;", "error: Cannot free TStringList: it is a part of TMrvApp"},
        {"nil", "Morvane.ActiveScripter := nil; Result := Morvane.ActiveScripter = nil;", "True"},
    };
    runRows(rows);
    // The last row cleared ActiveScripter. MainScripter survives because its Free was refused.
    EXPECT_EQ(app().ActiveScripter(), nullptr);
    EXPECT_NE(app().MainScripter(), nullptr);
}

TEST_F(PublishedMembers, TheMainFormTakesEventsFromAScript)
{
    // The button fills the main form through alClient, and its click is tied by tbeOnClick to a
    // script that writes 21.
    ASSERT_TRUE(app().ExecScriptInNewScripter(QStringLiteral(
        "var B;\r\n"
        "begin\r\n"
        "  Morvane.FormMain.Width := 240;\r\n"
        "  Morvane.FormMain.Height := 160;\r\n"
        "  B := TButton.Create(Morvane.FormMain);\r\n"
        "  B.Name := 'BtnOnMain';\r\n"
        "  B.Parent := Morvane.FormMain;\r\n"
        "  B.Align := alClient;\r\n"
        "  Morvane.FormMain.AddNewEvent(B, tbeOnClick, 'begin Morvane.GlobalResultInteger := 21; end.');\r\n"
        "  Morvane.FormMain.Show;\r\n"
        "end.")))
        << qPrintable(consoleText());
    // The lookup uses the name the script gave the button. qobject_cast yields null if the found
    // component is not a TButton, which the next check catches.
    auto *button = qobject_cast<toolkit::TButton *>(app().FormMain()->FindComponent(QStringLiteral("BtnOnMain")));
    ASSERT_NE(button, nullptr);
    // Because the button fills the form, a simulated click lands on it and runs the event script.
    windowinput::Click(*button);
    EXPECT_EQ(app().fGlobalResultInteger, 21) << qPrintable(consoleText());
    // Hides the main form so that it does not stay shown after this test.
    app().FormMain()->Hide();
}

// Keeps every path handed to Play, in call order, so the test can check which sounds were played.
class RecordedSounds final : public host::game::IAudioSink {
public:
    void Play(const QString &filePath) override { played.append(filePath); }
    QStringList played;
};

TEST_F(PublishedMembers, TheSoundListAndTheGameForm)
{
    RecordedSounds sink;
    // The recording sink stays installed for the length of this test.
    host::game::AudioSinkHook::Scoped installedSink{sink};
    // The sound rows show that a name matches the first entry whose file name without its
    // extension is equal, ignoring case. From [/a/jump.wav, /b/JUMP.mp3, /c/coin.wav],
    // DeleteSound('JUMP') removes index 0 and DeleteSound(1) then removes coin, which leaves
    // "/b/JUMP.mp3 1". An index past the end plays nothing and GetSoundFromIndex returns nil, yet
    // PlaySound(-1) raises a list error.
    const MemberRow rows[] = {
        {"AddSound, GetSoundsCount",
         "A := TAudioManager.Create; A.AddSound('/a/jump.wav'); A.AddSound('/b/JUMP.mp3'); A.AddSound('/c/coin.wav');\r\n"
         "Result := A.GetSoundsCount; A.Free;",
         "3"},
        {"PlaySound by name and by index",
         "A := TAudioManager.Create; A.AddSound('/a/jump.wav'); A.AddSound('/b/JUMP.mp3');\r\n"
         "A.PlaySound('jump'); A.PlaySound(1); A.PlaySound('boom'); A.PlaySound(2); Result := 'played'; A.Free;",
         "played"},
        {"DeleteSound by name and by index",
         "A := TAudioManager.Create; A.AddSound('/a/jump.wav'); A.AddSound('/b/JUMP.mp3'); A.AddSound('/c/coin.wav');\r\n"
         "A.DeleteSound('JUMP'); A.DeleteSound(1); Result := A.GetSoundFromIndex(0).FilePath + ' ' + "
         "IntToStr(A.GetSoundsCount); A.Free;",
         "/b/JUMP.mp3 1"},
        {"GetSoundFromIndex",
         "A := TAudioManager.Create; A.AddSound('/a/jump.wav');\r\n"
         "B := A.GetSoundFromIndex(0);\r\n"
         "Result := B.Name + ' ' + B.FileName + ' ' + B.FilePath; if A.GetSoundFromIndex(1) <> nil then Result := 'past the end'; A.Free;",
         "jump jump.wav /a/jump.wav"},
        {"a sound's Free", "A := TAudioManager.Create; A.AddSound('/a/jump.wav');\r\n"
                           "try A.GetSoundFromIndex(0).Free; except Result := 'refused'; end;\r\n"
                           "Result := Result + ' ' + IntToStr(A.GetSoundsCount); A.Free;",
         "refused 1"},
        {"PlaySound with a negative index", "A := TAudioManager.Create; try A.PlaySound(-1); finally A.Free; end;",
         "error: [Unknown Name] : List index out of bounds (-1)"},
        {"game form fields",
         "A := TmvGameForm.Create(nil);\r\n"
         "Result := IntToStr(A.AnimationWidth) + ' ' + IntToStr(A.AnimationHeight);\r\n"
         "if A.SoundIsActive or A.FIsVKLeftPressing or A.FIsVKRightPressing or A.FIsVKSpacePressing or "
         "A.FIsVKUpPressing or A.FIsVKDownPressing then Result := 'flag set';\r\n"
         "A.Free;",
         "75 75"},
        {"game form controls",
         "A := TmvGameForm.Create(nil);\r\n"
         "if (A.mvAnimate <> nil) and (A.mvAnimateBitmap <> nil) and (A.MemBufferA <> nil) and "
         "(A.MemImage <> nil) and (A.ActiveAnimation = A.mvAnimateBitmap) then Result := 'all there';\r\n"
         "A.Free;",
         "all there"},
        {"game form methods",
         "A := TmvGameForm.Create(nil);\r\n"
         "B := A.CallGameAnimation(10, 20, 90); A.PauseAllAnimations(True);\r\n"
         "S := TStringList.Create; S.AddObject('r', B);\r\n"
         "Result := IntToStr(A.RegisterSound('missing.wav'));\r\n"
         "if A.GetPoolObj(S) = B then Result := Result + ' pooled';\r\n"
         "A.PlayGameSound(0); S.Free; A.Free;",
         "-1 pooled"},
    };
    runRows(rows);
    // The exact list shows that only PlaySound('jump') and PlaySound(1) reached the sink. 'boom',
    // index 2 and PlayGameSound(0) played nothing.
    EXPECT_EQ(sink.played, (QStringList{QStringLiteral("/a/jump.wav"), QStringLiteral("/b/JUMP.mp3")}));
}

TEST_F(PublishedMembers, ThePrintingService)
{
    // Drops any printer an earlier test left behind, so this test starts on the PDF platform
    // installed below.
    host::printing::SharedPrinter::Discard();
    // The platform is given the fixture's directory for its output.
    hosttest::PdfPrintPlatform pdf{dir.path()};
    host::printing::PrintPlatformHook::Scoped installedPlatform{pdf};
    // The first row copies A to B through the JSON property and reads all three published settings
    // back. The public-field row expects mvtCenter, mvtLeading and mvtTrailing to be 0, 1 and 2,
    // with a font size of 12. FromJSON with a partial object sets only the key it names. The
    // documents row expects DrawText to raise after Log, PrepareDoc and BeginDoc.
    const MemberRow rows[] = {
        {"published properties and JSON",
         "A := TmvPrinterServices.Create(nil);\r\n"
         "A.OnDrawContentProc := 'DrawPage'; A.mvShowPrinterDialog := True; A.mvDefaultPrinter := 'Desk';\r\n"
         "B := TmvPrinterServices.Create(nil); B.JSON := A.JSON;\r\n"
         "Result := B.OnDrawContentProc + ' ' + B.mvDefaultPrinter;\r\n"
         "if B.mvShowPrinterDialog then Result := Result + ' with the dialog';\r\n"
         "A.Free; B.Free;",
         "DrawPage Desk with the dialog"},
        {"public fields",
         "A := TmvPrinterServices.Create(nil);\r\n"
         "Result := IntToStr(A.mvtCenter) + IntToStr(A.mvtLeading) + IntToStr(A.mvtTrailing) + ' ' + "
         "FloatToStr(A.mvFontSize);\r\n"
         "if (A.mvPageWidth > 0) and (A.mvPageHeight > 0) then Result := Result + ' paged';\r\n"
         "A.Free;",
         "012 12 paged"},
        {"ToJSON and FromJSON",
         "A := TmvPrinterServices.Create(nil);\r\n"
         "A.FromJSON('{\"mvDefaultPrinter\": \"Shelf\"}'); Result := Pos('Shelf', A.ToJSON) > 0; A.Free;",
         "True"},
        {"JSON files",
         "A := TmvPrinterServices.Create(nil); A.mvDefaultPrinter := 'Filed';\r\n"
         "A.SaveToJSONFile(Morvane.AppBasePath + 'printer.json');\r\n"
         "B := TmvPrinterServices.Create(nil); B.LoadFromJSONFile(Morvane.AppBasePath + 'printer.json');\r\n"
         "Result := B.mvDefaultPrinter; A.Free; B.Free;",
         "Filed"},
        {"JSON streams",
         "A := TmvPrinterServices.Create(nil); A.mvDefaultPrinter := 'Streamed';\r\n"
         "S := TBytesStream.Create; A.SaveToJSONStream(S); S.Position := 0;\r\n"
         "B := TmvPrinterServices.Create(nil); B.LoadFromJSONStream(S);\r\n"
         "Result := B.mvDefaultPrinter; A.Free; B.Free; S.Free;",
         "Streamed"},
        {"a nil stream", "A := TmvPrinterServices.Create(nil); try A.SaveToJSONStream(nil); finally A.Free; end;",
         "error: No stream was given for the printer settings"},
        {"documents",
         "A := TmvPrinterServices.Create(nil); A.Log; A.PrepareDoc; A.BeginDoc; Result := 'printed';\r\n"
         "try A.DrawText(0, 0, 100, 20, 'x', False, A.mvtCenter, A.mvtCenter); except Result := 'outside a document'; end;\r\n"
         "A.Free;",
         "outside a document"},
    };
    runRows(rows);
    // Discards the printer made during the rows so that no later test sees it.
    host::printing::SharedPrinter::Discard();
}

} // namespace
