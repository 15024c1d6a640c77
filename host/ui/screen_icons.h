#pragma once
// The pictures the program's own screens show on their buttons and tiles,
// looked up in one place: the installed icon set first, Qt's standard icons
// where the set is missing, so a button a user must press never draws
// nothing.

#include <QIcon>
#include <QImage>

namespace toolkit {
class TCustomButton;
}

namespace host::ui {

enum class TScreenIcon {
    Menu,
    Back,
    Share,
    Project,
    Avatar,
    SortAscending,
    SortDescending,
    Success,
    Failure,
    Close,
    Confirm,
    PictureFile,
    Camera,
    Delete,
    Logout,
    Exit,
};

// The icon of the role: the set's when it has one, else the standard one.
QIcon ScreenIcon(TScreenIcon role);

// The icon drawn on a transparent square of side × side pixels.
QImage ScreenIconImage(TScreenIcon role, int side);

// Shows the icon on a toolkit button instead of its caption; the caption
// stays as the button's text for hints and readers.
void ShowScreenIcon(toolkit::TCustomButton &button, TScreenIcon role, int side = 24);

} // namespace host::ui
