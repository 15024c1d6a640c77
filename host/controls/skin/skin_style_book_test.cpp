// A form's style book reaches the controls that give their views a sheet of
// their own (skinned edits, the grid's header): a form text whose book
// restyles them shows the book's look, and without such rules they keep
// their own.

#include "host/controls/skin/skin_edit.h"
#include "toolkit/controls/layout.h"
#include "toolkit/controls/style_book.h"
#include "toolkit/controls/ux_grid.h"
#include "toolkit/forms/form.h"
#include "toolkit/streaming/class_table.h"
#include "toolkit/streaming/form_reader.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QImage>
#include <QTableView>

#include <gtest/gtest.h>

#include <memory>

using namespace host::controls;

namespace {

// The edits sit in a layout so the book has to be found up the parents; the
// materials and the grid's fixed layout ask for yellow, the book for others.
const char *const kSkinBookForm = R"(object SkinBookForm: TForm
  ClientWidth = 320
  ClientHeight = 240
  StyleBook = Book
  object Book: TStyleBook
    StyleSheet = %1
  end
  object Box: TLayout
    Size.Width = 320
    Size.Height = 80
    object Who: TSkinFMXEdit
      Size.Width = 120
      Size.Height = 30
      SelfOwnMaterial.IsTransparent = False
      SelfOwnMaterial.BackColor.IsFill = True
      SelfOwnMaterial.BackColor.FillColor = xFFFFFF00
    end
    object Born: TSkinFMXDateEdit
      Position.X = 150
      Size.Width = 120
      Size.Height = 30
      SelfOwnMaterial.IsTransparent = False
      SelfOwnMaterial.BackColor.IsFill = True
      SelfOwnMaterial.BackColor.FillColor = xFFFFFF00
    end
  end
  object Rows: TUxGrid
    Position.Y = 100
    Size.Width = 300
    Size.Height = 120
    Appearance.FixedLayout.FillColor = xFFFFFF00
    object Col1: TStringColumn
    end
  end
end
)";

// Quoted because the form text carries the sheet as a quoted string. The test that sets the book
// directly strips the quotes with mid.
const QString kRestyling = QStringLiteral("'QLineEdit { background: #ff0000; } QDateEdit { background: #0000ff; }"
                                          " QHeaderView::section { background: #00ff00; }'");
// Rules for none of them: their own look stays.
const QString kUnrelated = QStringLiteral("'QPushButton { background: #ff0000; }'");

// Builds a fresh form from the form text with the given sheet and shows it, so every view exists
// and can be grabbed.
struct SkinBookScreen {
    explicit SkinBookScreen(const QString &sheet)
    {
        // The function-local static makes class registration run only once, however many screens
        // the tests build.
        static const bool registered = (toolkit::RegisterClasses({&TSkinFMXEdit::staticMetaObject,
                                                                  &TSkinFMXDateEdit::staticMetaObject,
                                                                  &toolkit::TUxGrid::staticMetaObject,
                                                                  &toolkit::TStringColumn::staticMetaObject}),
                                        true);
        (void)registered;
        form = std::make_unique<toolkit::TForm>();
        // %1 in the form text is the book's StyleSheet value.
        toolkit::ReadComponentText(form.get(), QString::fromUtf8(kSkinBookForm).arg(sheet));
        form->Show();
    }

    template <class T> T &part(const char *name) const
    {
        auto *found = qobject_cast<T *>(form->FindComponent(QString::fromLatin1(name)));
        // EXPECT rather than ASSERT, because gtest's ASSERT only works in functions returning
        // void. The failure is still reported with the missing name.
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }

    // A point of each widget's face that no text or border covers.
    QRgb editFace() const { return part<TSkinFMXEdit>("Who").view()->grab().toImage().pixel(100, 15); }
    QRgb dateFace() const { return part<TSkinFMXDateEdit>("Born").view()->grab().toImage().pixel(92, 4); }
    QRgb headerFace() const
    {
        QHeaderView *header = part<toolkit::TUxGrid>("Rows").table()->horizontalHeader();
        const QImage image = header->grab().toImage();
        return image.pixel(20, image.height() / 2);
    }

