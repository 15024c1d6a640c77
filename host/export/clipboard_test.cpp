// The clipboard as text: trimmed values, blanks leave it alone, numbers as
// the format settings write them.
#include "host/export/clipboard.h"

#include "host/binding/testsupport/binding_fixtures.h"

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

TEST(Clipboard, PutsTrimmedTextAndLeavesItAloneForBlanks)
{
    // Turkish settings write 1.5 as "1,5", so the numeric cases show that the clipboard text
    // follows the format settings.
    bindingtest::ScopedFormatSettings turkish(rtl::turkishFormatSettings());
    QClipboard *clipboard = QGuiApplication::clipboard();
    ASSERT_NE(clipboard, nullptr);
    // A known text is put there first, so the blank cases can show that the clipboard was left
    // untouched.
    clipboard->setText(QStringLiteral("before"));

    struct Case {
        QVariant value;
        QString onClipboard;
    };
    // The cases run in order, and each one sees what the earlier ones left.
    for (const Case &c : {Case{QStringLiteral("   \t "), QStringLiteral("before")}, Case{QVariant(), QStringLiteral("before")},
                          Case{QStringLiteral("  Sipariş #12\r\n"), QStringLiteral("Sipariş #12")},
                          Case{1.5, QStringLiteral("1,5")}, Case{42, QStringLiteral("42")}}) {
        host::SetClipboardValue(c.value);
        EXPECT_EQ(clipboard->text(), c.onClipboard) << c.value.toString().toStdString();
    }

    // The value starts as an int, so the type check shows it is replaced by a string; "42" is what
    // the last case put there.
    QVariant read = 7;
    host::GetClipboardValue(read);
    EXPECT_EQ(read.typeId(), QMetaType::QString);
    EXPECT_EQ(read.toString(), QStringLiteral("42"));
}
