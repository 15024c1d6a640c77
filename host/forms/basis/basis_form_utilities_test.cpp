// The form utilities: finding components, colours and gradients, gestures
// and re-parenting, the intersection tests, grid bindings and the default
// cell drawing, SQL dates, the grid drawing settings and the search filter.

#include "host/forms/basis/basis_form.h"

#include "host/app/testsupport/script_host_fixture.h"
#include "host/controls/styled/pro_controls.h"
#include "host/controls/testsupport/picture_server.h"
#include "host/controls/wrappers/plain_wrappers.h"
#include "host/forms/basis/grid_default_draw_cell.h"
#include "host/forms/basis/search_filter.h"
#include "platform/dataset.h"
#include "rtl/exception.h"
#include "rtl/in_out_error.h"
#include "services/lang_texts.h"
#include "toolkit/controls/grid.h"
#include "toolkit/controls/image.h"
#include "toolkit/controls/shapes.h"
#include "toolkit/controls/touch_manager.h"
#include "toolkit/data/bind_source.h"
#include "toolkit/data/data_links.h"
#include "toolkit/data/memory_stream.h"
#include "toolkit/data/string_list.h"
#include "toolkit/graphics/bitmap.h"

#include <QFile>
#include <QHeaderView>
#include <QTableView>
#include <QTest>

#include <utility>

#include <sys/stat.h>

namespace {

using host::TFrmMorvaneBasisForm;

// Each test gets a fresh form with no owner. The QPointer becomes null if the form is deleted
// elsewhere, and deleting null does nothing.
class FormUtilities : public hosttest::ScriptHostTest {
protected:
    FormUtilities() : form(new TFrmMorvaneBasisForm(nullptr)) {}
    ~FormUtilities() override { delete form.data(); }

    // Adds a named rectangle owned by the form, placed on the form unless a parent is given; x and
    // y are relative to that parent, which the container tests rely on.
    toolkit::TRectangle *box(const QString &name, float x, float y, float w = 20, float h = 20,
                             toolkit::TFmxObject *parent = nullptr)
    {
        auto *shape = new toolkit::TRectangle(form);
        shape->SetName(name);
        shape->SetParent(parent ? parent : form.data());
        shape->SetBounds(x, y, w, h);
        return shape;
    }

    QPointer<TFrmMorvaneBasisForm> form;
};

TEST_F(FormUtilities, FindComponentNamesTheMissingOne)
{
    // The form is found under the lower-case name. The miss both returns null and shows exactly
    // one message, the same picked text the form uses.
    EXPECT_EQ(form->mvFindComponent(QStringLiteral("formpicture")), static_cast<toolkit::TComponent *>(form->FormPicture));
    EXPECT_EQ(form->mvFindComponent(QStringLiteral("Nope")), nullptr);
    EXPECT_EQ(dialogs.messages(),
              QStringList{services::PickLangText(QStringLiteral("Component Not Found|Bileşen Bulunamadı"))});
}

TEST_F(FormUtilities, FormColoursAreSolidOrOneOfThreeGradients)
{
    struct Case {
        int direction;
        toolkit::TBrushKind kind;
        toolkit::TPointF start;
    };
    // Direction 0 must give a solid fill; 1 to 3 must give a gradient whose start matches the
    // form's table row and whose stop is always the centre.
    for (const Case &c : {Case{0, toolkit::TBrushKind::Solid, {}}, Case{1, toolkit::TBrushKind::Gradient, {0.5f, 0}},
                          Case{2, toolkit::TBrushKind::Gradient, {0, 0.5f}},
                          Case{3, toolkit::TBrushKind::Gradient, {0, 0}}}) {
        form->SetFormColor(QStringLiteral("#336699"), QStringLiteral("FF8000"), c.direction);
        EXPECT_EQ(form->Fill()->Kind(), c.kind) << c.direction;
        if (c.kind == toolkit::TBrushKind::Solid) {
            EXPECT_EQ(form->Fill()->Color(), 0xFF336699u);
            continue;
        }
        toolkit::TGradient *gradient = form->Fill()->Gradient();
        EXPECT_EQ(gradient->StartPosition()->Point(), c.start) << c.direction;
        EXPECT_EQ(gradient->StopPosition()->Point(), (toolkit::TPointF{0.5f, 0.5f}));
        ASSERT_EQ(gradient->Points()->Count(), 2);
    }
    // What the user sees: the solid colour fills the form.
    form->SetFormColor(QStringLiteral("#336699"), QString(), 0);
    // The top bar is hidden so that it cannot cover the sampled centre of the window.
    form->LytTopBar->SetVisible(false);
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form->window()));
    const QImage shot = form->window()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(shot.width() / 2, shot.height() / 2), QColor(0x33, 0x66, 0x99));
    // Three hex digits are no colour, and the conversion error escapes SetFormColor.
    EXPECT_THROW(form->SetFormColor(QStringLiteral("#12"), QString(), 0), rtl::EConvertError);
}

