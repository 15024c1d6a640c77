/*
 * Checks language choice through ScopedUILanguage overrides: which half of a bilingual text each
 * language id gets, which template words turn Turkish and in what order, and that nested overrides
 * restore the outer one.
 */
#include "services/lang_texts.h"

#include <gtest/gtest.h>

using namespace services;

TEST(LangTextsTest, PickLangTextChoosesTheHalfOfTheUILanguage)
{
    const QString connection = QStringLiteral("Please check your internet connection|İnternet Bağlantınızı Kontrol Ediniz");
    // Each row sets the language for one call; an empty id and "en" both fall back to the English
    // half, and only the first bar splits, so "a|b|c" yields "b|c" on Turkish.
    const struct {
        const char *language;
        QString text;
        QString expected;
    } cases[] = {
        {"en", connection, QStringLiteral("Please check your internet connection")},
        {"tr", connection, QStringLiteral("İnternet Bağlantınızı Kontrol Ediniz")},
        {"tu", connection, QStringLiteral("İnternet Bağlantınızı Kontrol Ediniz")},
        {"", connection, QStringLiteral("Please check your internet connection")},
        {"tr", QStringLiteral("No bar here"), QStringLiteral("No bar here")},
        {"en", QStringLiteral("No bar here"), QStringLiteral("No bar here")},
        {"tr", QStringLiteral("a|b|c"), QStringLiteral("b|c")},
        {"en", QStringLiteral("a|b|c"), QStringLiteral("a")},
        {"tr", QStringLiteral("Only English|"), QString()},
    };
    for (const auto &c : cases) {
        // A new scope per row, so each row's override is removed before the next one is installed.
        ScopedUILanguage language(QString::fromLatin1(c.language));
        EXPECT_EQ(PickLangText(c.text), c.expected) << c.language << " " << c.text.toStdString();
    }
}

TEST(LangTextsTest, TemplateWordsBecomeTurkishOnlyOnATurkishUI)
{
    const QString text = QStringLiteral("Customer list of Group Items (TType, CustomField)");
    {
        ScopedUILanguage turkish(QStringLiteral("tr"));
        EXPECT_TRUE(IsTurkishUI());
        // Traced: "Customer" and "Group" become "Müşteri" and "Grup", "Item" inside "Items" gives
        // "Öğes", "TType" gives "Tip" and "Custom" inside "CustomField" gives "ÖzelField", while
        // "list" and "of" stay.
        EXPECT_EQ(TranslateTemplateWords(text), QStringLiteral("Müşteri list of Grup Öğes (Tip, ÖzelField)"));
        // A lowercase word is left alone because every replacement is case-sensitive.
        EXPECT_EQ(TranslateTemplateWords(QStringLiteral("customer")), QStringLiteral("customer"));
    }
    ScopedUILanguage english(QStringLiteral("en"));
    EXPECT_FALSE(IsTurkishUI());
    EXPECT_EQ(TranslateTemplateWords(text), text);
}

TEST(LangTextsTest, EveryTemplateWordInItsOrder)
{
    ScopedUILanguage turkish(QStringLiteral("tr"));
    const struct {
        const char *english;
        const char *turkish;
    } words[] = {
        {"Item", "Öğe"},       {"Product", "Ürün"}, {"Customer", "Müşteri"}, {"Task", "Görev"},
        {"Employee", "Çalışan"}, {"Member", "Üye"}, {"TType", "Tip"},        {"Group", "Grup"},
        {"Master", "Belge"},   {"Activity", "Aktivite"}, {"Custom", "Özel"}, {"Pollex", "Soru"},
    };
    for (const auto &word : words)
        EXPECT_EQ(TranslateTemplateWords(QString::fromUtf8(word.english)), QString::fromUtf8(word.turkish))
            << word.english;
    // One after the other: "Customer" goes before "Custom" could take its start.
    EXPECT_EQ(TranslateTemplateWords(QStringLiteral("CustomerCustom")), QStringLiteral("MüşteriÖzel"));
}

TEST(LangTextsTest, ScopesNestAndRestore)
{
    ScopedUILanguage outer(QStringLiteral("en"));
    {
        ScopedUILanguage inner(QStringLiteral("tr"));
        // The inner override hides the outer one; when the inner scope ends, its destructor
        // restores "en" rather than the system language.
        EXPECT_EQ(GetUILanguage(), QStringLiteral("tr"));
    }
    EXPECT_EQ(GetUILanguage(), QStringLiteral("en"));
}
