/*
 * A table-driven check of ConvertClassUnitText in which each row pairs a unit with its exact
 * expected output. The rows cover two-line and one-line headers, LF input coming back with CRLF,
 * blank and comment lines inside the header, and non-ASCII text. They also cover three inputs
 * returned untouched: no class, the class line before the type line, and an empty name.
 */
#include "services/cloud/class_unit_text.h"

#include <gtest/gtest.h>

using services::ConvertClassUnitText;

TEST(ConvertClassUnitText, TheTypeHeaderBecomesLineCommentsAndNamesTheClass)
{
    const struct {
        const char *name;
        const char *unit;
        const char *expected;
    } rows[] = {
        {"type keyword, then the class line", "type\r\n  TShape = class(TObject)\r\n  end;",
         "{$CLASS TSHAPE}//type\r\n//  TShape = class(TObject)\r\n  end;\r\n"},
        {"header on one line", "  type TOne = class end;  ", "{$CLASS TONE}//type TOne = class end;\r\n"},
        {"LF line ends", "type\n TA = class\nend;", "{$CLASS TA}//type\r\n// TA = class\r\nend;\r\n"},
        {"lines between the type and the class line", "type\r\n\r\n  { shapes }\r\n  TB = class (* plain *)\r\nvar X;",
         "{$CLASS TB}//type\r\n//\r\n//  { shapes }\r\n//  TB = class (* plain *)\r\nvar X;\r\n"},
        {"no class declaration", "procedure Go; begin end;", "procedure Go; begin end;"},
        {"class line before the type line", "TA = class\ntype", "TA = class\ntype"},
        {"empty class name", "type\r\n = class", "type\r\n = class"},
        {"non-ASCII text kept", "type\r\n TÇ = class // şğü", "{$CLASS TÇ}//type\r\n// TÇ = class // şğü\r\n"},
    };
    // The row name is streamed into each failure so a failing row can be told apart.
    for (const auto &row : rows)
        EXPECT_EQ(ConvertClassUnitText(QString::fromUtf8(row.unit)).toStdString(), row.expected) << row.name;
}