    std::unique_ptr<toolkit::TForm> form;
};

constexpr QRgb kYellow = qRgb(255, 255, 0);

} // namespace

TEST(SkinStyleBook, TheFormsBookHasTheLastWordOverOwnSheets)
{
    // Each case names the expected face colors of the edit, the date edit and the grid header.
    struct Case {
        const char *what;
        QString sheet;
        QRgb edit, date, header;
    };
    const Case cases[] = {
        {"book restyles them", kRestyling, qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(0, 255, 0)},
        {"book says nothing of them", kUnrelated, kYellow, kYellow, kYellow},
    };
    // Each case builds its own screen, so the two sheets never share a form.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const SkinBookScreen screen(c.sheet);
        EXPECT_EQ(screen.editFace(), c.edit);
        EXPECT_EQ(screen.dateFace(), c.date);
        EXPECT_EQ(screen.headerFace(), c.header);
    }
}

TEST(SkinStyleBook, ABookRewrittenLaterReachesControlsAlreadyShown)
{
    // Starts from a book that says nothing of the controls, so the yellow read first proves the
    // material's sheet is in force before the rewrite.
    const SkinBookScreen screen(kUnrelated);
    ASSERT_EQ(screen.editFace(), kYellow);
    auto &book = screen.part<toolkit::TStyleBook>("Book");
    // mid drops the surrounding single quotes that only the form text needed.
    book.SetStyleSheet(kRestyling.mid(1, kRestyling.size() - 2));
    EXPECT_EQ(screen.editFace(), qRgb(255, 0, 0));
    EXPECT_EQ(screen.dateFace(), qRgb(0, 0, 255));
    EXPECT_EQ(screen.headerFace(), qRgb(0, 255, 0));

    // The material changing afterwards does not take the book's word away.
    screen.part<TSkinFMXEdit>("Who").SelfOwnMaterial()->BackColor()->SetFillColor(0xFF00FFFFu);
    EXPECT_EQ(screen.editFace(), qRgb(255, 0, 0));
    // Clearing the book brings back the material's current fill, the cyan set while the book
    // ruled, not the yellow read at first. The header returns to its fixed layout's yellow.
    book.SetStyleSheet(QString());
    EXPECT_EQ(screen.editFace(), qRgb(0, 255, 255));
    EXPECT_EQ(screen.headerFace(), kYellow);
}

TEST(SkinStyleBook, ControlsMovedOntoTheFormTakeItsBook)
{
    const SkinBookScreen screen(kRestyling);
    // The controls are owned by the screen's form but parented to a form without a book, so they
    // first show their own yellow.
    toolkit::TForm elsewhere;
    auto *edit = new TSkinFMXEdit(screen.form.get());
    edit->SetParent(&elsewhere);
    edit->SetBounds(0, 0, 120, 30);
    edit->SelfOwnMaterial()->SetIsTransparent(false);
    edit->SelfOwnMaterial()->BackColor()->SetIsFill(true);
    edit->SelfOwnMaterial()->BackColor()->SetFillColor(0xFFFFFF00u);
    auto *grid = new toolkit::TUxGrid(screen.form.get());
    grid->SetParent(&elsewhere);
    grid->Appearance()->FixedLayout()->SetFillColor(0xFFFFFF00u);
    grid->resetCells({QString()}, 1);
    const auto face = [](QWidget *view, QPoint at) { return view->grab().toImage().pixel(at); };
    QHeaderView *header = grid->table()->horizontalHeader();
    ASSERT_EQ(face(edit->view(), {100, 15}), kYellow);
    ASSERT_EQ(face(header, {20, header->height() / 2}), kYellow);

    // The edit goes into the layout, so the book must be found up through its new parents. The
    // grid goes straight onto the form.
    edit->SetParent(&screen.part<toolkit::TLayout>("Box"));
    grid->SetParent(screen.form.get());
    // The same views now show the book's colors, so moving a control restyles its existing view
    // rather than waiting for a new one.
    EXPECT_EQ(face(edit->view(), {100, 15}), qRgb(255, 0, 0));
    EXPECT_EQ(face(header, {20, header->height() / 2}), qRgb(0, 255, 0));
}
