// The host classes of this module as scripts see them: imported from the
// meta-object system into an application scripter and driven by a script,
// with the active scripter's routines reached through IActiveRoutines the
// way the application object will reach them.
#include "engine/compiler/script.h"
#include "engine/compiler/script_info.h"
#include "engine/registry/conversions.h"
#include "host/active_routines.h"
#include "host/printing/printer_services.h"
#include "host/printing/shared_printer.h"
#include "host/services/mv_array.h"
#include "host/services/mv_device_manager.h"
#include "host/services/mv_emart_services.h"
#include "host/services/mv_game_engine.h"
#include "host/services/mv_remote_service.h"
#include "host/services/mv_utils.h"
#include "host/testsupport/pdf_print_platform.h"
#include "languages/app_scripter.h"
#include "platform/scripted_dialogs.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// What the application object will install: routines of one scripter.
class ScripterRoutines final : public host::IActiveRoutines {
public:
    // Holds only a reference, so the scripter must outlive this object; the test keeps that rule
    // by declaring the routines after the scripter.
    explicit ScripterRoutines(KSTScripter &scripter) : scripter_(scripter) {}
    // True when the scripter's current compiled script declares a routine of that name, such as
    // DrawPage in the script below.
    bool HasActiveRoutine(const QString &name) override { return scripter_.ScriptInfo().RoutineByName(name) != nullptr; }
    void RunActiveRoutine(const QString &name, const QStringList &arguments) override
    {
        // With no arguments the routine runs bare. Otherwise all arguments go as one string joined
        // by commas, so {"a", "b"} arrives as "a,b" and a one-element list arrives unchanged.
        if (arguments.isEmpty())
            scripter_.ExecuteSubroutine(name);
        else
            scripter_.ExecuteSubroutine(name, engine::Value::makeUString(arguments.join(u',')));
    }

private:
    KSTScripter &scripter_;
};

// A Pascal script that builds one object of each imported kind with mvUtils as owner and answers a
// string of their results. texts ends as just "Ş": SetItem(0) replaces "ğ", and SetItem(4) is out
// of range, so it stores nothing and shows no message. The only message comes from
// texts.GetItem(1), which answers an empty string.
const char *const kScript = R"(
var
  ints: TMvArrayInteger;
  texts: TMvArrayString;
  words: TMvArrayWord;
  flags: TMvArrayBoolean;
  reals: TMvArrayExtended;
  printer: TmvPrinterServices;
  remote: TmvRemoteService;
  device: TmvDeviceManager;
  shop: TmvEMartServices;
  game: TmvGameEngine;

procedure DrawPage;
begin
  printer.DrawText(40, 40, 300, 80, 'Betikten yazdırıldı', False, printer.mvtLeading, printer.mvtCenter);
  printer.mvFontSize := 18;
  printer.DrawText(40, 100, 300, 140, 'İkinci kutu', True, printer.mvtTrailing, printer.mvtTrailing);
end;

begin
  ints := TMvArrayInteger.Create(mvUtils);
  ints.Add(5);
  ints.Add(7);
  texts := TMvArrayString.Create(mvUtils);
  texts.Add('ğ');
  texts.SetItem(0, 'Ş');
  texts.SetItem(4, 'never');
  words := TMvArrayWord.Create(mvUtils);
  words.Add(65535);
  flags := TMvArrayBoolean.Create(mvUtils);
  flags.Add(True);
  flags.RemoveAt(0);
  reals := TMvArrayExtended.Create(mvUtils);
  reals.Add(2.5);
  remote := TmvRemoteService.Create(mvUtils);
  remote.RemoteServiceName := 'Sales';
  device := TmvDeviceManager.Create(mvUtils);
  shop := TmvEMartServices.Create(mvUtils);
  shop.EMartToken := 'tok';
  game := TmvGameEngine.Create(mvUtils);
  printer := TmvPrinterServices.Create(mvUtils);
  printer.OnDrawContentProc := 'DrawPage';
  printer.PrepareDoc;
  printer.BeginDoc;
  mvUtils.SaveToClipBoard('kopya');
  Result := texts.GetItem(0) + '|' + texts.GetItem(1) + '|' + remote.RemoteExec('a', 'b') + '|' + device.BatteryStatus
    + '|' + shop.EMartToken + '|' + remote.RemoteServiceName;
