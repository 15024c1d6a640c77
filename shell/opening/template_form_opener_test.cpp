// The template screen opener: the kind table, the kinds that open nothing,
// a class no factory makes, the options and caption a screen is given, its
// back form, and the browse path taken over from a template screen it was
// opened from. A test factory stands in for the real screens.

#include "shell/opening/template_form_opener.h"

#include "host/app/open_form_params.h"
#include "host/app/testsupport/script_host_fixture.h"
#include "services/lang_texts.h"
#include "shell/opening/template_screen.h"
#include "shell/opening/testsupport/test_template_screens.h"
#include "toolkit/forms/application.h"
#include "toolkit/forms/form.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using shelltest::TTestFactory;
using shelltest::TTestProjectList;
using shelltest::TTestTemplateScreen;

class TemplateOpener : public hosttest::ScriptHostTest {
protected:
    TemplateOpener() { app().fAppProjectName = QStringLiteral("Depot"); }
    // Lets queued modal-run bodies and the deferred deletes of released screens run before the
    // fixture goes.
    ~TemplateOpener() override { QCoreApplication::processEvents(); }

    TTestTemplateScreen *open(int kind)
    {
        params.OpenFormTemplate = kind;
        const std::size_t before = factory.Made.size();
        shell::OpenTemplateForm(params, context);
        // The newest screen the factory made during this call, or nullptr when it made none; after
        // a nested open this is the inner screen.
        return factory.Made.size() > before ? factory.Made.back().data() : nullptr;
    }

    TTestFactory factory;
    // Declared after factory, so the hook is installed with a fully built factory.
    shell::TemplateScreenFactoryHook::Scoped installedFactory{factory};
    TTestProjectList list{nullptr};
    QPointer<toolkit::TForm> lastForm;
    int searchCleared = 0;
    shell::TTemplateOpenContext context{.app = app(),
                                        .projectList = &list,
                                        .clearSearch = [this] { ++searchCleared; },
                                        .lastTemplateForm = &lastForm};
    host::TOpenFormParams params;
};

TEST_F(TemplateOpener, EveryKindWithAScreenMakesItsClassUnderItsCaption)
{
    const struct {
        int kind;
        const char *className;
        const char *english;
        const char *turkish;
    } rows[] = {
        {1, "TFrmItem", "Items", "Öğeler"},          {2, "TFrmProduct", "Products", "Ürünler"},
        {3, "TFrmCustomer", "Customers", "Müşteriler"}, {4, "TFrmTask", "Tasks", "Görevler"},
        {5, "TFrmEmployee", "Employees", "Çalışanlar"}, {7, "TFrmType", "Types", "Tipler"},
        {8, "TFrmMember", "Members", "Üyeler"},        {9, "TFrmGroup", "Groups", "Gruplar"},
        {10, "TFrmMaster", "Masters", "Belgeler"},     {11, "TFrmActivity", "Activities", "Aktiviteler"},
        {13, "TFrmBaseCustom", "Base Custom", "Özel"}, {14, "TFrmThreadsView", "Threads", "Kayıtlar"},
        {15, "TFrmPollex", "Pollex", "AnketSoru"},
    };
    // Same count as the table, so every kind that has a screen is tested.
    ASSERT_EQ(shell::TemplateFormKinds().size(), std::size(rows));
    const bool turkish = services::IsTurkishUI();
    for (const auto &row : rows) {
        // Held in a QPointer so the test can see the screen vanish once it is released.
        QPointer<TTestTemplateScreen> screen = open(row.kind);
        ASSERT_TRUE(screen) << row.kind;
        EXPECT_EQ(screen->ClassName, QString::fromLatin1(row.className));
        EXPECT_EQ(screen->Owner(), app().FormMain()) << row.kind;
        EXPECT_EQ(screen->Caption(),
                  QStringLiteral("Depot/") + QString::fromUtf8(turkish ? row.turkish : row.english));
        EXPECT_EQ(screen->ProjectNameText, QStringLiteral("Depot"));
        EXPECT_TRUE(screen->ShownModally);
        EXPECT_EQ(screen->Params, &params);
        EXPECT_EQ(shell::TemplateFormOf(row.kind), screen.data());
        EXPECT_EQ(lastForm, screen.data());
        // Kind 13 learns its parameters before it is set up.
        const QStringList expectedCalls =
            row.kind == 13 ? QStringList{QStringLiteral("SetCustomOpenParams"), QStringLiteral("SetupTemplate 13"),
                                         QStringLiteral("SetCustomOpenParams")}
                           : QStringList{QStringLiteral("SetCustomOpenParams")};
        EXPECT_EQ(screen->Calls, expectedCalls) << row.kind;
        // Released once its modal run is over.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(screen) << row.kind;
    }
    // One search clear per opened screen.
    EXPECT_EQ(searchCleared, 13);
    EXPECT_EQ(factory.ThreadForms, 0);
}

TEST_F(TemplateOpener, KindsWithoutAScreenOpenNothingAndKindSixOpensTheThreadForm)
{
    // None of these reach the factory: 0 and 12 have no table row, and 16, -1 and 99 lie outside
    // it.
    for (int kind : {0, 12, 16, -1, 99})
        EXPECT_EQ(open(kind), nullptr) << kind;
    EXPECT_TRUE(factory.Asked.isEmpty());
    // Kind 6 makes no list screen but asks the factory for one thread form, and clears no search.
    EXPECT_EQ(open(6), nullptr);
    EXPECT_EQ(factory.ThreadForms, 1);
    EXPECT_EQ(searchCleared, 0);
}

