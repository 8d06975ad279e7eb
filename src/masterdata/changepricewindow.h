#pragma once
// The price-change log: every logged price change newest first, with clear
// and export. A modal dialog made for each opening; the log is never edited.
#include <QDialog>

class QToolButton;

namespace platform {
class GridModel;
class GridView;
}  // namespace platform

namespace masterdata {

class TfrmChangePrice : public QDialog {
    Q_OBJECT
public:
    explicit TfrmChangePrice(QWidget* parent = nullptr);

    QToolButton* sbdelbill = nullptr;
    QToolButton* sbexcel = nullptr;
    QToolButton* sbexit = nullptr;
    platform::GridView* advgrid = nullptr;
    platform::GridModel* grid() const { return m_grid; }

    void LoadChangeLog();
    void sbdelbillClick();
    void sbexcelClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    platform::GridModel* m_grid = nullptr;
};

}  // namespace masterdata
