#include "shell/tray_menu.h"

#include <QCursor>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>

namespace shell {

namespace {

QIcon trayPicture()
{
    QPixmap picture(32, 32);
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

} // namespace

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
    if (!desktopHasTray)
        return nullptr;
    return std::unique_ptr<TMainTrayIcon>(new TMainTrayIcon(tip));
}

TMainTrayIcon::TMainTrayIcon(const QString &tip) : icon_(std::make_unique<QSystemTrayIcon>(trayPicture()))
{
    icon_->setToolTip(tip);
    QObject::connect(icon_.get(), &QSystemTrayIcon::activated, &menu_, [this] { OnTrayIconMouseDown(); });
    icon_->show();
}

TMainTrayIcon::~TMainTrayIcon() = default;

void TMainTrayIcon::OnTrayIconMouseDown() { menu_.WinPopupMenu()->popup(QCursor::pos()); }

} // namespace shell
