#include "host/overlays/console_window.h"

#include "host/controls/wrappers/syntax_memo.h"
#include "host/overlays/source_font.h"
#include "toolkit/forms/application.h"
#include "toolkit/forms/form.h"

#include <QFont>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

namespace host {

TFrmmvConsole::TFrmmvConsole(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FrmmvConsole"));
    setWindowTitle(QStringLiteral("Console"));
    resize(643, 530);

    output_ = new QPlainTextEdit(this);
    output_->setObjectName(QStringLiteral("MemConsole"));
    output_->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font(SourceFontFamily());
    font.setStyleHint(QFont::Monospace);
    output_->setFont(font);
    new controls::TScriptHighlighter(output_->document());
    output_->installEventFilter(this);
    backing_ = new QPlainTextEdit(this);
    backing_->setObjectName(QStringLiteral("MemConsoleBack"));
    backing_->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(createTopBar());
    layout->addWidget(output_, 1);
    layout->addWidget(backing_);
}

QWidget *TFrmmvConsole::createTopBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("LytTopBar"));
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, QColor(0x00, 0xB2, 0x82));
    bar->setPalette(palette);

    back_ = new QPushButton(QStringLiteral("<"), bar);
    back_->setObjectName(QStringLiteral("BtnGoBack"));
    connect(back_, &QPushButton::clicked, this, &QWidget::hide);
    header_ = new QLabel(bar);
    header_->setObjectName(QStringLiteral("LblHeader"));
    menu_ = new QPushButton(QStringLiteral("..."), bar);
    menu_->setObjectName(QStringLiteral("BtnFormMenu"));

    auto *layout = new QHBoxLayout(bar);
    layout->addWidget(back_);
    layout->addWidget(header_, 1);
    layout->addWidget(menu_);
    return bar;
}

QRect TFrmmvConsole::OwnerArea() const
{
    if (const QWidget *owner = parentWidget())
        return owner->window()->geometry();
    if (toolkit::TCommonCustomForm *main = toolkit::Application()->MainForm(); main && main->window())
        if (main->window()->isVisible())
            return main->window()->geometry();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        return screen->availableGeometry();
    return QRect();
}

void TFrmmvConsole::showEvent(QShowEvent *event)
{
    // Placed once, when first shown; where the user moves it, it stays.
    if (!placed_ && !event->spontaneous()) {
        placed_ = true;
        const QRect area = OwnerArea();
        if (area.isValid())
            setGeometry(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2,
                        width(), height());
    }
    QWidget::showEvent(event);
}

bool TFrmmvConsole::LastLineIsExit(const QString &text)
{
    const QString lastLine = text.section(u'\n', -1);
    return lastLine.toUpper() == QLatin1String("EXIT");
}

bool TFrmmvConsole::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == output_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && LastLineIsExit(output_->toPlainText())) {
            hide();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace host
