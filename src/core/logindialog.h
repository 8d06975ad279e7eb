#pragma once
// The login dialog shown before the main window: one user, one password.
// It accepts only after a correct password through "登录"; every other way of
// leaving it (退出, Esc, the window system's close) rejects it, and the main
// window then ends the program. Enter in the password edit does not log in.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TFRMLOGIN : public QDialog {
    Q_OBJECT
public:
    explicit TFRMLOGIN(QWidget* parent = nullptr);

    QLineEdit* edUser = nullptr;
    QLineEdit* edPassword = nullptr;
    QLabel* ilogin = nullptr;
    QLabel* lver = nullptr;
    QPushButton* btnLogin = nullptr;
    QPushButton* btnclose = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void btnLoginClick();
};
