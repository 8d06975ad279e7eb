#pragma once
// The cable-knowledge window: the topics on the left, the selected topic's
// content on the right, read-only, with a find bar over the grid. Built on the
// list-window frame with its class and item commands hidden.
#include "masterdata/listwindow.h"

class QCheckBox;
class QPushButton;
class QStatusBar;

namespace masterdata {

class TfrmKnowledge : public TfrmListWindow {
    Q_OBJECT
public:
    explicit TfrmKnowledge(QWidget* parent = nullptr);

    QTreeWidget* tvknowledge = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QWidget* findBar = nullptr;
    QLineEdit* edfind = nullptr;
    QPushButton* btnnext = nullptr;
    QPushButton* btnprior = nullptr;
    QCheckBox* cbhighlight = nullptr;
    QStatusBar* statusBar = nullptr;

    // Loads the topics; the grid stays empty until one is chosen.
    void FormShow() override;
    void tvknowledgeChange() { treeChange(); }
    void SpeedButton1Click();
    void findNext(bool forward);
    void highlightMatches();

protected:
    void listNode(const core::TBases& node) override;
};

}  // namespace masterdata
