#pragma once
// The tray icon and its menu, made only where the desktop has a tray:
// "Auto Hide" (a check mark the project list reads), "-", "Show Morvane",
// "Hide Morvane", "-", "Close Morvane". Any button on the icon pops the menu
// up where the pointer is.

#include <QObject>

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

class TMainTrayIcon final {
public:
    static bool DesktopHasTray();
    // nullptr when the desktop has no tray.
    static std::unique_ptr<TMainTrayIcon> CreateMainTrayIcon(const QString &tip, bool desktopHasTray);
    ~TMainTrayIcon();

    TTrayMenu &Menu() { return menu_; }

private:
    explicit TMainTrayIcon(const QString &tip);
    void OnTrayIconMouseDown();

    TTrayMenu menu_;
    std::unique_ptr<QSystemTrayIcon> icon_;
};

} // namespace shell
