// The location manager: one reading per start into the application
// object's LocationValue, written with the program's format settings, and
// nothing without the user's permission.

#include "shell/loading/location_manager.h"

#include "host/app/mrv_app.h"
#include "host/app/script_host.h"
#include "platform/scripted_dialogs.h"
#include "rtl/format_settings.h"
#include "shell/loading/location_nmea_source.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Reads the recorded sentences as Latin-1. A failed open is reported as a test failure and yields
// empty text.
QString fixtureDrive()
{
    QFile file(QStringLiteral(MORVANE_TEST_DATA "/loading/location_drive.nmea"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QString::fromLatin1(file.readAll());
}

class LocationManager : public ::testing::Test {
protected:
    // The script host must exist so that MrvApp() returns the application object whose
    // fLocationValue is checked.
    LocationManager() { host::InitScriptHost(); }
    ~LocationManager() override
    {
        host::ReleaseScriptHost();
        rtl::setDefaultFormatSettings(previousSettings);
    }
    // Builds a manager over an NMEA source fed with the fixture text and the given answer to the
    // permission question.
    std::unique_ptr<shell::TMvLocationManager> manager(bool permissionGranted, bool isLocationActive = true)
    {
        auto sensor = std::make_unique<shell::TNmeaLocationSource>(fixtureDrive(), permissionGranted);
        return std::make_unique<shell::TMvLocationManager>(isLocationActive, std::move(sensor));
    }
    QString locationValue() const { return host::MrvApp()->fLocationValue; }

    // Messages shown through BtMes are collected in dialogs.messages(), so the tests can count
    // them.
    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogs dialogsInPlace{dialogs};
    // Captured at construction so the destructor can restore the settings that the rows change.
    const rtl::FormatSettings previousSettings = rtl::defaultFormatSettings();
};

TEST_F(LocationManager, EachStartTakesOneReadingInTheProgramsFormat)
{
    const struct {
        const char *name;
        const rtl::FormatSettings &settings;
        const char *first;
        const char *second;
    } rows[] = {
        {"en-US", rtl::englishFormatSettings(), "41.0082|28.9784", "-34.6037|-58.3821"},
        {"tr-TR", rtl::turkishFormatSettings(), "41,0082|28,9784", "-34,6037|-58,3821"},
    };
    // Both rows read the same fixture; only the decimal separator of the expected texts differs
    // between the format settings.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        rtl::setDefaultFormatSettings(row.settings);
        // Reset for each row, so a value left by the previous row cannot satisfy the checks.
        host::MrvApp()->fLocationValue = QStringLiteral("0|0");
        auto locations = manager(true);
        EXPECT_TRUE(locations->wasPermissonGranted);
        EXPECT_FALSE(locations->BtLocationSensor()->Active()) << "off until started";

        locations->StartLocationSensor();
        EXPECT_TRUE(locations->BtLocationSensor()->Active());
        EXPECT_EQ(locationValue(), QStringLiteral("0|0")) << "the reading arrives after the start";
        // The reading is delivered only when events are processed, not during StartLocationSensor.
        QCoreApplication::processEvents();
        EXPECT_EQ(locationValue(), QString::fromUtf8(row.first));
        EXPECT_EQ(locations->GetLocationInfo(), QString::fromUtf8(row.first));
        EXPECT_FALSE(locations->BtLocationSensor()->Active()) << "one reading per start";
        EXPECT_FALSE(locations->isLocationSensorActive);

        // Off, the sensor reports nothing more.
        QCoreApplication::processEvents();
        EXPECT_EQ(locationValue(), QString::fromUtf8(row.first));

        locations->StartLocationSensor();
        EXPECT_EQ(locations->GetLocationInfo(), QStringLiteral("|")) << "a start forgets the last reading";
        QCoreApplication::processEvents();
        EXPECT_EQ(locationValue(), QString::fromUtf8(row.second));
        // section(u'|', 0, 0) takes the latitude half of the expected text.
        EXPECT_EQ(locations->BtLocationInfo.Latitude, QString::fromUtf8(row.second).section(u'|', 0, 0));
    }
    // With the permission granted, no message is shown in either format.
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(u'\n').toStdString();
}

TEST_F(LocationManager, WithoutThePermissionThereIsNoReadingAndTheUserIsTold)
{
    // A refused permission leaves the sensor off. The value keeps what it had, and GetLocationInfo
    // returns empty text with a message.
    auto refused = manager(false);
    refused->StartLocationSensor();
    EXPECT_FALSE(refused->BtLocationSensor()->Active());
    QCoreApplication::processEvents();
    EXPECT_EQ(locationValue(), QStringLiteral("0|0"));
    EXPECT_EQ(refused->GetLocationInfo(), QString());

    // A fresh manager that has not asked yet answers the same.
    EXPECT_EQ(manager(true, false)->GetLocationInfo(), QString());
    // Two messages are expected, one for each GetLocationInfo call made without the permission.
    EXPECT_EQ(dialogs.messages(), QStringList(2, shell::kLocationPermissionNotGranted));
}

TEST_F(LocationManager, AManagerGoneBeforeItsReadingLeavesTheValueAlone)
{
    // The temporary manager is destroyed at the end of this statement, before events run. Its stop
    // and its cleared callback keep the value unchanged.
    manager(true)->StartLocationSensor();
    QCoreApplication::processEvents();
    EXPECT_EQ(locationValue(), QStringLiteral("0|0"));
}

} // namespace
