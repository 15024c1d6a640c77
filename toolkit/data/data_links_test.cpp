// Links between bind sources and controls: when they bind, what makes
// them bind again, and that nothing stays bound to what is gone.

#include "toolkit/data/data_links.h"
#include "toolkit/errors.h"

#include <gtest/gtest.h>

#include <memory>

namespace toolkit {
namespace {

// A control that records what it was bound to.
class RecordingControl : public TComponent, public TDataBoundControl {
    Q_OBJECT
    Q_INTERFACES(toolkit::TDataBoundControl)

public:
    using TComponent::TComponent;
    // Keeps only the last binding: the dataset pointer, each fill as "source>member", and a count
    // of calls.
    void bindDataSet(platform::DataSet *dataSet, const std::vector<TFieldFill> &fills) override
    {
        bound = dataSet;
        fillTexts.clear();
        for (const TFieldFill &fill : fills)
            fillTexts << fill.sourceField + u'>' + fill.controlMember;
        ++calls;
    }
    platform::DataSet *bound = nullptr;
    QStringList fillTexts;
    int calls = 0;
};

TEST(DataLinks, GridLinkBindsOnceSourceDataSetAndControlAreThereAndFollowsThem)
{
    TComponent form;
    auto *grid = new RecordingControl(&form);
    auto *source = new TBindSourceDB(&form);
    auto *link = new TLinkGridToDataSource(&form);
    auto first = std::make_unique<platform::DataSet>();
    auto second = std::make_unique<platform::DataSet>();

    link->SetCategory(QStringLiteral("Quick Bindings"));
    link->SetDataSource(source);
    link->SetGridControl(grid);
    EXPECT_EQ(grid->calls, 0);  // no dataset yet
    source->SetDataSet(first.get());
    // Setting the source's dataset refreshes the link through linkChanged, with no call on the
    // link itself.
    EXPECT_EQ(grid->bound, first.get());
    source->SetDataSet(second.get());
    EXPECT_EQ(grid->bound, second.get());
    // Deactivating unbinds even though the source and dataset are unchanged.
    link->SetActive(false);
    EXPECT_EQ(grid->bound, nullptr);
    link->SetActive(true);
    // The link is active again, but a disabled data source gives it no dataset, so the grid stays
    // unbound.
    source->DataSource()->SetEnabled(false);
    EXPECT_EQ(grid->bound, nullptr);
    source->DataSource()->SetEnabled(true);
    EXPECT_EQ(grid->bound, second.get());
    // Freeing the dataset makes the data source emit linkChanged, so the grid is unbound rather
    // than left pointing at freed memory.
    second.reset();
    EXPECT_EQ(grid->bound, nullptr);

    source->SetDataSet(first.get());
    EXPECT_EQ(grid->bound, first.get());
    // Freeing the link (RemoveGridBinding) gives the grid its own cells back.
    link->Free();
    EXPECT_EQ(grid->bound, nullptr);
}

TEST(DataLinks, FreedSourcesAndControlsLeaveNothingBound)
{
    TComponent form;
    auto dataSet = std::make_unique<platform::DataSet>();
    auto *grid = new RecordingControl(&form);
    auto *source = new TDataSource(&form);
    auto *link = new TLinkGridToDataSource(&form);
    source->SetDataSet(dataSet.get());
    // The control is set before the source, so binding happens only at the next line, once both
    // are there.
    link->SetGridControl(grid);
    link->SetDataSource(source);
    EXPECT_EQ(grid->bound, dataSet.get());
    // Freeing the source both unbinds the grid and clears the link's DataSource.
    source->Free();
    EXPECT_EQ(grid->bound, nullptr);
    EXPECT_EQ(link->DataSource(), nullptr);

    auto *other = new TBindSourceDB(&form);
    other->SetDataSet(dataSet.get());
    link->SetDataSource(other);
    // The grid is freed while bound. The steps below check that neither the freed dataset nor the
    // freed link calls into the grid again.
    grid->Free();
    EXPECT_EQ(link->GridControl(), nullptr);
    dataSet.reset();
    link->Free();
}

TEST(DataLinks, ListLinkPassesItsFieldAndFillExpressions)
{
    TComponent form;
    platform::DataSet dataSet;
    auto *list = new RecordingControl(&form);
    auto *source = new TBindSourceDB(&form);
    auto *bindings = new TBindingsList(&form);
    auto *link = new TLinkListControlToField(&form);
    link->SetBindingsList(bindings);
    // Setting BindingsList registers the link with the list, at index 0.
    EXPECT_EQ(bindings->BindCompCount(), 1);
    EXPECT_EQ(bindings->BindComps(0), link);
    source->SetDataSet(&dataSet);
    link->SetDataSource(source);
    link->SetControl(list);
    link->SetFieldName(QStringLiteral("Name"));
    // The cast holds because the collection was made with TFormatExpressionItem's meta-object.
    auto *fill = static_cast<TFormatExpressionItem *>(link->FillExpressions()->Add());
    fill->SetSourceMemberName(QStringLiteral("Code"));
    fill->SetControlMemberName(QStringLiteral("Item.Detail"));
    // The fills reach the list without any explicit refresh: both the field name and the item
    // edits rebind it.
    EXPECT_EQ(list->fillTexts, QStringList({"Name>Text", "Code>Item.Detail"}));
    link->Free();
    EXPECT_EQ(bindings->BindCompCount(), 0);
    // Freeing the link removed it from the list, so index 0 is now out of range.
    EXPECT_THROW(bindings->BindComps(0), EListError);
}

} // namespace
} // namespace toolkit

#include "data_links_test.moc"
