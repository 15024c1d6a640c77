#pragma once
// The tray icon and its menu, made only where the desktop has a tray:
// "Auto Hide" (a check mark the project list reads), "-", "Show Morvane",
// "Hide Morvane", "-", "Close Morvane". Any button on the icon pops the menu
// up where the pointer is, whatever screen is up.
//
// A tray that embeds its icons as X11 windows gets the icon as a window of
// this program, which Qt blocks like any other while a screen runs modally
// (a template screen, the home screen of a single project): its clicks
// would never arrive. The icon's button presses are therefore taken from
// the X11 events themselves, before Qt's modality check. A tray that speaks
// the D-Bus protocol calls the icon directly and needs none of this.

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QSystemTrayIcon;

namespace shell {

// The menu alone (WinPopupMenu with its items).
class TTrayMenu final : public QObject {
    Q_OBJECT

public:
    TTrayMenu();
    ~TTrayMenu() override;

    QMenu *WinPopupMenu() const { return menu_.get(); }
    QAction *MnuAutoHide = nullptr;
    QAction *MenuItem1 = nullptr;
    QAction *MnuMorvaneShowApp = nullptr;
    QAction *MnuMorvaneHide = nullptr;
    QAction *MenuItem2 = nullptr;
    QAction *MnuMorvaneClose = nullptr;

signals:
    void showRequested();
    void hideRequested();
    void closeRequested();

private:
    std::unique_ptr<QMenu> menu_;
};

// Takes the button presses on the icon's X11 window (the window Qt makes
// for an icon in such a tray, named "QSystemTrayIconSys").
class TTrayIconPresses final : public QAbstractNativeEventFilter {
public:
    explicit TTrayIconPresses(std::function<void()> pressed);
    ~TTrayIconPresses() override;
    TTrayIconPresses(const TTrayIconPresses &) = delete;
    TTrayIconPresses &operator=(const TTrayIconPresses &) = delete;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    std::function<void()> pressed_;
};

class TMainTrayIcon final {
public:
    static bool DesktopHasTray();
    // nullptr when the desktop has no tray.
    static std::unique_ptr<TMainTrayIcon> CreateMainTrayIcon(const QString &tip, bool desktopHasTray);
    ~TMainTrayIcon();

    TTrayMenu &Menu() { return menu_; }
    // What a press on the icon does: the menu, where the pointer is.
    void OnTrayIconMouseDown();

private:
    explicit TMainTrayIcon(const QString &tip);

    TTrayMenu menu_;
    std::unique_ptr<QSystemTrayIcon> icon_;
    TTrayIconPresses presses_;
};

} // namespace shell
