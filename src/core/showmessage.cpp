/*
 * Lays out the popup message widget: a tool window that appears without being activated. It holds
 * a close button at the top right and a frameless read-only line edit below it; both are
 * repositioned on every resize, and the border is painted by hand.
 */
#include "core/showmessage.h"

#include <QLineEdit>
#include <QPainter>
#include <QResizeEvent>
#include <QToolButton>

TfrmSHOWMESSAGE::TfrmSHOWMESSAGE(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus) {
    setObjectName(QStringLiteral("frmSHOWMESSAGE"));
    // Together with WindowDoesNotAcceptFocus, showing the popup leaves the keyboard focus with the
    // window the user is typing in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(274, 177);
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(12);
    setFont(font);

    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("×"));
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    SpeedButton1->setFixedSize(17, 17);
    // The close button only hides the widget, so the same instance can be shown again later.
    connect(SpeedButton1, &QToolButton::clicked, this, &QWidget::hide);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setFrame(false);
    Edit1->setReadOnly(true);
}

void TfrmSHOWMESSAGE::paintEvent(QPaintEvent*) {
    // Left, top and right edges only; the bottom edge is left open.
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const int w = width();
    const int h = height();
    painter.drawLine(0, h - 1, 0, 0);
    painter.drawLine(0, 0, w - 1, 0);
    painter.drawLine(w - 1, 0, w - 1, h);
}

void TfrmSHOWMESSAGE::resizeEvent(QResizeEvent* event) {
    // At the initial width of 274, the 17-pixel button sits at x = 274 - 17 - 2 = 255.
    SpeedButton1->move(width() - SpeedButton1->width() - 2, 2);
    Edit1->setGeometry(6, 24, width() - 12, 20);
    // The hand-drawn edges depend on the new width and height, so the whole widget is repainted.
    update();
    QWidget::resizeEvent(event);
}