TEST_F(FormUtilities, PicturesGoWhereEachClassShowsThem)
{
    // The server answers every picture address with a picture of server.color and records each
    // request.
    controlstest::PictureServer server;
    controlstest::TempProject project;
    auto *image = static_cast<host::controls::TMvImage *>(form->AddNewImage(form, QStringLiteral("ImgA")));
    auto *proImage = static_cast<host::controls::TMvProImage *>(form->AddNewProImage(form, QStringLiteral("ImgB")));
    auto *button = static_cast<host::controls::TMvProButton *>(
        form->AddNewProButton(form, QStringLiteral("BtnC"), QStringLiteral("C")));
    auto *label = form->AddNewLabel(form, QStringLiteral("LblD"), QStringLiteral("D"));
    form->SetImage(image, QStringLiteral("http://pictures.test/a.png"));
    form->SetImage(proImage, QStringLiteral("http://pictures.test/b.png"));
    form->SetImage(button, QStringLiteral("http://pictures.test/c.png"));
    form->SetImage(label, QStringLiteral("http://pictures.test/d.png"));
    EXPECT_EQ(image->Bitmap()->Pixel(1, 1), server.color);
    EXPECT_EQ(proImage->Picture()->Pixel(1, 1), server.color);
    EXPECT_EQ(button->NormalPicture()->Pixel(1, 1), server.color);
    // Three requests for four calls show that the label was skipped before any fetch.
    EXPECT_EQ(server.requests.size(), 3) << "a label takes no picture";

    server.color = 0xFF10A040;
    // The spaces around the address must be trimmed before loading.
    form->SetFormBGImage(QStringLiteral("  http://pictures.test/bg.png  "));
    EXPECT_EQ(form->Fill()->Kind(), toolkit::TBrushKind::Bitmap);
    EXPECT_EQ(form->Fill()->Bitmap()->WrapMode(), toolkit::TWrapMode::TileStretch);
    EXPECT_EQ(form->Fill()->Bitmap()->Bitmap()->Pixel(1, 1), 0xFF10A040u);
    // A missing picture keeps the form as it was.
    form->SetFormBGImage(QStringLiteral("http://pictures.test/missing.png"));
    EXPECT_EQ(form->Fill()->Bitmap()->Bitmap()->Pixel(1, 1), 0xFF10A040u);
}

