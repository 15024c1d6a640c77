// Scripts that free what the host still holds, and scripts that call the
// application object in a loop: each ends in a script error or in nil, never
// in freed memory, and memory stays bounded.

#include "host/app/testsupport/script_host_fixture.h"

#include "host/app/mrv_app.h"
#include "languages/app_scripter.h"
#include "services/json_query.h"

#include <QFile>

#include <cstdio>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Detects AddressSanitizer under compilers that offer __has_feature.
#define SCRIPT_PROBES_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
// Detects AddressSanitizer under compilers that define __SANITIZE_ADDRESS__ instead.
#define SCRIPT_PROBES_ASAN 1
#endif
#ifdef SCRIPT_PROBES_ASAN
// The sanitizer runtime's count of live heap bytes, used in place of mallinfo2 under the
// sanitizer.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {

// Gives each test its own prepared Pascal scripter over the fixture's application object.
class ScriptFreeProbes : public hosttest::ScriptHostTest {
protected:
    ScriptFreeProbes()
    {
        scripter = std::make_unique<KSTScripter>(slPascal);
        // Prepares the scripter as the host does, which is what defines the named objects such as
        // Morvane and Console.
        app().PrepareScripter(*scripter, nullptr, QString());
    }
    // Drops the scripter in the destructor body, before the base fixture is torn down.
    ~ScriptFreeProbes() override { scripter.reset(); }

    QString run(const QString &body)
    {
        // Wraps the statements in a program that declares every variable the tests use, with CRLF
        // line ends. The result is whatever the script assigns to Result.
        return scriptResult(*scripter, QStringLiteral("var F, G, C, D, E, P, I, Base;\r\nbegin\r\n") + body
                                           + QStringLiteral("\r\nend;"));
    }
    // The message of the error the statements raise, else "no error".
    QString errorOf(const QString &statements)
    {
        // The statements run inside try, so a raised error becomes the result text instead of
        // failing the run.
        return run(QStringLiteral("try\r\n") + statements
                   + QStringLiteral("\r\n  Result := 'no error';\r\nexcept\r\n  Result := LastExceptionMessage;\r\nend;"));
    }

    std::unique_ptr<KSTScripter> scripter;
};

constexpr auto kHostsObject = "The object belongs to the host and cannot be freed";

// Each named object of a prepared scripter must refuse Free with the host's message.
TEST_F(ScriptFreeProbes, TheNamedObjectsOfEveryScripterCannotBeFreed)
{
    for (const char *name : {"Self", "Morvane", "Console", "mvMath", "mvUtils", "mvTemplateValues", "mvComponent",
                             "mvAlphaColor", "mvProLVObjects", "Application"}) {
        SCOPED_TRACE(name);
        const QString error = errorOf(QStringLiteral("%1.Free;").arg(QLatin1String(name)));
        // Application gives its own refusal text.
        if (QLatin1String(name) == QLatin1String("Application"))
            EXPECT_EQ(error, QStringLiteral("The application object cannot be freed"));
        else
            EXPECT_EQ(error, QLatin1String(kHostsObject));
    }
    // All of them still answer.
    EXPECT_EQ(run(QStringLiteral("Morvane.GlobalVariableString := 'still here'; Result := Self.GlobalVariableString;")),
              QStringLiteral("still here"));
    // Console stays usable after its refused Free, and its mvName property round-trips.
    EXPECT_EQ(run(QStringLiteral("Console.mvName := 'c'; Result := Console.mvName;")), QStringLiteral("c"));
}

TEST_F(ScriptFreeProbes, PartsOfTheApplicationObjectRefuseAndStay)
{
    struct Case {
        const char *member;
        const char *className;
    };
    // Each case gives a member path of the application object and the class name the refusal must
    // mention.
    for (const Case &part : {Case{"GlobalVariableStringList", "TStringList"}, Case{"CommonResultJSON", "TStringList"},
                             Case{"ProjectTimer", "TTimer"}, Case{"FormMain", "TAppMainForm"},
                             Case{"OpenFormParams", "TOpenFormParams"},
                             Case{"OpenFormParams.CustomDataSource", "TMvJSONQuery"}}) {
        SCOPED_TRACE(part.member);
        EXPECT_EQ(errorOf(QStringLiteral("Morvane.%1.Free;").arg(QLatin1String(part.member))),
                  QStringLiteral("Cannot free %1: it is a part of TMrvApp").arg(QLatin1String(part.className)));
        // After the refused Free, the member still reads non-nil.
        EXPECT_EQ(run(QStringLiteral("if Morvane.%1 <> nil then Result := 'still there';").arg(QLatin1String(part.member))),
                  QStringLiteral("still there"));
    }
}

