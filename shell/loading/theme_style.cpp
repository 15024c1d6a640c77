/*
 * Keeps one theme per screen type in a file-level array indexed by the enum value. LoadThemeStyle
 * creates a slot on first use, starting the default picture's fetch, and then applies the
 * project's parameter. ThemeStyle reads a slot back. A picture fetch completes later and writes
 * into whichever theme then holds the slot, and only if that theme still wants the same address.
 * ForgetThemeStyles empties every slot.
 */
#include "shell/loading/theme_style.h"

#include "host/controls/style/style_values.h"
#include "host/controls/styled/pro_controls.h"
#include "services/cloud/project_host.h"
#include "services/session_globals.h"
#include "shell/pictures/picture_fetch.h"

#include <QCoreApplication>

#include <array>
#include <memory>

namespace shell {

namespace {

// The index is the TMvScreenType value, 0 to 2. at() throws std::out_of_range for any other value.
std::array<std::unique_ptr<TMvThemeStyle>, 3> themes;

QString parameterName(TMvScreenType screenType)
{
    return screenType == mvSurvey ? QStringLiteral("Survey_Theme") : QStringLiteral("Morvane_Theme");
}

QString defaultPictureURL(TMvScreenType screenType)
{
    return screenType == mvSurvey ? MakerSiteURL(QStringLiteral("/theme/SurveyStyle5.png"))
                                  : MakerImageStoreURL(QStringLiteral("ThemeStyle5.png"));
}

// The project page keeps its pictures in the media folder; the others in
// the image cache's default folder.
QString pictureFolder(TMvScreenType screenType)
{
    if (screenType == mvProjectPage)
        return services::MediaPath;
    services::IProjectHost *host = services::ProjectHostHook::get();
    // Without a project host, every type falls back to the media path.
    return host ? host->AppFilesPath() : services::MediaPath;
}

void fetchPicture(TMvThemeStyle &theme, const QString &url, QObject *receiver,
                  std::function<void(TMvThemeStyle &)> pictureReady)
{
    // The address is recorded before fetching so that a later fetch supersedes this one. The
    // callback then drops any result whose address no longer matches.
    theme.pictureURL = url;
    const TMvScreenType type = theme.screenType;
    // The callback captures the type and url rather than the theme and looks the theme up again.
    // After ForgetThemeStyles it therefore finds nullptr and does nothing. A null receiver falls
    // back to the application object.
    FetchPicture(url, pictureFolder(type), receiver ? receiver : QCoreApplication::instance(), [type, url, pictureReady](const QImage &picture) {
        TMvThemeStyle *current = ThemeStyle(type);
        // A later load asked for another picture meanwhile.
        if (!current || current->pictureURL != url || picture.isNull())
            return;
        current->mvThemeBitmap = picture;
        if (pictureReady)
            pictureReady(*current);
    });
}

} // namespace

TMvThemeStyle::TMvThemeStyle(TMvScreenType type) : screenType(type) {}

TMvThemeStyle *ThemeStyle(TMvScreenType screenType) { return themes.at(std::size_t(screenType)).get(); }

TMvThemeStyle &LoadThemeStyle(TMvScreenType screenType, QObject *receiver,
                              std::function<void(TMvThemeStyle &)> pictureReady, const TThemeParamReader &readParam)
{
    std::unique_ptr<TMvThemeStyle> &slot = themes.at(std::size_t(screenType));
    // The default picture is fetched only on creation. If the parameter names a picture, that
    // fetch overwrites pictureURL at once, and the default's result is then discarded.
    if (!slot) {
        slot = std::make_unique<TMvThemeStyle>(screenType);
        fetchPicture(*slot, defaultPictureURL(screenType), receiver, pictureReady);
    }
    TMvThemeStyle &theme = *slot;
    const services::TParamValue param = readParam(QStringLiteral("USERDEFINEDPARAMS"), parameterName(screenType));
    // "#fff" counts as three characters: the "#" is no part of the colour.
    const QString colour = param.Value_Str.trimmed();
    // All "#" are removed before counting. "#fff" becomes "fff", size 3, and is ignored; "#FF0000"
    // becomes size 6 and is parsed. A throw from MvHexToColor leaves the colour as it was.
    if (QString(colour).remove(QLatin1Char('#')).size() > 3)
        theme.mvThemeMainColor = host::controls::MvHexToColor(colour);
    const QString picture = param.Value_Text.trimmed();
    // An address of 3 characters or fewer keeps whatever picture the theme already has.
    if (picture.size() > 3)
        fetchPicture(theme, picture, receiver, pictureReady);
    return theme;
}

void SetThemeButtonColour(host::controls::TMvProButton &button, toolkit::TAlphaColor colour)
{
    button.SelfOwnMaterial()->SetIsTransparent(false);
    button.SelfOwnMaterial()->BackColor()->SetFillColor(colour);
    button.SelfOwnMaterial()->BackColor()->SetIsFill(true);
    button.SelfOwnMaterial()->DrawCaptionParam()->SetFontColor(toolkit::claWhite);
}

void ForgetThemeStyles()
{
    // Resetting destroys each theme, so any fetch still pending finds nullptr when it completes.
    for (auto &theme : themes)
        theme.reset();
}

} // namespace shell