end.
)";

} // namespace

TEST(ScriptImport, ScriptsCreateAndUseTheServiceObjects)
{
    // The PDF platform writes printed documents into this temporary directory while
    // installedPlatform is in scope.
    QTemporaryDir dir;
    hosttest::PdfPrintPlatform pdf(dir.path());
    host::printing::PrintPlatformHook::Scoped installedPlatform(pdf);
    // Discarded here and again at the end, so the script does not print through a shared printer
    // made before this platform was installed.
    host::printing::SharedPrinter::Discard();
    // The scripted dialogs record messages instead of showing them; the record is checked after
    // the run.
    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogs installedDialogs(dialogs);

    KSTScripter scripter(slPascal);
    // Each host class must import, including the two array kinds the script does not use; a
    // failure names the class.
    for (const QMetaObject *hostClass :
         {&host::TMvArrayInteger::staticMetaObject, &host::TMvArrayString::staticMetaObject,
          &host::TMvArrayDouble::staticMetaObject, &host::TMvArrayBoolean::staticMetaObject,
          &host::TMvArraySingle::staticMetaObject, &host::TMvArrayWord::staticMetaObject,
          &host::TMvArrayExtended::staticMetaObject, &host::TmvRemoteService::staticMetaObject,
          &host::TmvGameEngine::staticMetaObject, &host::TmvDeviceManager::staticMetaObject,
          &host::TmvEMartServices::staticMetaObject, &host::TMvUtils::staticMetaObject,
          &host::printing::TmvPrinterServices::staticMetaObject})
        ASSERT_NE(scripter.DefineClassByRTTI(hostClass), nullptr) << hostClass->className();
    // Each Create(mvUtils) passes it as the QObject owner, which is how findChildren finds the
    // script's arrays below.
    host::TMvUtils utils;  // owns what the script creates
    scripter.AddObject(QStringLiteral("mvUtils"), &utils);
    // Installed before the run so routines named in the script can be reached during Execute; it
    // is removed before the scripter is destroyed.
    ScripterRoutines routines(scripter);
    host::ActiveRoutinesHook::Scoped installedRoutines(routines);

    scripter.CurrentScript->SetSourceText(QString::fromUtf8(kScript));
    // Compiles and runs the source; the answer is the script's Result.
    const engine::Value result = scripter.Execute();

    // Traced: "Ş", the empty item 1, the empty RemoteExec answer and the empty BatteryStatus, then
    // "tok" and "Sales", joined by "|".
    EXPECT_EQ(engine::VariantToStr(result), QStringLiteral("Ş||||tok|Sales"));
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Item (1) Not Exists")});
    // The first PDF holds both texts only if BeginDoc reached DrawPage by its name.
    const QString printed = hosttest::pdfText(pdf.pdfPath(1));
    EXPECT_TRUE(printed.contains(QStringLiteral("Betikten yazdırıldı"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("İkinci kutu"))) << printed.toStdString();
    const auto arrays = utils.findChildren<host::TMvArrayInteger *>();
    // Exactly one integer array was created, holding 5 and 7.
    ASSERT_EQ(arrays.size(), 1);
    EXPECT_EQ(arrays[0]->Count(), 2);
    EXPECT_EQ(arrays[0]->GetItem(1), 7);
    // 65535, the largest Word, comes back unchanged.
    EXPECT_EQ(utils.findChildren<host::TMvArrayWord *>()[0]->GetItem(0), 65535);
    // Add followed by RemoveAt(0) leaves the boolean array empty.
    EXPECT_EQ(utils.findChildren<host::TMvArrayBoolean *>()[0]->Count(), 0);
    EXPECT_EQ(utils.findChildren<host::TMvArrayExtended *>()[0]->GetItem(0), 2.5);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kopya"));
    host::printing::SharedPrinter::Discard();
}
