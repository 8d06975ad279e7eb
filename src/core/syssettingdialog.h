/*
 * Declares the modal system-settings dialog: three pages (system options, login, initialisation),
 * a save and a close button, and public pointers to every control on them. Private builders fill
 * the pages, and private handlers serve the save, password-change and initialisation buttons. Each
 * handler hands its input to the core settings functions.
 */
#pragma once
// "系统设置": the options of the system parameters, the user name and password,
// and the initialisation commands. Created for each opening and shown
// modally; the rules live in core/syssettings.h.
#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QWidget;

class TFRMSYSSETTING : public QDialog {
    Q_OBJECT
public:
    explicit TFRMSYSSETTING(QWidget* parent = nullptr);

    QTabWidget* pc = nullptr;
    QWidget* tssyspara = nullptr;
    QWidget* tslogin = nullptr;
    QWidget* tschushihua = nullptr;
    QLabel* lHINT = nullptr;
    QPushButton* btnsave = nullptr;
    QPushButton* btnclose = nullptr;

    QSpinBox* edqtyround = nullptr;
    QSpinBox* edpriceround = nullptr;
    QLineEdit* eddefaultcs = nullptr;
    QCheckBox* cbshowdaxie = nullptr;
    QRadioButton* rbcpk = nullptr;
    QRadioButton* rbxsd = nullptr;
    QRadioButton* rbnorepeat = nullptr;
    QRadioButton* rballowrepeat = nullptr;
    QRadioButton* rbxg1 = nullptr;
    QRadioButton* rbxg2 = nullptr;
    QRadioButton* rbxg3 = nullptr;
    QRadioButton* rbsavehint = nullptr;
    QRadioButton* rbnosavehint = nullptr;
    QRadioButton* rbzeroprice_yes = nullptr;
    QRadioButton* rbzeroprice_no = nullptr;
    QRadioButton* rbautogetgrcb_yes = nullptr;
    QRadioButton* rbautogetgrcb_no = nullptr;

    QLineEdit* edusername = nullptr;
    QGroupBox* gblogin = nullptr;
    QLineEdit* foldpw = nullptr;
    QLineEdit* fnewpw1 = nullptr;
    QLineEdit* fnewpw2 = nullptr;
    QPushButton* sbmodiftpassword = nullptr;

    QPushButton* b1 = nullptr;
    QPushButton* b2 = nullptr;
    QPushButton* b3 = nullptr;
    QPushButton* b4 = nullptr;
    QPushButton* b5 = nullptr;
    QPushButton* b6 = nullptr;
    QPushButton* b7 = nullptr;
    QPushButton* b8 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildOptionsPage();
    void buildLoginPage();
    void buildInitPage();
    void FormShow();
    void btnsaveClick();
    void sbmodiftpasswordClick();
    // Takes the command as an int, while the core side of these commands is the InitCommand
    // enumeration.
    void runInitButton(QPushButton* button, const QString& question, int command);

    // Each radio group: its buttons and the stored value each stands for.
    struct Choice {
        // The radio buttons of one option are joined in this group, so only one of them can be
        // checked at a time.
        QButtonGroup* group;
        QString defaultValue;
    };
    // These two map between a group's checked button and the stored text it stands for, in both
    // directions.
    QString checkedValue(const Choice& choice) const;
    void checkValue(const Choice& choice, const QString& value);
    // There is one Choice for each of the six radio-button options of SysOptions: the column
    // source, duplicate handling, name/model/spec rule, save hint, and the two personal-cost
    // options.
    Choice m_source{}, m_duplicate{}, m_rule{}, m_saveHint{}, m_billCost{}, m_quoteCost{};
    bool m_shown = false;
};
