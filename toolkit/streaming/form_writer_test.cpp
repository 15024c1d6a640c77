// Writing components as a form text: what a form shows through its
// properties is written where it belongs, once.

#include "toolkit/controls/button.h"
#include "toolkit/forms/form.h"
#include "toolkit/streaming/form_writer.h"

#include "toolkit/testsupport/qt_print.h"

#include <gtest/gtest.h>

namespace toolkit {

// A form that shows components through read-only properties: one of its
// parts, and itself.
class TFormShowingParts : public TForm {
    Q_OBJECT
    Q_PROPERTY(toolkit::TComponent *Itself READ itself)
    Q_PROPERTY(toolkit::TButton *SaveButton READ saveButton)

public:
    Q_INVOKABLE explicit TFormShowingParts(toolkit::TComponent *AOwner = nullptr) : TForm(AOwner)
    {
        save_ = new TButton(this);
        save_->SetName(QStringLiteral("Save"));
        save_->SetParent(this);
        save_->SetText(QStringLiteral("Save"));
    }
    TComponent *itself() { return this; }
    TButton *saveButton() const { return save_; }

private:
    TButton *save_;
};

namespace {

TEST(FormWriter, ComponentsBehindReadOnlyPropertiesAreWrittenOnceWhereTheirOwnerWritesThem)
{
    TFormShowingParts form;
    form.SetName(QStringLiteral("Showing"));
    EXPECT_EQ(WriteComponentText(&form), QStringLiteral("object Showing: TFormShowingParts\n"
                                                        "  object Save: TButton\n"
                                                        "    TabOrder = 0\n"
                                                        "    Text = 'Save'\n"
                                                        "  end\n"
                                                        "end\n"));
}

} // namespace
} // namespace toolkit

#include "form_writer_test.moc"
