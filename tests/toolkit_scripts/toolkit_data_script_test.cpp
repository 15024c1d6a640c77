// Base-language scripts using the toolkit's data side: a grid and a list
// view built from a dataset and read back as the user sees them, the
// dataset's own members, string lists, JSON values, and the errors scripts
// get for bad indexes and bad JSON.

#include "tests/toolkit_scripts/script_fixture.h"

#include "engine/compiler/script.h"
#include "engine/registry/conversions.h"
#include "engine/registry/errors.h"
#include "engine/vm/virtual_machine.h"
#include "languages/app_scripter.h"

#include "platform/dataset.h"
#include "toolkit/forms/application.h"
#include "toolkit/forms/form.h"

#include <gtest/gtest.h>

namespace {

class ToolkitDataScript : public ToolkitScriptFixture {
protected:
    // The base SetUp runs first, so the toolkit and align constants exist before the locate
    // options and Customers are added.
    void SetUp() override
    {
        ToolkitScriptFixture::SetUp();
        // The locate options of the host's constants (ordinals of the set).
        scripter.AddConstant(QStringLiteral("loCaseInsensitive"), engine::Value::makeInteger(0));
        scripter.AddConstant(QStringLiteral("loPartialKey"), engine::Value::makeInteger(1));

        customers.addFieldDef({QStringLiteral("Code"), platform::FieldType::Integer});
        customers.addFieldDef({QStringLiteral("Name"), platform::FieldType::String, 40});
        // open comes after the field definitions and before the appends; rows are added in code
        // order, so rows 0 to 2 are Ada (7), Alan (11) and Grace (13).
        customers.open();
        for (const auto &[code, name] : std::vector<std::pair<int, QString>>{{7, "Ada"}, {11, "Alan"}, {13, "Grace"}}) {
            customers.append();
            customers.fieldByName(QStringLiteral("Code")).setAsInteger(code);
            customers.fieldByName(QStringLiteral("Name")).setAsString(name);
            customers.post();
        }
        // Leaves the cursor on the first row, where each test starts.
        customers.first();
        scripter.AddObject(QStringLiteral("Customers"), &customers);
    }

    void TearDown() override
    {
        // The grid test's script owns its form by Application under this name; deleting it here
        // stops a later test from finding a stale form, and tests that made no form find nothing.
        if (QObject *form = toolkit::Application()->FindComponent(QStringLiteral("CustomerForm")))
            delete form;
    }

    // Converts the script's result with VariantToStr, so numbers are compared as text, e.g. 203.
    QString text(const QString &source) { return engine::VariantToStr(run(source)); }

