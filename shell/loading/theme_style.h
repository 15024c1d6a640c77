#pragma once
// The shell's themes: a background picture and a main colour per kind of
// screen, which a project may override through its parameters
// ("USERDEFINEDPARAMS": "Survey_Theme" for the survey screen, "Morvane_Theme"
// for the others; Value_Str the colour "#RRGGBB", Value_Text the picture's
// address). Each theme is made on its first load and kept for the run, so
// a project that sets nothing shows what an earlier project set.
//
// Main thread only: the colour is parsed here and the picture is decoded
// here; only its download runs in a pool task.

#include "services/cloud/project_params.h"
#include "toolkit/controls/style_book.h"
#include "toolkit/graphics/alpha_color.h"

#include <QImage>
#include <QObject>

#include <functional>

namespace host::controls {
class TMvProButton;
}

namespace shell {

enum TMvScreenType { mvSurvey = 0, mvProjectPage = 1, mvGeneralTheme = 2 };

inline constexpr toolkit::TAlphaColor kDefaultThemeColor = toolkit::TStyleBook::BrandColor;

struct TMvThemeStyle {
    explicit TMvThemeStyle(TMvScreenType screenType);
    TMvScreenType screenType;
    QImage mvThemeBitmap;
    toolkit::TAlphaColor mvThemeMainColor = kDefaultThemeColor;
    // The address the picture was (or is being) fetched from.
    QString pictureURL;
};

using TThemeParamReader = std::function<services::TParamValue(const QString &module, const QString &name)>;

// The theme of the type, or nullptr before its first load.
TMvThemeStyle *ThemeStyle(TMvScreenType screenType);

// Makes the type's theme on first use (defaults: "#3cb187" and the maker's
// default picture), then applies the type's parameter: a trimmed colour
// text of more than 3 characters besides its "#" sets the colour (a malformed one raises
// EConvertError and changes nothing), a trimmed address longer than 3
// characters fetches the picture. `pictureReady` runs on the main thread
// once a new picture is in place (not at all when `receiver` is gone).
TMvThemeStyle &LoadThemeStyle(TMvScreenType screenType, QObject *receiver = nullptr,
                              std::function<void(TMvThemeStyle &)> pictureReady = {},
                              const TThemeParamReader &readParam = services::GetProjectParam);

// A button filled with a theme's main colour, its caption white.
void SetThemeButtonColour(host::controls::TMvProButton &button, toolkit::TAlphaColor colour);

// Forgets every theme (tests).
void ForgetThemeStyles();

} // namespace shell
