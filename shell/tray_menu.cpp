/*
 * Builds the tray icon, its popup menu and a native event filter that catches clicks on the icon
 * under X11. TMainTrayIcon owns a TTrayMenu, the QSystemTrayIcon and a TTrayIconPresses filter.
 * Both the icon's activated signal and the filter call OnTrayIconMouseDown, which pops up the menu
 * at the pointer. The menu's three actions only forward their triggered signal to showRequested,
 * hideRequested and closeRequested. The filter installs itself on construction and removes itself
 * on destruction if the application still exists.
 */
#include "shell/tray_menu.h"

#include "platform/tasks.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QWidget>

#include <xcb/xcb.h>

namespace shell {

namespace {

QIcon trayPicture()
{
    QPixmap picture(32, 32);
    // Filled transparent first because a new QPixmap holds undefined pixels; then a green rounded
    // square with a bold white M is drawn on it.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x00, 0xB2, 0x82));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(20);
    painter.setFont(font);
    painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("M"));
    return QIcon(picture);
}

// The name Qt gives the window of an icon in an X11 tray.
const QString kX11TrayIconWindow = QStringLiteral("QSystemTrayIconSys");

bool isTrayIconWindow(xcb_window_t window)
{
    // Only a top-level widget that both carries Qt's tray window name and has the event's native
    // window id counts as the icon.
    for (const QWidget *widget : QApplication::topLevelWidgets())
        if (widget->objectName() == kX11TrayIconWindow && widget->internalWinId() == WId(window))
            return true;
    return false;
}

} // namespace

TTrayIconPresses::TTrayIconPresses(std::function<void()> pressed) : pressed_(std::move(pressed))
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

TTrayIconPresses::~TTrayIconPresses()
{
    // The application may already be gone when the filter is destroyed; then there is no filter
    // list to remove it from.
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
}

bool TTrayIconPresses::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    // Only XCB events are examined; events from other platforms pass through untouched.
    if (eventType != "xcb_generic_event_t" || !message)
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The top bit of response_type marks an event sent by another client; masking with 0x7f counts
    // such a press as well.
    if ((event->response_type & 0x7f) != XCB_BUTTON_PRESS)
        return false;
    const auto *press = static_cast<const xcb_button_press_event_t *>(message);
    // Buttons 4 to 7 are the wheel's turns, no clicks.
    if (press->detail < XCB_BUTTON_INDEX_1 || press->detail > XCB_BUTTON_INDEX_3 || !isTrayIconWindow(press->event))
        return false;
    // Returning true consumes the press, so Qt never delivers it to the blocked icon window.
    platform::guard(pressed_);
    return true;
}

TTrayMenu::TTrayMenu() : menu_(std::make_unique<QMenu>())
{
    menu_->setObjectName(QStringLiteral("WinPopupMenu"));
    MnuAutoHide = menu_->addAction(QStringLiteral("Auto Hide"));
    MnuAutoHide->setCheckable(true);
    MenuItem1 = menu_->addSeparator();
    MnuMorvaneShowApp = menu_->addAction(QStringLiteral("Show Morvane"));
    MnuMorvaneHide = menu_->addAction(QStringLiteral("Hide Morvane"));
    MenuItem2 = menu_->addSeparator();
    MnuMorvaneClose = menu_->addAction(QStringLiteral("Close Morvane"));
    // "Auto Hide" only toggles its mark (the action does that itself).
    connect(MnuMorvaneShowApp, &QAction::triggered, this, &TTrayMenu::showRequested);
    connect(MnuMorvaneHide, &QAction::triggered, this, &TTrayMenu::hideRequested);
    connect(MnuMorvaneClose, &QAction::triggered, this, &TTrayMenu::closeRequested);
}

TTrayMenu::~TTrayMenu() = default;

bool TMainTrayIcon::DesktopHasTray() { return QSystemTrayIcon::isSystemTrayAvailable(); }

std::unique_ptr<TMainTrayIcon> TMainTrayIcon::CreateMainTrayIcon(const QString &tip, bool desktopHasTray)
{
    // desktopHasTray is a parameter rather than queried here, so the caller decides; with false no
    // object is made and the caller gets nullptr.
    if (!desktopHasTray)
        return nullptr;
    // Plain new because the constructor is private and std::make_unique cannot reach it.
    return std::unique_ptr<TMainTrayIcon>(new TMainTrayIcon(tip));
}

TMainTrayIcon::TMainTrayIcon(const QString &tip)
    : icon_(std::make_unique<QSystemTrayIcon>(trayPicture())), presses_([this] { OnTrayIconMouseDown(); })
{
    icon_->setToolTip(tip);
    // menu_ is the context object, so the connection ends with the menu; the activation reason is
    // ignored, and any activation pops up the menu.
    QObject::connect(icon_.get(), &QSystemTrayIcon::activated, &menu_, [this] { OnTrayIconMouseDown(); });
    icon_->show();
}

TMainTrayIcon::~TMainTrayIcon() = default;

// popup does not block and places the menu at the current pointer position, not at the icon.
void TMainTrayIcon::OnTrayIconMouseDown() { menu_.WinPopupMenu()->popup(QCursor::pos()); }

} // namespace shell
