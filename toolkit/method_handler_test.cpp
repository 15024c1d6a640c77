// Handlers that stand for methods: made in code from a member function, or
// bound by name from a form text to an invokable method of the form,
// whatever the event's parameters. Both kinds have the method's name as
// identity, so a form written back names them.

#include "toolkit/controls/button.h"
#include "toolkit/controls/shapes.h"
#include "toolkit/errors.h"
#include "toolkit/events.h"
#include "toolkit/forms/form.h"
#include "toolkit/streaming/class_table.h"
#include "toolkit/streaming/form_reader.h"
#include "toolkit/streaming/form_writer.h"

#include "toolkit/testsupport/qt_print.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QWindow>

namespace toolkit {

// A designed form whose handlers have the platform's signatures.
class TMethodHandlerTestForm : public TForm {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TMethodHandlerTestForm(toolkit::TComponent *AOwner = nullptr) : TForm(AOwner) {}

    Q_INVOKABLE void OkClick(QObject *Sender) { heard << QStringLiteral("click ") + senderName(Sender); }
    Q_INVOKABLE void PadMouseDown(QObject *Sender, toolkit::TMouseButton Button, toolkit::TShiftState Shift, float X,
                                  float Y)
    {
        Q_UNUSED(Shift);
        heard << QStringLiteral("down %1 %2 %3,%4")
                     .arg(senderName(Sender))
                     .arg(Button == TMouseButton::mbLeft ? QStringLiteral("left") : QStringLiteral("other"))
                     .arg(X)
                     .arg(Y);
    }
    Q_INVOKABLE void FormCloseQuery(QObject *Sender, bool &CanClose)
    {
        Q_UNUSED(Sender);
        heard << QStringLiteral("close query");
        CanClose = allowClose;
    }
    // The key arrives as the platform's typedef of it, as in every screen.
    Q_INVOKABLE void FormKeyDown(QObject *Sender, quint16 &Key, QChar &KeyChar, toolkit::TShiftState Shift)
    {
        Q_UNUSED(Sender);
        Q_UNUSED(KeyChar);
        Q_UNUSED(Shift);
        heard << QStringLiteral("key %1").arg(Key);
    }
    // Takes a button: a click of any other control arrives as nil.
    Q_INVOKABLE void ButtonOnlyClick(toolkit::TButton *Sender) { heard << QStringLiteral("button ") + senderName(Sender); }
    void Plain() { heard << QStringLiteral("plain"); }

    QStringList heard;
    bool allowClose = false;

private:
    static QString senderName(QObject *sender)
    {
        auto *component = qobject_cast<TComponent *>(sender);
        return component ? component->Name() : QStringLiteral("nil");
    }
};

namespace {

const char *const kHandlerForm = R"(object HandlerForm: TMethodHandlerTestForm
  ClientWidth = 200
  ClientHeight = 120
  OnCloseQuery = FormCloseQuery
  OnKeyDown = FormKeyDown
  object Ok: TButton
    Position.X = 10
    Position.Y = 10
    OnClick = okclick
  end
  object Pad: TRectangle
    Position.X = 100
    Position.Y = 10
    HitTest = True
    OnMouseDown = PadMouseDown
    OnClick = ButtonOnlyClick
  end
end
)";

class MethodHandlers : public ::testing::Test {
protected:
    MethodHandlers() { RegisterClass(&TMethodHandlerTestForm::staticMetaObject); }
};

TEST_F(MethodHandlers, AFormTextBindsEveryKindOfEventToTheFormsMethodsThroughTheWindow)
{
    TMethodHandlerTestForm form;
    ReadComponentText(&form, QString::fromUtf8(kHandlerForm));
    form.Show();
    QWindow *window = form.window()->windowHandle();
    ASSERT_NE(window, nullptr);

    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(105, 13));
    QTest::keyClick(window, Qt::Key_Escape);
    // A close the handler refuses leaves the form open: the answer reaches
    // the caller through the method's reference parameter.
    form.Close();
    EXPECT_TRUE(form.Visible());
    form.allowClose = true;
    form.Close();
    EXPECT_FALSE(form.Visible());

