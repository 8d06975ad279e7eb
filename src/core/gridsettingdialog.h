#pragma once
// "表格设置": rename and resize the columns of one document grid. The caller
// sets the caption and TableName, then shows the dialog modally.
#include <QDialog>
#include <QString>

class QPushButton;

namespace platform {
class GridModel;
class GridView;
}  // namespace platform

namespace core {

class Tfrmgridsetting : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmgridsetting(QWidget* parent = nullptr);

    QString TableName;  // the picxGridsetting key edited

    platform::GridModel* model() const { return m_model; }
    platform::GridView* advgrid = nullptr;
    QPushButton* btnsave = nullptr;
    QPushButton* btncancel = nullptr;

    // Fills the grid: row number, fitemid (hidden), caption, width, then one
    // empty row.
    void LoadColumnSettings();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void btnsaveClick();

    platform::GridModel* m_model = nullptr;
};

}  // namespace core