// Once the script frees the bitmap it assigned, the slot reads nil. Saving then reports the null
// bitmap through a dialog and writes no file.
TEST_F(ScriptFreeProbes, AFreedGlobalBitmapReadsAsNilAndIsNotSaved)
{
    EXPECT_EQ(run(QStringLiteral("Morvane.GlobalBitmap := TBitmap.Create(4, 4);\r\n"
                                 "Morvane.GlobalBitmap.Free;\r\n"
                                 "if Morvane.GlobalBitmap = nil then Result := 'nil';\r\n"
                                 "Morvane.GlobalBitmapSaveToFile('a.png');")),
              QStringLiteral("nil"));
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Saving Bitmap is Null")});
    EXPECT_FALSE(QFile::exists(QStringLiteral("a.png")));
}

TEST_F(ScriptFreeProbes, FreedDatasetsInTheSharedSlotsReadAsNil)
{
    // Each shared dataset slot, including the nested CustomDataSource, must read nil after the
    // script frees the dataset it put there.
    for (const char *slot : {"DBCloudQuery", "DBPostQueryBefore", "DBPostQueryAfter", "DBSelectedQItemForThread",
                             "DBSelectedQItemForGuide", "OpenFormParams.CustomDataSource"}) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(run(QStringLiteral("Morvane.%1 := Morvane.MvDataSetFromJSON('{\"A\": 1}');\r\n"
                                     "Morvane.%1.Free;\r\n"
                                     "if Morvane.%1 = nil then Result := 'nil';")
                          .arg(QLatin1String(slot))),
                  QStringLiteral("nil"));
    }
}

TEST_F(ScriptFreeProbes, AFreedComponentOfAFormReadsAsNilAndItsUsersSayWhatIsGone)
{
    // A freed component of a form reads nil. A method that uses a freed component raises an error
    // naming it, and the form still frees afterwards.
    EXPECT_EQ(run(QStringLiteral("Morvane.GlobalVariableString := '';\r\n"
                                 "F := TmvSyntaxForm.Create(nil);\r\n"
                                 "F.BtnRun.Free;\r\n"
                                 "if F.BtnRun = nil then Result := 'nil';\r\n"
                                 "F.SyntaxMemo.Free;\r\n"
                                 "try\r\n"
                                 "  F.BtnRunClick;\r\n"
                                 "except\r\n"
                                 "  Result := Result + ', ' + LastExceptionMessage;\r\n"
                                 "end;\r\n"
                                 "F.Free;")),
              QStringLiteral("nil, SyntaxMemo has been freed"));
    // The game form's animation call reports its freed bitmap by name instead of touching it.
    EXPECT_EQ(run(QStringLiteral("G := TmvGameForm.Create(nil);\r\n"
                                 "G.mvAnimateBitmap.Free;\r\n"
                                 "try\r\n"
                                 "  G.CallGameAnimation(1, 2, 90);\r\n"
                                 "except\r\n"
                                 "  Result := LastExceptionMessage;\r\n"
                                 "end;\r\n"
                                 "G.Free;")),
              QStringLiteral("mvAnimateBitmap has been freed"));
}