TEST_F(FormUtilities, IntersectionsCountNamedVisibleControlsOnly)
{
    // The top bar is a named child of the form too; a hidden container is
    // reported like a hidden control.
    form->LytTopBar->SetVisible(false);
    form->Show();
    // Player covers 10..30 on both axes. Wall at 25..45 overlaps it and Far at 200 does not.
    // Hidden Ghost and the unnamed box overlap but are skipped, so Wall is the only hit.
    toolkit::TRectangle *player = box(QStringLiteral("Player"), 10, 10);
    box(QStringLiteral("Wall"), 25, 25);
    box(QStringLiteral("Far"), 200, 200);
    toolkit::TRectangle *ghost = box(QStringLiteral("Ghost"), 12, 12);
    ghost->SetVisible(false);
    box(QString(), 11, 11);  // unnamed: never counts
    EXPECT_TRUE(form->mvIsIntersectsAny(player, nullptr));
    std::unique_ptr<toolkit::TStringList> hits(form->mvIsIntersectsList(player, nullptr));
    ASSERT_EQ(hits->Count(), 1);
    EXPECT_EQ(hits->Strings(0), QStringLiteral("Wall"));
    EXPECT_EQ(hits->Objects(0), form->FindComponent(QStringLiteral("Wall")));
    // No warning yet, because the player and the shown form are both visible.
    EXPECT_TRUE(dialogs.messages().isEmpty());

    EXPECT_FALSE(form->mvIsIntersectsWith(player, qobject_cast<toolkit::TControl *>(form->FindComponent(QStringLiteral("Far")))));
    // Invisible controls: the message, and the test still runs.
    EXPECT_TRUE(form->mvIsIntersectsWith(player, ghost));
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Controls Must Be Visible!")});

    // Another container: its children only.
    toolkit::TRectangle *room = box(QStringLiteral("Room"), 300, 300, 100, 100);
    // Inside sits at room coordinates 0..10. As the room's only child it has nothing else to hit;
    // Chair at 5..15 then overlaps it.
    toolkit::TRectangle *inside = box(QStringLiteral("Inside"), 0, 0, 10, 10, room);
    EXPECT_FALSE(form->mvIsIntersectsAny(inside, room));
    box(QStringLiteral("Chair"), 5, 5, 10, 10, room);
    EXPECT_TRUE(form->mvIsIntersectsAny(inside, room));
}

TEST_F(FormUtilities, GesturesAndParentsMoveAsAsked)
{
    form->mvSetTouchIG(1, nullptr);
    EXPECT_EQ(form->Touch()->InteractiveGestures(),
              toolkit::TTouchManager::TInteractiveGestures(toolkit::TTouchManager::igPan));
    // 99 is out of range, so the pan gesture from the previous call must survive.
    form->mvSetTouchIG(99, nullptr);
    EXPECT_EQ(form->Touch()->InteractiveGestures(),
              toolkit::TTouchManager::TInteractiveGestures(toolkit::TTouchManager::igPan));
    toolkit::TRectangle *shape = box(QStringLiteral("Shape"), 0, 0);
    // With a control given, that control's own touch manager changes, not the form's.
    form->mvSetTouchIG(0, shape);
    EXPECT_EQ(shape->Touch()->InteractiveGestures(),
              toolkit::TTouchManager::TInteractiveGestures(toolkit::TTouchManager::igZoom));

    toolkit::TRectangle *holder = box(QStringLiteral("Holder"), 0, 0);
    // mvGetChildEx moves the shape into the holder, and mvGetChild brings it back onto the form.
    form->mvGetChildEx(shape, holder);
    EXPECT_EQ(shape->Parent(), holder);
    form->mvGetChild(shape);
    EXPECT_EQ(shape->Parent(), form.data());
}

