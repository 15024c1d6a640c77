// What a prepared scripter offers scripts: the named objects and the
// product library in both languages, the constant blocks (golden), the
// classes on first use, the form road; and what preparing twice does.

#include "host/app/testsupport/script_host_fixture.h"

#include "host/app/registration_tables.h"
#include "host/app/script_classes.h"
#include "host/app/script_console.h"
#include "engine/compiler/script.h"
#include "engine/compiler/scripts.h"
#include "engine/registry/conversions.h"
#include "engine/registry/errors.h"
#include "languages/app_scripter.h"
#include "services/selected_info.h"
#include "services/session_globals.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/edit.h"
#include "toolkit/forms/form.h"

#include <QRegularExpression>

namespace {

// Each helper call builds a new scripter and prepares it, keeping it in the scripter member so a
// test can inspect it afterwards.
class PreparedScripter : public hosttest::ScriptHostTest {
protected:
    QString run(const QString &source, TScriptLanguage language = slPascal, toolkit::TComponent *form = nullptr,
                const QString &formName = QString())
    {
        // Resetting the unique_ptr destroys the previous run's scripter, so nothing prepared
        // earlier carries over.
        scripter = std::make_unique<KSTScripter>(language);
        app().PrepareScripter(*scripter, form, formName);
        return scriptResult(*scripter, source);
    }
    // The compile or run-time error of the source; empty when it ran.
    QString failure(const QString &source, toolkit::TComponent *form = nullptr, const QString &formName = QString())
    {
        // Only rtl::Exception is turned into a message. Any other exception escapes and fails the
        // test.
        try {
            run(source, slPascal, form, formName);
        } catch (const rtl::Exception &error) {
            return error.message();
        }
        return QString();
    }
    std::unique_ptr<KSTScripter> scripter;
};

// name=value pairs as the registration tables of the runtime list them.
const char *const kFirstConstantsGolden =
    "mvTypeDefault=0 mvTypeFirst=1 mvTypeSecond=2 rfReplaceAll=0 rfIgnoreCase=1 crAllCorners=0 alNone=0 alTop=1 "
    "alLeft=2 alRight=3 alBottom=4 alMostTop=5 alMostBottom=6 alMostLeft=7 alMostRight=8 alClient=9 alContents=10 "
    "alCenter=11 alVertCenter=12 alHorzCenter=13 alHorizontal=14 alVertical=15 alScale=16 alFit=17 alFitLeft=18 "
    "alFitRight=19 igZoom=0 igPan=1 igRotate=2 igTwoFingerTap=3 igPressAndTap=4 igLongTap=5 ssFamily=0 ssSize=1 "
    "ssStyle=2 ssFontColor=3 taString=0 taFloat=3 taDate=5 tbeOnClick=0 tbeOnEnter=1 tbeOnExit=2 tbeOnItemClick=3 "
    "tbeOnGetQRCode=5 tbeOnTimer=6 tbeOnFormActivate=8 tbeOnFormClose=9 tbeOnFormCloseQuery=10 "
    "tbeOnFormDeactivate=11 tbeOnFormHide=12 tbeOnFormShow=13 tbeOnMotionSensorChoosing=14 "
    "tbeOnMotionSensorStateChanged=15 tbeOnMQTTStatusChanged=16 tbeOnMQTTPublishReceived=17 "
    "tbeOnVirtualKeyboardShown=18 tbeOnVirtualKeyboardHidden=19 tbeOnGridCellClick=20 tbeOnGesture=21 "
    "tbeOnMouseDown=22 tbeOnMouseMove=23 tbeOnMouseUp=24 tbeOnKeyUp=27 tbeOnKeyDown=28 tbeOnProGridCellClick=25 "
    "tbeOnProGridCellDblClick=26 ftItems=1 ftProducts=2 ftCustomers=3 ftTasks=4 ftEmployees=5 ftThreads=6 "
    "ftMembers=8 ftTypes=7 ftGroups=9 ftMasters=10 ftActivities=11 ftBaseCustoms=13 ftThreadsView=14 ftPollexs=15 "
    "fdtNone=0 fdtSingle=1 fdtBasket=2 fdtBasketPopup=4 fdtGuide=3 fdtBasketCheckList=5 fdtBasketWithMaster=6 "
    "loDefault=0 loProListView=1 loAlListView=2 loTmListView=3 froReadOnly=0 froAddNew=1 froAddNewDetail=2 "
    "froUpdate=3 ffoNoFilter=0 ffoDoFilter=1 ffoDoFilterWithEmpty=2 loPartialKey=1 loCaseInsensitive=0 ostTilt=0 "
    "ostHeading=1 fbkNone=0 fbkSolid=1 fbkGradient=2 fbkBitmap=3 fbkResource=4 fbwmTile=0 fbwmTileOriginal=1 "
    "fbwmTileStretch=2 sdTop=0 sdLeft=1 sdBottom=2 sdRight=3 fbsNone=0 fbsSingle=1 fbsSizeable=2 fbsToolWindow=3 "
    "fbsSizeToolWin=4 fwsNormal=0 fwsMinimized=1 fwsMaximized=2 fpDesigned=0 fpDefault=1 fpDefaultPosOnly=2 "
    "fpDefaultSizeOnly=3 fpScreenCenter=4 fpDesktopCenter=5 fpMainFormCenter=6 fpOwnerFormCenter=7 palLeading=0 "
    "palCenter=1 palTrailing=2 lvList=0 lvIcon=1 lvWaterfall=2 vktDefault=0 vktNumsAndPunctuation=1 "
    "vktNumberPad=2 vktPhonePad=3 vktAlphabet=4 vktURL=5 vktNamePhonePad=6 vktEmailAddress=7 "
    "vktDecimalNumberPad=8 rmPost=0 rmPut=1 rmGet=2 rmDelete=3 rmPatch=4 smNone=0 smSingleCell=1 smSingleRow=2 "
    "smSingleColumn=3";
// The second block has 28 pairs, which the test checks before comparing the text.
const char *const kSecondConstantsGolden =
    "mvText=1 mvText1=2 mvText2=3 mvText3=4 mvText4=5 mvText5=6 mvText6=7 mvCaption=0 mvImage1=8 mvImage2=9 "
    "mvRecord_GUID=10 mvHorizontal=0 mvVertical=1 tbeOnChange=4 mvGNone=0 mvGVertical=1 mvGHorizontal=2 "
    "mvGCross=3 mvCLine=0 mvCBar=1 mvCPie=2 mvCSizedPie=3 fsBold=0 fsUnderline=2 fsStrikeOut=3 fsItalic=1 mvLeft=1 "
    "mvRight=0";

// Renders the table as "name=value" in table order, so comparing against the split golden string
// checks order and values together.
QStringList tableText(std::span<const host::ScriptConstant> table)
{
    QStringList pairs;
    for (const host::ScriptConstant &constant : table)
        pairs.append(QStringLiteral("%1=%2").arg(QLatin1String(constant.name)).arg(constant.value));
    return pairs;
}

TEST_F(PreparedScripter, TheConstantBlocksAreTheRuntimesAndScriptsReadThem)
{
    // The counts 154 and 28 guard the golden strings themselves. ASSERT stops a miscounted block
    // before the comparisons run.
    for (const auto &[golden, table, count] :
         {std::tuple{kFirstConstantsGolden, host::FirstConstantBlock(), 154},
          std::tuple{kSecondConstantsGolden, host::SecondConstantBlock(), 28}}) {
        const QStringList expected = QString::fromLatin1(golden).split(u' ');
        ASSERT_EQ(expected.size(), count);
        EXPECT_EQ(tableText(table), expected);
        // One script reads every constant back.
        QStringList reads;
        // Builds a term such as "'alNone=' + IntToStr(alNone)" for each constant. These are joined
        // with "' '", so one script result must equal the golden string.
        for (const QString &pair : expected)
            reads.append(QStringLiteral("'%1=' + IntToStr(%1)").arg(pair.section(u'=', 0, 0)));
        EXPECT_EQ(run(QStringLiteral("begin Result := ") + reads.join(QStringLiteral(" + ' ' + ")) +
                      QStringLiteral("; end;")),
                  expected.join(u' '));
    }
    // tbeOnFormResize is in neither block, so the script fails and the error names the identifier.
    EXPECT_TRUE(failure(QStringLiteral("begin Result := tbeOnFormResize; end;")).contains(QStringLiteral("tbeOnFormResize")));
}

TEST_F(PreparedScripter, BothLanguagesReachTheObjectsAndTheProductLibrary)
{
    // The globals are set before run, so the prepared objects expose these values to the script.
    services::SelectedInfo->Rec_Item_Name = QStringLiteral("Bolt");
    host::ScriptConsole()->mvName = QStringLiteral("con");
    // The value traces as follows: AppID 1 through both Morvane and Self, "Bolt" and "con" from
    // the fields set above, "x" after the bar, mvCaption 0, mvImage2 9 minus 1 giving 8, and the
    // replacement giving "ab".
    const QString expected = QStringLiteral("1|1|Bolt|con|x|0|8|ab");
    EXPECT_EQ(run(QStringLiteral(
                  "begin\r\n"
                  "  Console.Text('x');\r\n"
                  "  Result := IntToStr(Morvane.AppID) + '|' + IntToStr(Self.AppID) + '|' +\r\n"
                  "    mvTemplateValues.Rec_Item_Name + '|' + Console.mvName + '|' +\r\n"
                  "    mvGetStringAfter('a|x', '|') + '|' + IntToStr(mvProLVObjects.mvCaption) + '|' +\r\n"
                  "    IntToStr(mvProLVObjects.mvImage2 - 1) + '|' + mvGetStringReplace('aXBx', 'xbx', 'b');\r\n"
                  "  Application.ProcessMessages;\r\n"
                  "end;")),
              expected);
    // The same script in Kestrel syntax, with braces and "=" assignment, must give the identical
    // string.
    EXPECT_EQ(run(QStringLiteral(
                      "// Kestrel\r\n"
                      "{\r\n"
                      "  Console.Text('x');\r\n"
                      "  Result = IntToStr(Morvane.AppID) + '|' + IntToStr(Self.AppID) + '|' +\r\n"
                      "    mvTemplateValues.Rec_Item_Name + '|' + Console.mvName + '|' +\r\n"
                      "    mvGetStringAfter('a|x', '|') + '|' + IntToStr(mvProLVObjects.mvCaption) + '|' +\r\n"
                      "    IntToStr(mvProLVObjects.mvImage2 - 1) + '|' + mvGetStringReplace('aXBx', 'xbx', 'b');\r\n"
                      "  Application.ProcessMessages;\r\n"
                      "}\r\n"),
                  slKestrel),
              expected);
    // mvUtils is there too.
    EXPECT_EQ(run(QStringLiteral("begin mvUtils.SaveToClipBoard('  '); Result := mvProLVObjects.mvText6; end;")),
              QStringLiteral("7"));
}

TEST_F(PreparedScripter, ClassesAreThereWhenAScriptNamesThem)
{
    // TButton exists in no scripter until the script names it. The first-use handler then defines
    // it, including its Position record.
    EXPECT_EQ(run(QStringLiteral("var b: TButton;\r\nbegin\r\n  b := TButton.Create(nil);\r\n"
                                 "  b.Position.X := 12;\r\n  b.Text := 'ok';\r\n"
                                 "  Result := b.Text + FloatToStr(b.Position.X);\r\n  b.Free;\r\nend;")),
              QStringLiteral("ok12"));
    // TMvArrayInteger resolves as a class name, and mvUtils is not an instance of it, so the
    // result is 0.
    EXPECT_EQ(run(QStringLiteral("begin if mvUtils is TMvArrayInteger then Result := 1 else Result := 0; end;")),
              QStringLiteral("0"));
    // An unknown class name yields an error that names it.
    EXPECT_TRUE(failure(QStringLiteral("begin TNoSuchClass.Create; end;")).contains(QStringLiteral("TNoSuchClass")));
}

TEST_F(PreparedScripter, TheClassesStillMissingAreKnown)
{
    // Each waits for the work that builds it; the list shrinks as they land.
    const QStringList missing = host::MissingScriptClasses();
    for (const char *name : {"TForm", "TButton", "TMrvApp", "TmvConsole", "TOpenFormParams", "TmvValue",
                             "TmvProLVPanelObject", "TMvUtils", "TPSelectedInfo", "TMvJSONQuery", "TmvOpenAIEngine",
                             "TmvPythonEngine", "TStringList", "TJSONObject", "TMvProButton", "TMvEdit",
                             "TmvComponentSetup", "TMvListView", "TMvChart", "TMVProGrid", "TMvProListView",
                             "TMvProListViewDesignerPanel", "TMvProItems", "TUniConnection", "TFrmMorvaneBasisForm",
                             "TBasisControl", "TmvMQTT", "TMVRest", "TMvHttp", "TMvSQLQuery", "TMvSQLiteQuery",
                             "TmvGameForm", "TmvSyntaxForm", "TFrmMorvaneBasisGuide", "TmvUnit", "TIdHTTPRequest",
                             "TmvForm", "TmvGuideForm"})
        EXPECT_FALSE(missing.contains(QLatin1String(name))) << name;
    EXPECT_TRUE(missing.contains(QStringLiteral("TPythonEngine")));
    // The printed list is for information only and does not affect the result.
    std::printf("registered class names still missing (%lld): %s\n", qlonglong(missing.size()),
                qPrintable(missing.join(u' ')));
}

TEST_F(PreparedScripter, ComponentLibraryClassesAndTheirHelperObjectsReachScripts)
{
    // A styled control named first by a script is defined then; the style
    // object and the styled enumerations come with every preparation.
    EXPECT_EQ(run(QStringLiteral("var b: TMvProButton; begin b := TMvProButton.Create(nil); b.MvTagStr := 'Go'; "
                                 "Result := b.MvTagStr + IntToStr(mvMath.GenerateRandom(5, 5)); b.Free; end;")),
              QStringLiteral("Go5"));
}

TEST_F(PreparedScripter, AFormAndItsComponentsAreObjectsOfTheirScripter)
{
    // Two forms each own a button named BtnGo. Each scripter must see only its own form's button.
    toolkit::TForm first;
    first.SetName(QStringLiteral("FrmFirst"));
    auto *button = new toolkit::TButton(&first);
    button->SetName(QStringLiteral("BtnGo"));
    button->SetText(QStringLiteral("first"));
    toolkit::TForm second;
    second.SetName(QStringLiteral("FrmSecond"));
    auto *other = new toolkit::TButton(&second);
    other->SetName(QStringLiteral("BtnGo"));
    other->SetText(QStringLiteral("second"));

    // FormName adds the form as "MyForm", and its components come in under their own names. The
    // run also records the form as ScripterActiveForm.
    EXPECT_EQ(run(QStringLiteral("begin Result := MyForm.Name + BtnGo.Text; end;"), slPascal, &first,
                  QStringLiteral("MyForm")),
              QStringLiteral("FrmFirstfirst"));
    EXPECT_EQ(app().ScripterActiveForm, &first);
    // The new scripter prepared for the second form resolves BtnGo to that form's button.
    EXPECT_EQ(run(QStringLiteral("begin Result := BtnGo.Text; end;"), slPascal, &second, QStringLiteral("F2")),
              QStringLiteral("second"));
    // Without a form, BtnGo names nothing and the compile error mentions it.
    EXPECT_TRUE(failure(QStringLiteral("begin Result := BtnGo.Text; end;")).contains(QStringLiteral("BtnGo")));
}

TEST_F(PreparedScripter, LibraryUnitsAreCopiedAtEveryPreparationAndTheSourceIsKept)
{
    // The unit goes into the library scripter, which preparation copies from whenever the target
    // is not running.
    host::AddLibraryUnitScript(QStringLiteral("function Twice(x: Integer): Integer;\r\n"
                                              "begin\r\n  Result := x * 2;\r\nend;\r\n\r\nbegin\r\nend."),
                               QStringLiteral("Tools"), false);
    scripter = std::make_unique<KSTScripter>(slPascal);
    app().PrepareScripter(*scripter, nullptr, QString());
    EXPECT_EQ(scriptResult(*scripter, QStringLiteral("uses Tools;\r\nbegin Result := Twice(21); end;")),
              QStringLiteral("42"));
    // Prepared again, then copied once more as the shell does: three copies
    // of the unit; the script keeps its source, compiles again and sees the
    // same unit.
    app().PrepareScripter(*scripter, nullptr, QString());
    host::CopyScripterScripts(*host::LibraryScripter(), *scripter);
    // The count is the main script plus three copies of the unit: two from preparing twice and one
    // from the explicit copy.
    EXPECT_EQ(scripter->Scripts().Count(), 4);
    // Preparing again leaves the current script uncompiled. Compiling its kept source still
    // reaches Twice and returns 42.
    EXPECT_FALSE(scripter->CurrentScript->Compiled());
    scripter->CurrentScript->Compile();
    EXPECT_EQ(engine::VariantToStr(scripter->Execute()), QStringLiteral("42"));
}

TEST_F(PreparedScripter, WithoutTheApplicationObjectTheRestIsPrepared)
{
    // Releasing the host makes MrvApp() return null, so preparation takes the message branch for
    // "Morvane".
    host::ReleaseScriptHost();
    host::TMrvApp detached;
    KSTScripter orphan(slPascal);
    detached.PrepareScripter(orphan, nullptr, QString());
    // Only the message; "Morvane" is missing, the rest is there.
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().first().startsWith(QStringLiteral("Morvane Object is Nil")));
    // The detached app's AppID is 0 and alClient is 9, giving "09".
    EXPECT_EQ(scriptResult(orphan, QStringLiteral("begin Result := IntToStr(Self.AppID) + IntToStr(alClient); end;")),
              QStringLiteral("09"));
    orphan.CurrentScript->SetSourceText(QStringLiteral("begin Result := Morvane.AppID; end;"));
    // Morvane was never added, so compiling a script that names it throws.
    EXPECT_THROW(orphan.CurrentScript->Compile(), rtl::Exception);
}

} // namespace