TEST_F(ScriptFreeProbes, PartsOfControlsRefuseAndTheControlsGoCleanly)
{
    struct Case {
        const char *create;
        const char *member;
        const char *refusal;
    };
    // Each case creates a control, tries to free one of its parts, and expects the part's refusal.
    // The control itself is then freed.
    for (const Case &part :
         {Case{"TMvListView.Create(nil)", "CheckedItemGUIDs", "Cannot free TStringList: it is a part of TMvListView"},
          Case{"TMVProGrid.Create(nil)", "DataSource", "Cannot free TDataSource: it is a part of TMVProGrid"},
          Case{"TMVProGrid.Create(nil)", "DatabaseAdapter",
               "Cannot free TUxGridDatabaseAdapter: it is a part of TMVProGrid"},
          Case{"TMvProEdit.Create(nil)", "mvProSettings", "Cannot free TMVProSettings: it is a part of TMvProEdit"}}) {
        SCOPED_TRACE(part.member);
        EXPECT_EQ(run(QStringLiteral("C := %1;\r\n"
                                     "try\r\n"
                                     "  C.%2.Free;\r\n"
                                     "except\r\n"
                                     "  Result := LastExceptionMessage;\r\n"
                                     "end;\r\n"
                                     "C.Free;")
                          .arg(QLatin1String(part.create), QLatin1String(part.member))),
                  QLatin1String(part.refusal));
    }
}

// The heap in use now, as the allocator counts it (the sanitizer's
// allocator keeps freed blocks in quarantine, so the resident size alone
// would not tell).
std::size_t probeHeapInUse()
{
#ifdef SCRIPT_PROBES_ASAN
    // Under the sanitizer, the allocator's own live-byte count.
    return __sanitizer_get_current_allocated_bytes();
#else
    // With glibc, uordblks is the total bytes in allocated blocks.
    return mallinfo2().uordblks;
#endif
}

std::size_t probeResidentKiB()
{
    // Returns 0 where /proc/self/statm cannot be opened.
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    // The second field is resident pages; the multiplication by 4 gives KiB for 4 KiB pages. A
    // short line gives 0.
    return fields.size() > 1 ? fields[1].toULongLong() * 4 : 0;
}

TEST_F(ScriptFreeProbes, ReplacedDatasetsAndEmptyAnswersAreReleased)
{
    // Counts only datasets owned directly by the application object.
    const auto datasetsOfTheApp = [&] {
        return app().findChildren<services::TMvJSONQuery *>(Qt::FindDirectChildrenOnly).size();
    };
    const qsizetype before = datasetsOfTheApp();
    // Each of the four calls runs 100 times with the script's own dataset D.
    for (const char *call : {"BtAssignToBeforeDataSet(D)", "BtAssignToAfterDataSet(D)",
                             "BtAssignToSelectedItemDataSet(D, '')", "BtAssignToSelectedItemDataSetGuide(D, '')"})
        run(QStringLiteral("D := Morvane.MvDataSetFromJSON('{\"A\": 1, \"B\": \"text\"}');\r\n"
                           "for I := 1 to 100 do\r\n"
                           "  Morvane.%1;\r\n"
                           "D.Free;")
                .arg(QLatin1String(call)));
    // Each call leaves one dataset, 4 in all instead of 400. This shows that each repeat releases
    // the dataset it replaces.
    EXPECT_EQ(datasetsOfTheApp(), before + 4);
    ASSERT_TRUE(app().DBPostQueryBefore());
    EXPECT_EQ(app().DBPostQueryBefore()->recordCount(), 1);
    // A script's own dataset in a slot stays the script's.
    EXPECT_EQ(run(QStringLiteral("D := Morvane.MvDataSetFromJSON('{\"A\": 2, \"B\": \"text\"}');\r\n"
                                 "Morvane.DBPostQueryBefore := D;\r\n"
                                 "Morvane.BtAssignToBeforeDataSet(D);\r\n"
                                 "Result := IntToStr(D.RecordCount);\r\n"
                                 "D.Free;")),
              QStringLiteral("1"));
    // The empty answers belong to the application object, each of them
    // until the object goes with its project: the first of many still reads.
    EXPECT_EQ(errorOf(QStringLiteral("for I := 1 to 500 do\r\n  E := Morvane.DBCloudQueryWith(13, '', '');\r\nE.Free;")),
              QStringLiteral("Cannot free TMvJSONQuery: it is a part of TMrvApp"));
    // F and 100 more empty answers add 101 datasets, and F, the first of them, still reads with no
    // records and no fields.
    EXPECT_EQ(run(QStringLiteral("F := Morvane.DBCloudQueryWith(13, '', '');\r\n"
                                 "for I := 1 to 100 do\r\n  E := Morvane.DBCloudQueryWith(13, '', '');\r\n"
                                 "Result := IntToStr(F.RecordCount) + ' ' + IntToStr(F.FieldCount);")),
              QStringLiteral("0 0"));
    // 4 from the assignments, plus 500 from the freeing test, plus 101 from the loop just above,
    // gives 601 empty answers on top of the 4.
    EXPECT_EQ(datasetsOfTheApp(), before + 4 + 601);
}