TEST_F(FormUtilities, AGridBindingIsMadeNamedReusedAndRemoved)
{
    platform::DataSet data;
    data.addFieldDef({QStringLiteral("Code"), platform::FieldType::Integer});
    data.open();
    auto *grid = static_cast<toolkit::TStringGrid *>(form->AddNewStringGrid(form, QStringLiteral("G")));
    // An empty name lets the link be named after grid G.
    form->AddNewGridBinding(grid, &data, QString());
    auto *link = qobject_cast<toolkit::TLinkGridToDataSource *>(form->FindComponent(QStringLiteral("GBindingLink")));
    auto *source = qobject_cast<toolkit::TBindSourceDB *>(form->FindComponent(QStringLiteral("BS_GBindingLink")));
    ASSERT_NE(link, nullptr);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(form->FormBindSourceDB, source);
    EXPECT_EQ(link->Category(), QStringLiteral("Quick Bindings"));
    EXPECT_EQ(link->GridControl(), grid);
    EXPECT_EQ(source->DataSet(), &data);
    // The same name again reuses the pair.
    const int count = form->ComponentCount();
    form->AddNewGridBinding(grid, &data, QStringLiteral("GBindingLink"));
    EXPECT_EQ(form->ComponentCount(), count);
    form->RemoveGridBinding(QStringLiteral("GBindingLink"));
    EXPECT_EQ(form->FindComponent(QStringLiteral("GBindingLink")), nullptr);
    EXPECT_EQ(form->FindComponent(QStringLiteral("BS_GBindingLink")), nullptr);
    EXPECT_EQ(form->ComponentCount(), count - 2);
    // Removing a name that was never bound must not throw.
    form->RemoveGridBinding(QStringLiteral("Missing"));
}

TEST_F(FormUtilities, DefaultCellDrawingPaintsRowsGreenOrGrey)
{
    auto *grid = static_cast<toolkit::TStringGrid *>(form->AddNewStringGrid(form, QStringLiteral("GrdState")));
    for (const char *header : {"Name", "State"}) {
        auto *column = new toolkit::TStringColumn(grid);
        column->SetHeader(QLatin1String(header));
        column->SetWidth(90);
        column->SetParent(grid);
    }
    // Rows 0 and 2 read open and row 1 reads done in the State column, which the settings use as
    // the control column.
    grid->SetRowCount(3);
    grid->SetRowHeight(25);
    for (int row = 0; row < 3; ++row)
        grid->SetCells(1, row, row == 1 ? QStringLiteral("done") : QStringLiteral("open"));
    host::TMVGridDefaultDrawCell *settings = form->FormGridDefaultDrawCell();
    settings->UseDefaultDrawCell = true;
    settings->ColorControlColID = 1;
    settings->ColorControlCellValue = QStringLiteral("done");
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form->window()));
    const QImage shot = grid->view()->grab().toImage();
    // The screenshot is kept in the build folder so the colours can be inspected when the checks
    // fail.
    shot.save(QStringLiteral(QT_TESTCASE_BUILDDIR "/basis_grid.png"));
    // Pixels are sampled in the first column at x 85, 3 pixels below the top of row 1 (green) and
    // of row 2 (grey); rows are 25 high and start below the header.
    const int header = grid->table()->horizontalHeader()->height();
    EXPECT_EQ(shot.pixelColor(85, header + 25 + 3), QColor(0x00, 0x80, 0x00));
    EXPECT_EQ(shot.pixelColor(85, header + 50 + 3), QColor(0x80, 0x80, 0x80));
}

TEST_F(FormUtilities, SQLDatesReadAndWrite)
{
    // Empty and blank text both give the no-date value without parsing.
    EXPECT_EQ(form->mvSQLDateTimeToDateTime(QString()), -693594.0);
    EXPECT_EQ(form->mvSQLDateTimeToDateTime(QStringLiteral("   ")), -693594.0);
    const double value = form->mvSQLDateTimeToDateTime(QStringLiteral("2024-03-09 14:13:14"));
    EXPECT_EQ(form->mvDateTimeToSQLStr(value), QStringLiteral("2024-03-09 14:13:14"));
    // The fraction .5925231 of a day is about 51194 seconds: 14 hours, 13 minutes and 14 seconds.
    EXPECT_NEAR(value, 45360.5925231, 1e-6);
    // A dotted text is not the SQL layout and must throw.
    EXPECT_THROW(form->mvSQLDateTimeToDateTime(QStringLiteral("09.03.2024")), rtl::EConvertError);
}