TEST_F(TemplateOpener, AClassThatNoFactoryMakesIsAClearError)
{
    // The factory returns nullptr for this class, which the opener turns into an error that names
    // it.
    factory.Missing << QStringLiteral("TFrmProduct");
    params.OpenFormTemplate = 2;
    try {
        shell::OpenTemplateForm(params, context);
        FAIL() << "no error";
    } catch (const shell::ETemplateScreenError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("No template screen TFrmProduct is installed"));
    }
    // Without any factory no screen opens either, kind 6 included.
    shell::TemplateScreenFactoryHook::install(nullptr);
    // Kind 2 fails at screen creation and kind 6 at the thread form, both for lack of a factory.
    for (int kind : {2, 6}) {
        params.OpenFormTemplate = kind;
        EXPECT_THROW(shell::OpenTemplateForm(params, context), shell::ETemplateScreenError) << kind;
    }
    // Puts the fixture's factory back before the test ends.
    shell::TemplateScreenFactoryHook::install(&factory);
    EXPECT_EQ(factory.ThreadForms, 0);
}

TEST_F(TemplateOpener, OptionsGoToTheScreenAndAnOwnerFormIsKept)
{
    toolkit::TForm owner(nullptr);
    // An owner form is given, so the screen is owned by it rather than by the main form.
    params.OwnerForm = &owner;
    params.OpenDisplayType = host::fdtGuide;
    params.RecordOption = host::froUpdate;
    params.FilterOption = host::ffoDoFilterWithEmpty;
    params.OpenListObject = host::loProListView;
    // The overwrite flag makes these back values reach the screen.
    params.CustomBackFormValuesOverWrite = true;
    params.CustomBackFormGUIDFiledValue = QStringLiteral("{G}");
    params.CustomBackFormSelectedFilter = QStringLiteral("F = 1");
    TTestTemplateScreen *screen = open(4);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->Owner(), &owner);
    // Options arrive in the order record, filter, list object.
    EXPECT_EQ(screen->Options, (std::vector<int>{host::froUpdate, host::ffoDoFilterWithEmpty, host::loProListView}));
    EXPECT_EQ(screen->DisplayType, host::fdtGuide);
    EXPECT_EQ(screen->BackGUID, QStringLiteral("{G}"));
    EXPECT_EQ(screen->BackFilter, QStringLiteral("F = 1"));
}

TEST_F(TemplateOpener, TheBackFormIsTheProjectsMainFormWhenTheListIsActive)
{
    list.Show();
    list.Activate();
    QCoreApplication::processEvents();
    // Without window activation the active-form branch cannot be reached, so the test is skipped.
    if (toolkit::Screen()->ActiveForm() != &list)
        GTEST_SKIP() << "this platform activates no window";
    TTestTemplateScreen *screen = open(1);
    ASSERT_NE(screen, nullptr);
    // The list is active, so the screen goes back to the main form, not to the list.
    EXPECT_EQ(screen->BackForm, app().FormMain());
    list.Hide();
}

TEST_F(TemplateOpener, AScreenOpenedFromAnotherContinuesItsBrowsePath)
{
    // Runs once with a back path to continue and once with none.
    for (const QString &backPath : {QStringLiteral("__North"), QString()}) {
        struct {
            bool opened = false;
            toolkit::TCommonCustomForm *backForm = nullptr;
            QString browse, backGUID, backFilter;
        } inner;
        int made = 0;
        // The first screen made is kind 1: it gets a path and a picked record, and while shown it
        // activates itself and opens kind 2 from inside its modal run. Every later screen just
        // records what the opener gave it.
        factory.OnMade = [&](TTestTemplateScreen &outer) {
            if (++made > 1) {
                outer.WhileShown = [&](TTestTemplateScreen &shown) {
                    inner.opened = true;
                    inner.backForm = shown.BackForm;
                    inner.browse = shown.Browse;
                    inner.backGUID = shown.BackGUID;
                    inner.backFilter = shown.BackFilter;
                };
                return;
            }
            outer.Browse = backPath;
            outer.PickedName = QStringLiteral("Depot 7");
            outer.PickedGUID = QStringLiteral("{D7}");
            outer.PickedFilter = QStringLiteral("Depot = 7");
            outer.WhileShown = [&](TTestTemplateScreen &) {
                outer.Activate();
                QCoreApplication::processEvents();
                // Only when the first screen really is the active form does it become the inner
                // screen's back form.
                if (toolkit::Screen()->ActiveForm() == &outer)
                    open(2);
            };
        };
        open(1);
        // Cleared so that the next pass does not reuse these captures.
        factory.OnMade = nullptr;
        if (!inner.opened)
            GTEST_SKIP() << "this platform activates no window";
        // The inner screen's back form is neither null nor the project list.
        EXPECT_TRUE(inner.backForm != nullptr && inner.backForm != &list);
        EXPECT_EQ(inner.browse, backPath.isEmpty() ? QStringLiteral("__Depot 7")
                                                   : QStringLiteral("__North\\Depot 7"));
        // The first screen's picked GUID and filter reach the inner screen as its back values.
        EXPECT_EQ(inner.backGUID, QStringLiteral("{D7}"));
        EXPECT_EQ(inner.backFilter, QStringLiteral("Depot = 7"));
    }
}

} // namespace
