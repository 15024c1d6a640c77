/*
 * Exercises the script-facing data wrappers with gtest: the combo box's trimmed captions and
 * hidden values, the number box's step buttons, the date edit's text under the global format
 * settings, the string grid's defaults, the page control turning containers into pages, and the
 * motion sensor reading through an installed sensor provider. Each test builds its own controls.
 * The date test swaps the process-wide format settings and restores them, and the sensor test
 * installs its provider before it creates and activates the sensor that reads from it.
 */
#include "host/controls/wrappers/data_wrappers.h"
#include "rtl/exception.h"
#include "rtl/format_settings.h"
#include "toolkit/controls/sensor_provider.h"
#include "toolkit/errors.h"

#include <gtest/gtest.h>

using namespace host::controls;

TEST(MvComboBox, HiddenValuesBesideTrimmedKeys)
{
    TMvComboBox combo;
    // Caption and value are both given with surrounding spaces; the reads below expect them
    // trimmed.
    combo.AddItem(QStringLiteral("  Ankara "), QStringLiteral(" 06 "));
    combo.AddItem(QStringLiteral("İzmir"), QStringLiteral("35"));
    // After the two adds the first item is selected, so the index is 0 rather than -1.
    EXPECT_EQ(combo.ItemIndex(), 0);
    EXPECT_EQ(combo.GetItemIndex(0), QStringLiteral("Ankara"));
    EXPECT_EQ(combo.GetValueIndex(0), QStringLiteral("06"));
    EXPECT_EQ(combo.GetValueIndex(1), QStringLiteral("35"));
    // An index past the end reads as empty, while a negative index (below) raises EListError.
    EXPECT_TRUE(combo.GetItemIndex(2).isEmpty());
    EXPECT_TRUE(combo.GetValueIndex(2).isEmpty());
    EXPECT_THROW(combo.GetValueIndex(-1), toolkit::EListError);
    EXPECT_THROW(combo.GetItemIndex(-1), toolkit::EListError);
    combo.ClearItems();
    // Clearing resets the selection to -1 and empties Items; reading a value afterwards gives an
    // empty string, not an error.
    EXPECT_EQ(combo.ItemIndex(), -1);
    EXPECT_EQ(combo.Items()->Count(), 0);
    EXPECT_TRUE(combo.GetValueIndex(0).isEmpty());
}

TEST(MvNumberBox, ButtonsStepWithinTheLimits)
{
    TMvNumberBox box;
    ASSERT_NE(box.increaseButton(), nullptr);
    EXPECT_EQ(box.Text(), QStringLiteral("0"));
    EXPECT_EQ(box.increaseButton()->Align(), toolkit::TAlignLayout::MostRight);
    EXPECT_EQ(box.decreaseButton()->Caption(), QStringLiteral("-"));
    box.decreaseButton()->Click();
    EXPECT_EQ(box.Text(), QStringLiteral("0")) << "the minus button does nothing at 0";
    box.increaseButton()->Click();
    EXPECT_EQ(box.Text(), QStringLiteral("1"));
    // With the text at 100 the increase button leaves it unchanged, so 100 is the upper bound
    // here, as 0 is the lower.
    box.SetText(QStringLiteral("100"));
    box.increaseButton()->Click();
    EXPECT_EQ(box.Text(), QStringLiteral("100")) << "100 does not go to 101";
}

TEST(MvDateEdit, DateStrFollowsTheGlobalFormat)
{
    // Saves the global settings so the swap can be undone; the checks use EXPECT, so the restore
    // below still runs after a failed check.
    const rtl::FormatSettings previous = rtl::defaultFormatSettings();
    rtl::setDefaultFormatSettings(rtl::turkishFormatSettings());
    TMvDateEdit edit;
    edit.SetDate(QDate(2024, 3, 9));
    // Day without a leading zero, month with one, dots as separators, as the Turkish settings
    // give.
    EXPECT_EQ(edit.GetDateStr(), QStringLiteral("9.03.2024"));
    rtl::setDefaultFormatSettings(previous);
}

TEST(MvStringGrid, StartsUnselectedAndReadsCells)
{
    TMvStringGrid grid;
    // -1 means no row is selected yet.
    EXPECT_EQ(grid.SelectedRow, -1);
    EXPECT_FALSE(grid.MVUseDefaultDrawCell);
    EXPECT_TRUE(grid.StyleLookup().startsWith(QStringLiteral("Grid-")));
}

TEST(MvPageControl, ContainersBecomePages)
{
    TMvPageControl pages;
    EXPECT_EQ(pages.TabSize()->Margins()->Top(), 15);
    // Created with the page control as its owner; AddContainer then wraps it in a page that takes
    // its caption from the container's name.
    auto *container = new TMvPageControlContainer(&pages);
    container->SetName(QStringLiteral("Details"));
    pages.AddContainer(container);
    ASSERT_EQ(pages.Pages()->Count(), 1);
    EXPECT_EQ(pages.Pages()->Page(0)->Container(), container);
    EXPECT_EQ(pages.Pages()->Page(0)->Caption(), QStringLiteral("Details"));
}

namespace {

// Reports motion but no orientation, and returns the current contents of reading on each call, so
// the test can change the values without re-creating the sensor.
class TiltedDevice final : public toolkit::TSensorProvider {
public:
    bool hasOrientation() const override { return false; }
    toolkit::TOrientationReading orientation() const override { return {}; }
    bool hasMotion() const override { return true; }
    toolkit::TMotionReading motion() const override { return reading; }
    toolkit::TMotionReading reading;
};

} // namespace

TEST(MvMotionSensor, DirectionsThroughTheSensorProvider)
{
    // Built before any provider is installed, this sensor reports the dead-band direction 0.
    TMvMotionSensor unplugged;
    EXPECT_EQ(unplugged.GetDirectionX(), 0);
    TiltedDevice device;
    // Installed for the rest of the test; the sensor created after it is then activated and picks
    // it up.
    toolkit::TScopedSensorProvider installed(device);
    TMvMotionSensor sensor;
    sensor.SetActive(true);
    ASSERT_NE(sensor.Sensor(), nullptr);
    device.reading.AccelerationX = 0.12;
    device.reading.AccelerationY = 0.12;
    EXPECT_DOUBLE_EQ(sensor.SensorAccelerationX(), 0.12);
    // 0.12 x 100 = 12, above 11, gives direction 2; Y uses the reverse sense, so the same 12 gives
    // 1.
    EXPECT_EQ(sensor.GetDirectionX(), 2);
    EXPECT_EQ(sensor.GetDirectionY(), 1);
    // 0.11 x 100 comes to exactly 11, which is not above the threshold, so X falls back to 0.
    device.reading.AccelerationX = 0.11;
    EXPECT_EQ(sensor.GetDirectionX(), 0);
}
