// The script API's utilities and form helpers as scripts call them.

#include "host/app/testsupport/script_host_fixture.h"
#include "languages/app_scripter.h"
#include "services/selected_info.h"
#include "services/session_globals.h"
#include "toolkit/data/memory_stream.h"
#include "toolkit/data/string_list.h"

#include <QDir>
#include <QFile>

namespace {

// Adds a Pascal scripter, prepared by the app with no form, on top of the script host fixture.
class ScriptUtilities : public hosttest::ScriptHostTest {
protected:
    ScriptUtilities()
    {
        scripter = std::make_unique<KSTScripter>(slPascal);
        app().PrepareScripter(*scripter, nullptr, QString());
    }
    // The scripter goes before the base fixture tears the host down.
    ~ScriptUtilities() override { scripter.reset(); }

    QString script(const QString &source) { return scriptResult(*scripter, source); }
    QString run(const QString &body) { return script(QStringLiteral("begin\r\n") + body + QStringLiteral("\r\nend;")); }
    // The message of the error the statements raise, else "no error".
    QString errorOf(const QString &statements)
    {
        // The statements run inside try/except, so a raised error returns its message as Result
        // instead of failing the script.
        return run(QStringLiteral("try\r\n") + statements
                   + QStringLiteral("\r\n  Result := 'no error';\r\nexcept\r\n  Result := LastExceptionMessage;\r\nend;"));
    }

    std::unique_ptr<KSTScripter> scripter;
};

TEST_F(ScriptUtilities, ColoursDatesAndTheEdition)
{
    // '#FF8000' comes back as FFFF8000: the six digits gain FF as their top byte.
    EXPECT_EQ(run(QStringLiteral("Result := IntToHex(Morvane.HexToColor('#FF8000'), 8);")), QStringLiteral("FFFF8000"));
    // The word 'null' gives 0 rather than an error.
    EXPECT_EQ(run(QStringLiteral("Result := IntToStr(Morvane.HexToColor('null'));")), QStringLiteral("0"));
    // The message shows the digits with '$' for '#', as the integer conversion of '$ZZ' saw them.
    EXPECT_EQ(errorOf(QStringLiteral("Morvane.HexToColor('#ZZ0000');")),
              QStringLiteral("'$ZZ' is not a valid integer value"));
    // 10:00 to 12:30 is two and a half hours; 'hh' counts whole hours, so the answer is 2.
    EXPECT_EQ(run(QStringLiteral("Result := IntToStr(Morvane.DateDiff('hh', EncodeDate(2024, 3, 9) + EncodeTime(10, 0, 0, 0),"
                                 " EncodeDate(2024, 3, 9) + EncodeTime(12, 30, 0, 0)));")),
              QStringLiteral("2"));
    // MorvaneID returns this global as it is, so setting it fixes the expected value.
    services::AppEdition = 1;
    EXPECT_EQ(run(QStringLiteral("Result := IntToStr(Morvane.MorvaneID);")), QStringLiteral("1"));
}

TEST_F(ScriptUtilities, TheProjectCipherRoundTripsWithTheProjectsKey)
{
    // The project GUID is the key, so the ciphertext differs from the plain text and decrypts back
    // under the same GUID.
    app().Project_GUID = QStringLiteral("D1000000-0000-4000-8000-0000000000D1");
    const QString sealed = run(QStringLiteral("Result := Morvane.ProjectEncryptAES('Gizli değer');"));
    EXPECT_NE(sealed, QStringLiteral("Gizli değer"));
    EXPECT_EQ(run(QStringLiteral("Result := Morvane.ProjectDecryptAES('%1');").arg(sealed)), QStringLiteral("Gizli değer"));
    // A different project GUID seals the same text differently.
    app().Project_GUID = QStringLiteral("D2000000-0000-4000-8000-0000000000D2");
    EXPECT_NE(run(QStringLiteral("Result := Morvane.ProjectEncryptAES('Gizli değer');")), sealed);
}

TEST_F(ScriptUtilities, StreamsBecomeBase64InLinesOf76FromTheirStart)
{
    toolkit::TMemoryStream stream;
    // 100 bytes make 136 Base64 characters, which split into a line of 76 and a line of 60.
    const QByteArray bytes(100, 'a');
    stream.write(bytes.constData(), bytes.size());
    const QStringList lines = app().StreamToBase64(&stream).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].size(), 76);
    // Joined again, the two lines decode to the original bytes.
    EXPECT_EQ(QByteArray::fromBase64((lines[0] + lines[1]).toLatin1()), bytes);
}

