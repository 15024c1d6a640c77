// The record map: made once in its layout, one pin per shown place, the
// place opened in the browser through the installed opener.
#include "host/export/map_view.h"

#include "host/app/script_classes.h"
#include "host/controls/testsupport/table_dataset.h"
#include "host/export/export_settings.h"
#include "platform/settings.h"
#include "rtl/exception.h"
#include "toolkit/controls/layout.h"
#include "toolkit/controls/web_browser.h"

#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Each test gets its own settings file in a temporary folder, installed for the length of the
// test, and a URL opener that only records addresses and reports success.
class RecordMap : public ::testing::Test {
protected:
    QTemporaryDir dir;
    platform::Settings settings{dir.filePath(QStringLiteral("morvane.ini"))};
    platform::ScopedSettings installedSettings{settings};
    QList<QUrl> opened;
    toolkit::TScopedUrlOpener opener{[this](const QUrl &url) {
        opened.append(url);
        return true;
    }};
    toolkit::TComponent form;
    toolkit::TLayout &layout = *new toolkit::TLayout(&form);
    // Both start null, so the first ShowRecordLocationOnMap call must create the map.
    QObject *mapView = nullptr;
    host::TUxMapView *map = nullptr;
};

TEST_F(RecordMap, PinsThePlaceInAMapMadeOnceAndOpensItInTheBrowser)
{
    // With a pin service set, the marker's icon URL is this base followed by the fixed query.
    settings.setValue(QLatin1String(host::kMapPinURL.name), QStringLiteral("https://pins.test"));
    host::ShowRecordLocationOnMap(&form, mapView, map, QStringLiteral("Record Place|Kayıt Yeri"),
                                  QStringLiteral("51.4780|0.0015"), &layout);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->Owner(), &form);
    EXPECT_EQ(map->Parent(), &layout);
    EXPECT_EQ(map->Align(), toolkit::TAlignLayout::Client);
    ASSERT_EQ(map->MarkerCount(), 1);
    EXPECT_EQ(map->markers()[0].position, (host::TGeoPoint{51.478, 0.0015}));
    EXPECT_EQ(map->markers()[0].title, QStringLiteral("Record Location"));
    EXPECT_EQ(map->markers()[0].iconURL, QStringLiteral("https://pins.test/api/v1/pin?text=P&size=24&hoffset=1"));
    EXPECT_DOUBLE_EQ(map->CenterLatitude(), 51.478);
    EXPECT_DOUBLE_EQ(map->CenterLongitude(), 0.0015);
    EXPECT_TRUE(opened.isEmpty()) << "nothing opens by itself";

    host::TUxMapView *first = map;
    // A second call with a comma-marked text reuses the same control and replaces its single
    // marker instead of adding one.
    host::ShowRecordLocationOnMap(&form, mapView, map, QString(), QStringLiteral("10,5|-20,25"), &layout);
    EXPECT_EQ(map, first);
    ASSERT_EQ(map->MarkerCount(), 1);
    EXPECT_EQ(map->markers()[0].position, (host::TGeoPoint{10.5, -20.25}));
    // mapView is never written by the call.
    EXPECT_EQ(mapView, nullptr);

    // The test sets no web map, so the setting's default is used, with the centre's coordinates
    // from the second call.
    map->Click();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].toString(), QStringLiteral("https://www.openstreetmap.org/?mlat=10.5&mlon=-20.25#map=16/10.5/-20.25"));

    // Sizing the layout shows that the client-aligned map follows it.
    layout.SetBounds(0, 0, 320, 200);
    EXPECT_EQ(map->Width(), 320) << "the map fills its layout";
    const QImage shot = host::testing::GrabAndSave(*map->view(), QSize(320, 200), QStringLiteral("record_map.png"));
    // (160, 93) lies just above the centre (160, 100), inside the pin's body and below its letter;
    // (10, 10) lies between grid lines.
    EXPECT_EQ(shot.pixelColor(160, 93), QColor(0xD0, 0x30, 0x30)) << "the pin above the centre";
    EXPECT_EQ(shot.pixelColor(10, 10), QColor(0xE8, 0xEE, 0xE4));
}

TEST_F(RecordMap, WithoutAPlaceOrWithABadTextTheMarkersStay)
{
    // This first place gives the marker that the following calls must leave alone.
    host::ShowRecordLocationOnMap(&form, mapView, map, QString(), QStringLiteral("41.1|29.2"), &layout);
    // No application object: no current location to fall back to.
    host::ShowRecordLocationOnMap(&form, mapView, map, QString(), QStringLiteral("0|0"), &layout);
    // A semicolon instead of a bar is not a place text, so the call throws before the markers
    // change.
    EXPECT_THROW(host::ShowRecordLocationOnMap(&form, mapView, map, QString(), QStringLiteral("41.1;29.2"), &layout),
                 rtl::EConvertError);
    ASSERT_EQ(map->MarkerCount(), 1);
    EXPECT_EQ(map->markers()[0].position, (host::TGeoPoint{41.1, 29.2}));
    EXPECT_TRUE(map->markers()[0].iconURL.isEmpty()) << "no pin service set";

    // Clearing the web map setting makes OpenInBrowser stop before the opener is reached.
    settings.setValue(QLatin1String(host::kWebMapURL.name), QString());
    map->Click();
    EXPECT_TRUE(opened.isEmpty()) << "no web map set";
}

TEST_F(RecordMap, AnEmptyMapOpensNothingAndScriptsKnowTheClass)
{
    // Scripts find the class under its name in lower case.
    EXPECT_EQ(host::ScriptClassNamed(QStringLiteral("tuxmapview")), &host::TUxMapView::staticMetaObject);
    host::TUxMapView empty;
    // With no markers, Click opens nothing even though the default web map is set.
    empty.Click();
    EXPECT_TRUE(opened.isEmpty());
}

} // namespace