    EXPECT_EQ(form.heard, (QStringList{QStringLiteral("click Ok"), QStringLiteral("down Pad left 5,3"),
                                       QStringLiteral("button nil"), QStringLiteral("key 27"),
                                       QStringLiteral("close query"),
                                       QStringLiteral("close query")}));
}

TEST_F(MethodHandlers, AMethodWhoseParametersDoNotFitTheEventIsNotFound)
{
    const struct {
        const char *handler;
        const char *message;
    } rows[] = {
        // One object, where a mouse event passes five values.
        {"OnMouseDown = OkClick", "Error reading Ok.OnMouseDown: Method OkClick not found (line 3, column 5)"},
        // A close query's answer, where a click passes the sender only.
        {"OnClick = FormCloseQuery", "Error reading Ok.OnClick: Method FormCloseQuery not found (line 3, column 5)"},
        // Not invokable: code may bind it, a form text may not.
        {"OnClick = Plain", "Error reading Ok.OnClick: Method Plain not found (line 3, column 5)"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.handler);
        TMethodHandlerTestForm form;
        const QString text = QStringLiteral("object F: TMethodHandlerTestForm\n  object Ok: TButton\n    %1\n  end\nend\n")
                                 .arg(QLatin1String(row.handler));
        try {
            ReadComponentText(&form, text);
            ADD_FAILURE() << "read without error";
        } catch (const EReadError &error) {
            EXPECT_EQ(error.message(), QLatin1String(row.message));
        }
        EXPECT_EQ(form.FindComponent(QStringLiteral("Ok")), nullptr);
    }
}

TEST_F(MethodHandlers, AMemberHandlerIsTheSameHandlerAsTheNameBindsAndIsWrittenByIt)
{
    TMethodHandlerTestForm form;
    form.SetName(QStringLiteral("HandlerForm"));
    auto *button = new TButton(&form);
    button->SetName(QStringLiteral("Ok"));
    button->SetParent(&form);

    // A method taking the event's parameters, and one taking none.
    button->OnClick = MethodHandler<TNotifyEvent>(&form, &TMethodHandlerTestForm::OkClick, QStringLiteral("OkClick"));
    form.OnCloseQuery = MethodHandler<TCloseQueryEvent>(&form, &TMethodHandlerTestForm::Plain, QStringLiteral("Plain"));
    button->Click();
    bool canClose = true;
    (void)form.OnCloseQuery.fire(&form, canClose);
    EXPECT_EQ(form.heard, (QStringList{QStringLiteral("click Ok"), QStringLiteral("plain")}));

    TButton byName(nullptr);
    ASSERT_TRUE(byName.OnClick.bindMethod(&form, QStringLiteral("OkClick")));
    EXPECT_TRUE(byName.OnClick.handler() == button->OnClick.handler());
    EXPECT_TRUE(WriteComponentText(&form).contains(QStringLiteral("OnClick = OkClick")));
}

TEST_F(MethodHandlers, AHandlerOfAFreedFormDoesNothing)
{
    auto form = std::make_unique<TMethodHandlerTestForm>();
    TButton inCode(nullptr), byName(nullptr);
    inCode.OnClick = MethodHandler<TNotifyEvent>(form.get(), &TMethodHandlerTestForm::OkClick, QStringLiteral("OkClick"));
    ASSERT_TRUE(byName.OnClick.bindMethod(form.get(), QStringLiteral("OkClick")));
    form.reset();
    EXPECT_FALSE(inCode.OnClick.assigned());
    EXPECT_FALSE(byName.OnClick.assigned());
    inCode.Click();
    byName.Click();
}

} // namespace
} // namespace toolkit

#include "method_handler_test.moc"