    platform::DataSet customers;
};

TEST_F(ToolkitDataScript, AGridAndAListViewShowTheRowsOfADataset)
{
    run(QStringLiteral(R"(
var F, Source, GridLink, ListLink, Grid, List;
begin
  F := TForm.Create(Application);
  F.Name := 'CustomerForm';
  F.ClientWidth := 500;
  F.ClientHeight := 300;
  Grid := TStringGrid.Create(F);
  Grid.Name := 'CustomerGrid';
  Grid.Parent := F;
  Grid.Width := 250;
  Grid.Align := alLeft;
  List := TListView.Create(F);
  List.Name := 'CustomerList';
  List.Parent := F;
  List.Align := alClient;
  Source := TBindSourceDB.Create(F);
  Source.DataSet := Customers;
  GridLink := TLinkGridToDataSource.Create(F);
  GridLink.Category := 'Quick Bindings';
  GridLink.DataSource := Source;
  GridLink.GridControl := Grid;
  ListLink := TLinkListControlToField.Create(F);
  ListLink.DataSource := Source;
  ListLink.FieldName := 'Name';
  ListLink.Control := List;
  Customers.Last;
end.)"));
    // Each read appends an expression and "; end." to this prefix, so every check is a fresh
    // script that looks up the form and controls by name again.
    const QString prefix = QStringLiteral(R"(
var F, Grid, List;
begin
  F := Application.FindComponent('CustomerForm');
  Grid := F.FindComponent('CustomerGrid');
  List := F.FindComponent('CustomerList');
  Result := )");
    auto read = [&](const char *expression) { return text(prefix + QLatin1String(expression) + QStringLiteral("; end.")); };
    // Two columns (Code, Name) and three rows give 2 * 100 + 3 = 203.
    EXPECT_EQ(read("Grid.ColumnCount * 100 + Grid.RowCount"), QStringLiteral("203"));
    EXPECT_EQ(read("Grid.Columns[1].Header"), QStringLiteral("Name"));
    // Cells take the column first: column 1 is Name and row 2 is Grace.
    EXPECT_EQ(read("Grid.Cells[1, 2]"), QStringLiteral("Grace"));
    EXPECT_EQ(read("Grid.Cells[0, 1]"), QStringLiteral("11"));
    // The building script ended with Customers.Last, so the grid's row is 2 and the list's
    // selection is Grace.
    EXPECT_EQ(read("Grid.Row"), QStringLiteral("2"));
    EXPECT_EQ(read("List.Items.Count"), QStringLiteral("3"));
    EXPECT_EQ(read("List.Items.Item[1].Text"), QStringLiteral("Alan"));
    EXPECT_EQ(read("List.Selected.Text"), QStringLiteral("Grace"));
    // Rows change: both show it.
    run(QStringLiteral("begin Customers.First; Customers.Edit; Customers.FieldByName('Name').AsString := 'Ada L.'; Customers.Post; end."));
    EXPECT_EQ(read("Grid.Cells[1, 0] + '/' + List.Items.Item[0].Text"), QStringLiteral("Ada L./Ada L."));
    // Customers.First in the editing script moved the cursor to row 0, so 0 * 10 + 0 = 0.
    EXPECT_EQ(read("Grid.Row * 10 + List.ItemIndex"), QStringLiteral("0"));
    // Out-of-range indexes in the grid and in the list items give the list-bounds error naming the
    // index.
    EXPECT_TRUE(failure(prefix + QStringLiteral("Grid.Cells[99, 99]; end.")).contains(QStringLiteral("List index out of bounds (99)")));
    EXPECT_TRUE(failure(prefix + QStringLiteral("List.Items.Item[-1].Text; end.")).contains(QStringLiteral("List index out of bounds (-1)")));
    // The items answer through their default property too.
    EXPECT_EQ(text(QStringLiteral("var L, I; begin L := Application.FindComponent('CustomerForm').FindComponent('CustomerList'); I := L.Items; Result := I[2].Text; end.")),
              QStringLiteral("Grace"));
}

TEST_F(ToolkitDataScript, TheDataSetMembersScriptsUse)
{
    // Walks the rows with Eof and Next, then Locate with both options matches 'GRA' against Grace;
    // Customers['Name'] and Fields[0] read the located row, giving "Grace at 13".
    EXPECT_EQ(text(QStringLiteral(R"(
var S;
begin
  S := '';
  Customers.First;
  while not Customers.Eof do
  begin
    S := S + Customers.FieldByName('Name').AsString + ',';
    Customers.Next;
  end;
  if Customers.Locate('Name', 'GRA', [loCaseInsensitive, loPartialKey]) then
    S := S + Customers['Name'] + ' at ' + Customers.Fields[0].AsString;
  Result := S;
end.)")),
              QStringLiteral("Ada,Alan,Grace,Grace at 13"));
    // Three records and two fields: 3 * 10 + 2 = 32.
    EXPECT_EQ(text(QStringLiteral("begin Result := Customers.RecordCount * 10 + Customers.FieldCount; end.")),
              QStringLiteral("32"));
    // Compared whole, so failure must leave nothing after the message.
    EXPECT_EQ(failure(QStringLiteral("begin Customers.FieldByName('Missing'); end.")),
              QStringLiteral("Field 'Missing' not found"));
}

TEST_F(ToolkitDataScript, StringListsAndJSONValues)
{
    // Sorted reorders b=2, a=1 into a=1, b=2 before Values adds c=3; the JSON object keeps the
    // order name, age, tags; item 1 of V's array is the text two.
    EXPECT_EQ(text(QStringLiteral(R"(
var L, O, A, V;
begin
  L := TStringList.Create;
  L.Add('b=2');
  L.Add('a=1');
  L.Sorted := True;
  L.Values['c'] := '3';
  O := TJSONObject.Create;
  O.AddPair('name', 'Ada');
  O.AddPair('age', 36);
  A := TJSONArray.Create;
  A.Add('x');
  A.Add(2.5);
  A.Add(True);
  O.AddPair('tags', A);
  V := TJSONObject.ParseJSONValue('{"k":[1,"two"]}');
  Result := L.CommaText + ';' + L[0] + ';' + L.Names[1] + ';' + O.ToString + ';' + V.GetValue('k').Items[1].Value;
  V.Free;
  O.Free;
  L.Free;
end.)")),
              QStringLiteral(R"(a=1,b=2,c=3;a=1;b;{"name":"Ada","age":36,"tags":["x",2.5,true]};two)"));
    // With only the text given, bad JSON yields nil rather than an error, so the comparison is
    // True.
    EXPECT_EQ(text(QStringLiteral("var V; begin V := TJSONObject.ParseJSONValue('{bad'); Result := V = nil; end.")),
              QStringLiteral("True"));
    // With the two extra arguments the same text raises an error that names line and column.
    EXPECT_TRUE(failure(QStringLiteral("begin TJSONObject.ParseJSONValue('{bad', False, True); end."))
                    .startsWith(QStringLiteral("Invalid JSON at line 1, column 2")));
    // Writing index 3 of an empty list fails; the finally block still frees the list before the
    // error reaches failure.
    EXPECT_EQ(failure(QStringLiteral("var L; begin L := TStringList.Create; try L[3] := 'x'; finally L.Free; end; end.")),
              QStringLiteral("List index out of bounds (3)"));
}

} // namespace