TEST_F(FormUtilities, GridDrawingSettingsTravelAsJSON)
{
    host::TMVGridDefaultDrawCell settings;
    // Keys are matched without regard to case and the unknown key x is dropped; JSON then writes
    // the canonical names in a fixed order.
    settings.SetJSON(QStringLiteral(R"({"usedefaultdrawcell":true,"ColorControlColID":2,"ColorControlCellValue":"ok","x":1})"));
    EXPECT_TRUE(settings.UseDefaultDrawCell);
    EXPECT_EQ(settings.ColorControlColID, 2);
    EXPECT_EQ(settings.JSON(),
              QStringLiteral(R"({"UseDefaultDrawCell":true,"ColorControlColID":2,"ColorControlCellValue":"ok"})"));
    // The exclusion list is matched without regard to case, so colorcontrolcolid leaves out
    // ColorControlColID.
    EXPECT_EQ(settings.ToJSON({QStringLiteral("colorcontrolcolid")}),
              QStringLiteral(R"({"UseDefaultDrawCell":true,"ColorControlCellValue":"ok"})"));
    toolkit::TMemoryStream stream;
    settings.SaveToJSONStream(&stream);
    host::TMVGridDefaultDrawCell copy;
    // The stream is rewound before reading because saving leaves the position at its end.
    stream.SetPosition(0);
    copy.LoadFromJSONStream(&stream);
    EXPECT_EQ(copy.JSON(), settings.JSON());
    const QString file = dir.filePath(QStringLiteral("grid.json"));
    settings.SaveToJSONFile(file);
    host::TMVGridDefaultDrawCell fromFile;
    fromFile.LoadFromJSONFile(file);
    EXPECT_EQ(fromFile.ColorControlCellValue, QStringLiteral("ok"));
    // A name that is no regular file is refused at once (a FIFO would wait
    // for a writer), a missing one as such.
    const QString fifo = dir.filePath(QStringLiteral("grid.fifo"));
    // mkfifo makes a named pipe; opening it for reading would block until a writer appears, so the
    // load must refuse it by its type.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The pipe must fail with kAccessDenied and the missing file with kFileNotFound, both as
    // EInOutError; reaching ADD_FAILURE means nothing was thrown.
    for (const auto &[name, code] : {std::pair{fifo, int(rtl::kAccessDenied)},
                                     std::pair{dir.filePath(QStringLiteral("none.json")), int(rtl::kFileNotFound)}}) {
        try {
            fromFile.LoadFromJSONFile(name);
            ADD_FAILURE() << name.toStdString();
        } catch (const rtl::EInOutError &error) {
            EXPECT_EQ(error.ErrorCode(), code) << name.toStdString();
        }
    }
    // Unfinished JSON must throw EConvertError rather than half-fill the settings.
    EXPECT_THROW(settings.SetJSON(QStringLiteral("[1,2")), rtl::EConvertError);
}

TEST(SearchFilter, ItemsStayWhenTheTextOccursInTheirDetailsOrCaption)
{
    // Each item has a list of detail texts and a caption; the details may be empty.
    const std::vector<host::TSearchItemTexts> items = {
        {{QStringLiteral("Apple"), QString()}, QStringLiteral("Fruit")},
        {{QString(), QString(), QStringLiteral("RED pepper")}, QStringLiteral("Veg")},
        {{}, QStringLiteral("Green APPLE juice")},
    };
    struct Case {
        const char *text;
        std::vector<bool> visible;
    };
    // The text is trimmed and compared without regard to case. Blank text shows every item. Apple
    // matches Apple and APPLE, red matches RED pepper, veg matches only the caption Veg, and kiwi
    // matches nothing.
    for (const Case &c : {Case{"", {true, true, true}}, Case{"   ", {true, true, true}},
                          Case{"apple", {true, false, true}}, Case{" red ", {false, true, false}},
                          Case{"veg", {false, true, false}}, Case{"kiwi", {false, false, false}}})
        EXPECT_EQ(host::SearchFilterVisibility(QLatin1String(c.text), items), c.visible) << c.text;
}

} // namespace
