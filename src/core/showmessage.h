#pragma once
// The small popup message window: borderless, always on top, never takes the
// focus. Created hidden at start-up and kept for the whole run; "×" hides it.
#include <QWidget>

class QLineEdit;
class QToolButton;

class TfrmSHOWMESSAGE : public QWidget {
    Q_OBJECT
public:
    explicit TfrmSHOWMESSAGE(QWidget* parent = nullptr);

    QToolButton* SpeedButton1 = nullptr;
    QLineEdit* Edit1 = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};
