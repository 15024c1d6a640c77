/*
 * Builds the console window: a coloured top bar with a back button and a header label, then a
 * fixed-width, non-wrapping output editor, then a hidden backing editor, stacked with no margins.
 * The accessors in the header hand these widgets to the code that fills them.
 */
#include "host/app/console_window.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace host {

// Qt::Window makes it a window of its own even when a parent is given.
TFrmmvConsole::TFrmmvConsole(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FrmmvConsole"));
    setWindowTitle(QStringLiteral("Console"));
    resize(643, 530);

    output_ = new QPlainTextEdit(this);
    output_->setObjectName(QStringLiteral("MemConsole"));
    output_->setLineWrapMode(QPlainTextEdit::NoWrap);
    output_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    backing_ = new QPlainTextEdit(this);
    backing_->setObjectName(QStringLiteral("MemConsoleBack"));
    // The backing editor stays in the layout but is hidden, so it takes no space.
    backing_->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(createTopBar());
    // A stretch of 1 gives the output all spare height.
    layout->addWidget(output_, 1);
    layout->addWidget(backing_);
}

QWidget *TFrmmvConsole::createTopBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("LytTopBar"));
    // Without auto-fill, the palette's window colour would not be painted behind the bar.
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, QColor(0x00, 0xB2, 0x82));
    bar->setPalette(palette);

    auto *back = new QPushButton(QStringLiteral("<"), bar);
    back->setObjectName(QStringLiteral("BtnGoBack"));
    // The back button only hides the window; the window and its text stay.
    connect(back, &QPushButton::clicked, this, &QWidget::hide);
    header_ = new QLabel(bar);
    header_->setObjectName(QStringLiteral("LblHeader"));

    auto *layout = new QHBoxLayout(bar);
    layout->addWidget(back);
    layout->addWidget(header_, 1);
    return bar;
}

} // namespace host