TEST_F(ScriptFreeProbes, TenThousandReplacedDatasetsKeepMemoryFlat)
{
    const QString loop = QStringLiteral("D := Morvane.MvDataSetFromJSON('{\"A\": 1, \"B\": \"text\"}');\r\n"
                                        "for I := 1 to %1 do\r\n"
                                        "  Morvane.BtAssignToBeforeDataSet(D);\r\n"
                                        "D.Free;");
    // A warm-up run keeps first-use allocations out of the measurement.
    run(loop.arg(100));
    const std::size_t residentBefore = probeResidentKiB();
    const std::size_t heapBefore = probeHeapInUse();
    run(loop.arg(10000));
    const std::size_t heapAfter = probeHeapInUse();
    const std::size_t residentAfter = probeResidentKiB();
    RecordProperty("rss_kib_before", int(residentBefore));
    RecordProperty("rss_kib_after", int(residentAfter));
    std::printf("BtAssignToBeforeDataSet x10000: RSS %zu KiB before, %zu KiB after\n", residentBefore, residentAfter);
    // After all 10,100 assignments, only two datasets remain as direct children of the application
    // object.
    EXPECT_EQ(app().findChildren<services::TMvJSONQuery *>(Qt::FindDirectChildrenOnly).size(), 2);
    // Each kept dataset costs kilobytes: 10,000 of them would be tens of MiB.
    EXPECT_LT(heapAfter, heapBefore + 1024 * 1024) << heapBefore;
}

TEST_F(ScriptFreeProbes, TheLocalLogKeepsItsNewestLines)
{
    // 20,000 appends, each ending in "\r", push the log past its limit.
    for (int i = 0; i < 20000; ++i)
        app().AppendLocalScripterLog(QStringLiteral("failure %1\r").arg(i));
    EXPECT_LE(app().LocalScripterLog.size(), host::TMrvApp::kLocalScripterLogLimit);
    // Starting with "failure " shows that trimming kept whole lines from the front, and the last
    // line is the newest.
    EXPECT_TRUE(app().LocalScripterLog.startsWith(QStringLiteral("failure ")));
    EXPECT_TRUE(app().LocalScripterLog.endsWith(QStringLiteral("failure 19999\r")));
}

TEST_F(ScriptFreeProbes, LayoutsNestOnlySoDeep)
{
    // The form is freed either way: one left behind would take the plain name
    // from the forms later tests make.
    const QString error = errorOf(QStringLiteral("F := TFrmMorvaneBasisForm.Create(nil);\r\n"
                                                 "try\r\n"
                                                 "  P := F;\r\n"
                                                 "  for I := 1 to 20000 do\r\n"
                                                 "    P := F.AddNewLayout(P, '');\r\n"
                                                 "  F.Show;\r\n"
                                                 "finally\r\n"
                                                 "  F.Free;\r\n"
                                                 "end;"));
    EXPECT_EQ(error, QStringLiteral("Controls cannot be nested more than 200 deep"));
    // The layouts made before stay usable: the form shows and goes.
    EXPECT_EQ(run(QStringLiteral("F := TFrmMorvaneBasisForm.Create(nil);\r\n"
                                 "Base := F.ComponentCount;\r\n"
                                 "P := F;\r\n"
                                 "for I := 1 to 200 do\r\n"
                                 "  P := F.AddNewLayout(P, '');\r\n"
                                 "F.Show;\r\n"
                                 "Result := IntToStr(F.ComponentCount - Base);\r\n"
                                 "F.Free;")),
              QStringLiteral("200"));
}

} // namespace