TEST_F(ScriptUtilities, StringListsAndTheirIndexErrors)
{
    // The object stored with AddObject comes back as the very same Morvane object.
    EXPECT_EQ(script(QStringLiteral("var L: TStringList;\r\nbegin\r\n"
                                    "  L := Morvane.StringListNew;\r\n"
                                    "  L.AddObject('one', Morvane);\r\n"
                                    "  Result := Morvane.StringListItemString(L, 0);\r\n"
                                    "  if Morvane.StringListItemObject(L, 0) = Morvane then Result := Result + ' object';\r\n"
                                    "  L.Free;\r\nend;")),
              QStringLiteral("one object"));
    // Index 0 is filled and index 1 is not, so the second call reports index 1.
    app().GlobalVariableStringList()->Add(QStringLiteral("kept"));
    EXPECT_EQ(run(QStringLiteral("Result := Morvane.GetGlobalVarStringListItemString(0);")), QStringLiteral("kept"));
    EXPECT_EQ(errorOf(QStringLiteral("Morvane.GetGlobalVarStringListItemString(1);")),
              QStringLiteral("List index out of bounds (1)"));
}

TEST_F(ScriptUtilities, FormVariablesOfTheSelectedRecords)
{
    // Form kind 1 reads the selected item; the name is matched in any case, and spaces in the
    // value are kept.
    services::SelectedInfo->Rec_Item_GUID = QStringLiteral("1E000000-0000-4000-8000-000000000001");
    services::SelectedInfo->Rec_Item_Name = QStringLiteral("Red  apple ");
    EXPECT_EQ(run(QStringLiteral("Result := Morvane.GetFormVariable(1, 'name');")), QStringLiteral("Red  apple "));
    EXPECT_EQ(run(QStringLiteral("Result := Morvane.GetFormVariable(1, 'Guid');")),
              QStringLiteral("1E000000-0000-4000-8000-000000000001"));
    // An unknown name under kind 1 gives an empty string, not an error.
    EXPECT_EQ(run(QStringLiteral("Result := Morvane.GetFormVariable(1, 'colour') + '.';")), QStringLiteral("."));
    EXPECT_EQ(run(QStringLiteral("Result := Morvane.GetFormVariable(13, 'other') + '.';")), QStringLiteral("."));
    // Kind 13 gives empty for an unknown name but raises for 'GUID'.
    EXPECT_EQ(errorOf(QStringLiteral("Morvane.GetFormVariable(13, 'GUID');")),
              QStringLiteral("Form kind 13 keeps no selected record"));
}

TEST_F(ScriptUtilities, SavingTheProjectAndTheGlobalBitmap)
{
    app().Global_ProjectParamJSON = QStringLiteral("[{\"Module_Name\":\"PROJECT.SCRIPT\"}]");
    // The target folder is made first, so the save only has to write the file.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("saved")));
    run(QStringLiteral("Morvane.SaveAsProject('saved\\project.cfg');"));
    QFile saved(dir.filePath(QStringLiteral("saved/project.cfg")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << saved.fileName().toStdString();
    EXPECT_TRUE(saved.readAll().contains("PROJECT.SCRIPT"));

    // With no global bitmap, a message is shown through the scripted dialogs and no file is
    // written.
    run(QStringLiteral("Morvane.GlobalBitmapSaveToFile('nothing.png');"));
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Saving Bitmap is Null")});
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("nothing.png"))));
}

TEST_F(ScriptUtilities, TheClipboardCarriesTheValuesText)
{
    // The integer 42 goes onto the clipboard and is read back as the text '42'.
    EXPECT_EQ(run(QStringLiteral("Morvane.SetClipBoard(42);\r\nResult := '[' + Morvane.GetClipBoard + ']';")),
              QStringLiteral("[42]"));
}

TEST_F(ScriptUtilities, ShellScreensOpenThroughTheirHandlers)
{
    QStringList opened;
    // Each handler records its call, so the order of the three calls can be checked.
    app().OpenPollexAnswersEvent = [&](toolkit::TForm *, const QString &done, const QString &, const QString &) {
        opened << QStringLiteral("pollex:") + done;
    };
    app().ReloadFormDataEvent = [&](toolkit::TComponent *) { opened << QStringLiteral("reload"); };
    app().CallUserProfileEvent = [&](toolkit::TForm *) { opened << QStringLiteral("profile"); };
    // CallPollexAnswers returns an empty string, so Result is just '.'.
    EXPECT_EQ(run(QStringLiteral("Result := Morvane.CallPollexAnswers(nil, 'Done', 'Failed', 'Hidden') + '.';\r\n"
                                 "Morvane.ReloadFormData;\r\nMorvane.CallUserProfile(nil);")),
              QStringLiteral("."));
    EXPECT_EQ(opened, (QStringList{QStringLiteral("pollex:Done"), QStringLiteral("reload"), QStringLiteral("profile")}));
}

} // namespace
