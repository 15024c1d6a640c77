// The shared behaviour of line lists, through a plain vector-backed one.

#include "toolkit/data/strings.h"
#include "toolkit/errors.h"

#include <gtest/gtest.h>

namespace toolkit {
namespace {

// A minimal storage for the shared code: lines in a vector, no objects beside them (getObject
// stays the base's nullptr), and a count of change notifications.
class TVectorStrings : public TStrings {
public:
    int Count() const override { return int(lines.size()); }
    std::vector<QString> lines;
    int changes = 0;

protected:
    QString get(int index) const override { return lines[std::size_t(index)]; }
    void put(int index, const QString &value) override { lines[std::size_t(index)] = value; }
    void insertAt(int index, const QString &value) override { lines.insert(lines.begin() + index, value); }
    void deleteAt(int index) override { lines.erase(lines.begin() + index); }
    void clearAll() override { lines.clear(); }
    // The base calls this once per edit, and during an update once at EndUpdate, so the tests
    // count notifications through it.
    void Changed() override { ++changes; }
};

TEST(Strings, TextSplitsAtEveryLineBreakAndJoinsWithCrLf)
{
    TVectorStrings s;
    // CR LF, a lone LF and a lone CR each end a line, and the final break adds no empty line; Text
    // then writes CR LF after every line, the last one included.
    s.SetText(QStringLiteral("a\r\nb\nc\rd\r\n"));
    EXPECT_EQ(s.toStringList(), QStringList({"a", "b", "c", "d"}));
    EXPECT_EQ(s.Text(), QStringLiteral("a\r\nb\r\nc\r\nd\r\n"));
    // Two LFs in a row give an empty line between them, and a last line without a break is still
    // kept.
    s.SetText(QStringLiteral("one\n\ntwo"));
    EXPECT_EQ(s.toStringList(), QStringList({"one", "", "two"}));
    s.SetText(QString());
    EXPECT_EQ(s.Count(), 0);
}

TEST(Strings, EditsIndexesAndChangeNotification)
{
    TVectorStrings s;
    EXPECT_EQ(s.Add(QStringLiteral("x")), 0);
    EXPECT_EQ(s.Add(QStringLiteral("Y")), 1);
    s.Insert(0, QStringLiteral("w"));
    // After the Insert the lines are w, x, Y: IndexOf ignores case, so "y" finds index 2.
    EXPECT_EQ(s.IndexOf(QStringLiteral("y")), 2);
    s.Delete(0);
    s.SetStrings(0, QStringLiteral("z"));
    EXPECT_EQ(s.Strings(0), QStringLiteral("z"));
    // Add, Add, Insert, Delete and SetStrings notify once each; IndexOf and Strings do not notify.
    EXPECT_EQ(s.changes, 5);
    EXPECT_THROW(s.Strings(2), EListError);
    // With two lines, index 5 is past the end, so Insert raises instead of appending.
    EXPECT_THROW(s.Insert(5, QString()), EListError);
    EXPECT_THROW(s.Delete(-1), EListError);

    s.changes = 0;
    s.BeginUpdate();
    s.Add(QStringLiteral("a"));
    s.Add(QStringLiteral("b"));
    // Changes made between BeginUpdate and EndUpdate do not notify; EndUpdate notifies once for
    // both.
    EXPECT_EQ(s.changes, 0);
    s.EndUpdate();
    EXPECT_EQ(s.changes, 1);
}

} // namespace
} // namespace toolkit
