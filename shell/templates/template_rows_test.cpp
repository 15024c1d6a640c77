/*
 * Checks the list-row helpers against JSON-backed datasets and literal inputs. rows() parses a
 * JSON array into a query and puts it on the first record, because ReadListRow reads the dataset's
 * current row. The mapping test is table-driven: each case gives the JSON, the picture flag, the
 * size suffix and the whole expected row, and SCOPED_TRACE names the failing case. The other tests
 * pin the error for a missing kind column, the symbol colours, the link rewrites, the back-form
 * filter text, the sort choices, the ORDER BY clause and the direction flip.
 */
#include "shell/templates/template_rows.h"

#include "services/cloud/query_result.h"
#include "services/json_query.h"
#include "services/lang_texts.h"

#include <gtest/gtest.h>

namespace shell::templates {
namespace {

std::unique_ptr<services::TMvJSONQuery> rows(const char *json)
{
    auto query = services::JSONToQuery(QString::fromUtf8(json));
    query->first();
    return query;
}

TEST(TemplateRows, RowMappingTable)
{
    const TKindFieldNames items = KindFieldNames(QStringLiteral("Item"));
    struct Case {
        const char *what;
        const char *json;
        bool imageInList;
        QString size;
        TPListViewInfo expected;
    };
    // Expected rows follow the TPListViewInfo declaration order, including the empty
    // Rec_MAINLISTVIEWHTML before Rec_FOOTERTEXT; ReadListRow never fills that field and the loop
    // never compares it.
    const Case cases[] = {
        {"every view column", R"([{"Item_GUID":"G1","Item_Name":"Bolt","Item_Code":"B-1","MAINVIEW_TEXT":"Main",
           "MAINVIEW_SUBTEXT":"Sub","MAINVIEW_TOPTEXT":"Top","MAINVIEW_CENTERTEXT":"Center",
           "MAINVIEW_BOTTOMTEXT":"Bottom","MAINVIEW_IMAGE":"clCRed","MAINVIEW_FOOTERTEXT":"Foot",
           "MetaFile_LINK":"https://m/p/ABC.jpg"}])",
         true, QStringLiteral("_200"),
         {"G1", "Bolt", "B-1", "Main", "Sub", "Top", "Center", "Bottom", "clCRed", "https://m/p/ABC_200.JPG", "", "Foot"}},
        {"no view columns: the name is the main text", R"([{"Item_GUID":"G2","Item_Name":"Nut","Item_Code":"N"}])",
         true, QString(), {"G2", "Nut", "N", "Nut", "", "", "", "", "", "", "", ""}},
        {"empty main text takes the name", R"([{"Item_GUID":"G3","Item_Name":"Nail","Item_Code":"","MAINVIEW_TEXT":""}])",
         false, QString(), {"G3", "Nail", "", "Nail", "", "", "", "", "", "", "", ""}},
        {"link read only with pictures in the list",
         R"([{"Item_GUID":"G4","Item_Name":"X","Item_Code":"C","MetaFile_LINK":"https://m/a.jpg"}])", false,
         QStringLiteral("_200"), {"G4", "X", "C", "X", "", "", "", "", "", "", "", ""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The unique_ptr keeps the query alive for the whole case while ReadListRow reads from it.
        const auto query = rows(c.json);
        const TPListViewInfo row = ReadListRow(*query, items, c.imageInList, c.size);
        const TPListViewInfo &e = c.expected;
        EXPECT_EQ(row.Rec_GUID, e.Rec_GUID);
        EXPECT_EQ(row.Rec_Name, e.Rec_Name);
        EXPECT_EQ(row.Rec_Code, e.Rec_Code);
        EXPECT_EQ(row.Rec_TEXT, e.Rec_TEXT);
        EXPECT_EQ(row.Rec_SUBTEXT, e.Rec_SUBTEXT);
        EXPECT_EQ(row.Rec_TOPTEXT, e.Rec_TOPTEXT);
        EXPECT_EQ(row.Rec_CENTERTEXT, e.Rec_CENTERTEXT);
        EXPECT_EQ(row.Rec_BOTTOMTEXT, e.Rec_BOTTOMTEXT);
        EXPECT_EQ(row.Rec_SYMBOLIMAGE, e.Rec_SYMBOLIMAGE);
        EXPECT_EQ(row.Rec_MetaFile_LINK, e.Rec_MetaFile_LINK);
        EXPECT_EQ(row.Rec_FOOTERTEXT, e.Rec_FOOTERTEXT);
        // DetailText joins GUID and code with ';': "G1;B-1" in the first case and "G3;" for the
        // empty code of the third.
        EXPECT_EQ(row.DetailText(), e.Rec_GUID + u';' + e.Rec_Code);
    }
}

TEST(TemplateRows, MissingKindColumnRaisesTheDatasetError)
{
    // The row has GUID and name but no code, so the first read that fails is Item_Code, and the
    // message names that column.
    const auto query = rows(R"([{"Item_GUID":"G1","Item_Name":"Bolt"}])");
    try {
        ReadListRow(*query, KindFieldNames(QStringLiteral("Item")), false, QString());
        // Reached only when ReadListRow returns without throwing.
        FAIL() << "no error";
    } catch (const rtl::Exception &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Field 'Item_Code' not found"));
    }
}

TEST(TemplateRows, SymbolIndexAndImages)
{
    EXPECT_EQ(SymbolIndex(QStringLiteral("clCBlue")), 0);
    EXPECT_EQ(SymbolIndex(QStringLiteral("clCGreen")), 1);
    EXPECT_EQ(SymbolIndex(QStringLiteral("clCRed")), 2);
    EXPECT_EQ(SymbolIndex(QStringLiteral("clCYellow")), 3);
    // Matching is case-sensitive, so a lowercase word falls back to blue, as does an empty text.
    EXPECT_EQ(SymbolIndex(QStringLiteral("clcred")), 0);
    EXPECT_EQ(SymbolIndex(QString()), 0);
    ASSERT_EQ(SymbolImages().size(), 4u);
    // The centre pixel (8, 8) lies well inside the inset circle, so it carries the opaque brush
    // colour, and index 2 is red.
    EXPECT_EQ(QColor(SymbolImages()[2].pixel(8, 8)), QColor(0xFF, 0, 0));
    EXPECT_EQ(SymbolImages()[0].size(), QSize(16, 16));
}

TEST(TemplateRows, ThumbnailAndFullSizeLinks)
{
    EXPECT_EQ(ThumbnailLink(QStringLiteral("https://m/A1.jpg"), QStringLiteral("_200")),
              QStringLiteral("https://m/A1_200.JPG"));
    // Only a lowercase ".jpg" is rewritten; an uppercase extension stays as given.
    EXPECT_EQ(ThumbnailLink(QStringLiteral("https://m/A1.JPG"), QStringLiteral("_200")),
              QStringLiteral("https://m/A1.JPG"));
    // An empty suffix still uppercases the extension.
    EXPECT_EQ(ThumbnailLink(QStringLiteral("https://m/A1.jpg"), QString()), QStringLiteral("https://m/A1.JPG"));
    // Cutting at the first "_" and adding ".jpg" undoes the thumbnail rewrite.
    EXPECT_EQ(FullSizePictureLink(QStringLiteral("https://m/A1_200.JPG")), QStringLiteral("https://m/A1.jpg"));
    EXPECT_EQ(FullSizePictureLink(QStringLiteral("https://m/A1.jpg")), QStringLiteral("https://m/A1.jpg"));
}

TEST(TemplateRows, BackFormFilterOptions)
{
    const TKindFieldNames items = KindFieldNames(QStringLiteral("Item"));
    // A single quote in the GUID checks the quoting, which doubles it to 'O''B'.
    const QString guid = QStringLiteral("O'B");
    EXPECT_EQ(BackFormRecordFilter(items, QString(), host::ffoDoFilter), QString());
    // ffoNoFilter still gives the base non-null condition, not an empty filter.
    EXPECT_EQ(BackFormRecordFilter(items, guid, host::ffoNoFilter), QStringLiteral(" NOT Item_GUID IS NULL "));
    EXPECT_EQ(BackFormRecordFilter(items, guid, host::ffoDoFilter),
              QStringLiteral(" NOT Item_GUID IS NULL  AND Rec_Reference_GUID='O''B'"));
    EXPECT_EQ(BackFormRecordFilter(items, guid, host::ffoDoFilterWithEmpty),
              QStringLiteral(" NOT Item_GUID IS NULL  AND (Rec_Reference_GUID='O''B' OR Rec_Reference_GUID IS NULL)"));
}

TEST(TemplateRows, SortChoicesFromDefinitionsOrDefaults)
{
    const TKindFieldNames items = KindFieldNames(QStringLiteral("Item"));
    // The pairs are given without braces, as the definitions text holds them; the caption "Code"
    // has no language split and comes back as written, and the written order puts Item_Code first.
    const auto two = SortChoices(QStringLiteral(R"("Item_Code":"Code","Item_Name":"Name")"), QStringLiteral("Item"), items);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].Caption, QStringLiteral("Code"));
    EXPECT_EQ(two[0].Field, QStringLiteral("Item_Code"));
    EXPECT_EQ(two[1].Field, QStringLiteral("Item_Name"));

    // Both an empty text and one that is not JSON fall back to the name and code defaults.
    for (const QString &defs : {QString(), QStringLiteral("not json")}) {
        const auto defaults = SortChoices(defs, QStringLiteral("Item"), items);
        ASSERT_EQ(defaults.size(), 2u);
        EXPECT_EQ(defaults[0].Caption, QStringLiteral("Item Name"));
        EXPECT_EQ(defaults[0].Field, QStringLiteral("Item_Name"));
        EXPECT_EQ(defaults[1].Caption, QStringLiteral("Item Code"));
    }
    // The language switch comes after the English checks, so only the last check sees Turkish: the
    // prefix is translated and the Turkish half of " Name| İsim" is picked.
    const services::ScopedUILanguage turkish(QStringLiteral("tr"));
    EXPECT_EQ(SortChoices(QString(), QStringLiteral("Item"), items)[0].Caption, QStringLiteral("Öğe İsim"));
}

TEST(TemplateRows, SortClauseAndDirection)
{
    EXPECT_EQ(SortOrderClause(QStringLiteral("Item_Name"), QStringLiteral(":A")), QStringLiteral(" ORDER BY Item_Name"));
    EXPECT_EQ(SortOrderClause(QStringLiteral("Item_Name"), QStringLiteral(":D")),
              QStringLiteral(" ORDER BY Item_Name DESC"));
    EXPECT_EQ(SortOrderClause(QString(), QStringLiteral(":D")), QString());
    EXPECT_EQ(FlippedSortTag(QStringLiteral(":D")), QStringLiteral(":A"));
    EXPECT_EQ(FlippedSortTag(QStringLiteral(":A")), QStringLiteral(":D"));
    // An empty tag flips to ":D", the same as ":A".
    EXPECT_EQ(FlippedSortTag(QString()), QStringLiteral(":D"));
}

} // namespace
} // namespace shell::templates
