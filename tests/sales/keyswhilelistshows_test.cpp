// The editors' keys F2, F3, F7, F8 and "{" while a box's list of matches
// shows: the window system hands them to the list, not to the box, and they
// must still run the window's command once, the list closing first and the
// typed text kept; in the customer box of the three editors and in a list
// cell of the quote and bill grids.
#include "core/datafunctions.h"
#include "core/sysparas.h"
#include "platform/database.h"
#include "platform/gridmodel.h"
#include "platform/gridview.h"
#include "sales/salebill.h"
#include "sales/salequote.h"
#include "sales/saleshoukuan.h"
#include "support/dropdowncheck.h"
#include "support/messagerecorder.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace sales;

namespace {

using testsupport::listOf;
using testsupport::ScopedMessageRecorder;
using testsupport::typeKeys;

platform::Database& db() {
    return platform::Database::instance();
}

// The title panel's commands, in the order of their buttons.
enum class Command { New, Save, Preview, Print, None };

struct Key {
    const char* what;
    Qt::Key key;
    Command command;  // what the key runs in the quote and bill editors
};

const Key kKeys[] = {
    {"F2", Qt::Key_F2, Command::New},          {"F3", Qt::Key_F3, Command::Save},
    {"F7", Qt::Key_F7, Command::Preview},      {"F8", Qt::Key_F8, Command::Print},
    {"{", Qt::Key_BraceLeft, Command::New},
};

bool isBrace(const Key& k) {
    return k.key == Qt::Key_BraceLeft;
}

// How often each command button of the window is clicked.
class Clicks {
public:
    explicit Clicks(DocumentFrame& w) {
        QToolButton* buttons[] = {w.spnewbill, w.spsavebill, w.sppreviewbill, w.sbprintbill};
        for (int i = 0; i < 4; ++i)
            QObject::connect(buttons[i], &QToolButton::clicked, [this, i] { ++m_counts[i]; });
    }
    // Exactly that command, once; None: none at all.
    void expectOnly(Command c) const {
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(m_counts[i], i == int(c) ? 1 : 0) << "button " << i;
    }

private:
    int m_counts[4] = {};
};

QStringList said() {
    return ScopedMessageRecorder::texts();
}

QString stored(const DocumentFrame& w, const char* column) {
    return core::GetFieldValue(w.kind().table, QLatin1String(column), QStringLiteral("FInterID=?"),
                               {w.FCurrentID.toLongLong()});
}

void expectListShows(const QComboBox* box) {
    QAbstractItemView* list = listOf(box);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }, 1000));
    ASSERT_EQ(QApplication::activePopupWidget(), list);
}

void pressAtTheList(const Key& k) {
    QWidget* list = QApplication::activePopupWidget();
    ASSERT_NE(list, nullptr);
    if (isBrace(k))
        QTest::keyClicks(list, QStringLiteral("{"));
    else
        QTest::keyClick(list, k.key);
}

struct Editor {
    const char* what;
    std::function<std::unique_ptr<DocumentFrame>()> make;
    bool lineGrid;
    // The refusal of a save with nothing to save (no line, no amount).
    const char* nothingToSave;
    // Gives the document what a save needs besides the customer.
    std::function<void(DocumentFrame&)> makeSavable;
};

void addLine(DocumentFrame& w) {
    auto& e = static_cast<LineDocumentEditor&>(w);
    e.gridModel->setCell(e.kind().columns.model, 1, QStringLiteral("YJV"));
}

const Editor kEditors[] = {
    {"quote", [] { return std::unique_ptr<DocumentFrame>(new TfrmSaleQuote); }, true,
     "必须在表格至少录入一个产品！", addLine},
    {"bill", [] { return std::unique_ptr<DocumentFrame>(new TfrmSaleBill); }, true,
     "必须在表格至少录入一个产品！", addLine},
    {"payment", [] { return std::unique_ptr<DocumentFrame>(new TfrmSaleShoukuan); }, false,
     "必须输入【收款金额】！",
     [](DocumentFrame& w) { static_cast<TfrmSaleShoukuan&>(w).edamount->setText(QStringLiteral("99")); }},
};

class KeysWhileAListShows : public ::testing::Test {
protected:
    testsupport::ScopedDeliveredDatabase m_db;
    ScopedMessageRecorder m_recorder;
    const QString m_defaultCustomer = SysParas.DefaultCustomer;
    const QString m_successHint = SysParas.SaveSuccessHint;
    const QString m_columnSource = SysParas.BillColumnSource;

    void SetUp() override {
        db().execute(QStringLiteral("INSERT INTO picuslink(FParentID,fname,FHide) "
                                    "VALUES(1,'Alpha Cable',0),(1,'Alpine Wire',0)"));
        db().execute(QStringLiteral("INSERT INTO cqunit(FItemID,FName) VALUES(900,'Qx一'),(901,'Qx二')"));
        SysParas.DefaultCustomer = QStringLiteral("默认客户");
        SysParas.SaveSuccessHint = QStringLiteral("1");
        SysParas.BillColumnSource = QStringLiteral("1");  // the unit cell lists the units
    }
    void TearDown() override {
        SysParas.DefaultCustomer = m_defaultCustomer;
        SysParas.SaveSuccessHint = m_successHint;
        SysParas.BillColumnSource = m_columnSource;
    }

    static std::unique_ptr<DocumentFrame> open(const Editor& e) {
        std::unique_ptr<DocumentFrame> w = e.make();
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }
};

// In the customer box, "Al" typed shows the two customers that hold it. A
// save that can go through shows F3 saving the name as typed; preview and
// print meet the save refused for want of a line or an amount, so no report
// opens and the one refusal shows that the command ran once.
TEST_F(KeysWhileAListShows, InTheCustomerBoxTheyRunTheirCommandOnce) {
    for (const Editor& e : kEditors) {
        for (const Key& k : kKeys) {
            SCOPED_TRACE(std::string(e.what) + " " + k.what);
            std::unique_ptr<DocumentFrame> w = open(e);
            if (k.command == Command::Save)
                e.makeSavable(*w);
            w->edcs->setEditText(QString());
            w->edcs->setFocus();
            typeKeys(QStringLiteral("Al"));
            expectListShows(w->edcs);
            if (HasFatalFailure())
                return;
            ScopedMessageRecorder::messages().clear();
            Clicks clicks(*w);
            pressAtTheList(k);

            // In the payment editor "{" is plain text.
            const Command expected = isBrace(k) && !e.lineGrid ? Command::None : k.command;
            clicks.expectOnly(expected);
            switch (expected) {
            case Command::New:
                EXPECT_EQ(w->FCurrentID, "0");
                // "{" reaches the box as well, after the new document's customer.
                EXPECT_EQ(w->edcs->currentText(), SysParas.DefaultCustomer + (isBrace(k) ? "{" : ""));
                EXPECT_EQ(said(), QStringList());
                break;
            case Command::Save:
                EXPECT_EQ(said(), QStringList{w->kind().successMessage});
                ASSERT_NE(w->FCurrentID, "0");
                EXPECT_EQ(stored(*w, "fcs"), QStringLiteral("Al"));
                break;
            case Command::Preview:
            case Command::Print:
                EXPECT_EQ(said(), QStringList{QString::fromUtf8(e.nothingToSave)});
                EXPECT_EQ(w->edcs->currentText(), QStringLiteral("Al"));
                break;
            case Command::None:
                EXPECT_EQ(w->edcs->currentText(), QStringLiteral("Al{"));
                EXPECT_EQ(said(), QStringList());
                break;
            }
            if (!isBrace(k))
                EXPECT_EQ(QApplication::activePopupWidget(), nullptr);  // the list closed
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->hide();
        }
    }
}

// The box's own drop-down (its arrow, or Alt+Down) is a list too.
TEST_F(KeysWhileAListShows, InTheBoxsOwnDropDownTheyRunTheirCommandOnce) {
    for (const Editor& e : kEditors) {
        SCOPED_TRACE(e.what);
        std::unique_ptr<DocumentFrame> w = open(e);
        w->edcs->setFocus();
        w->edcs->setEditText(QStringLiteral("Al"));
        w->edcs->showPopup();
        QWidget* dropDown = QApplication::activePopupWidget();
        ASSERT_NE(dropDown, nullptr);
        ASSERT_EQ(dropDown->parentWidget(), w->edcs);
        ScopedMessageRecorder::messages().clear();
        Clicks clicks(*w);
        // Where the window system sends the key: the list's focused part.
        QWidget* to = dropDown->focusWidget() ? dropDown->focusWidget() : dropDown;
        QTest::keyClick(to, Qt::Key_F7);
        clicks.expectOnly(Command::Preview);
        EXPECT_EQ(said(), QStringList{QString::fromUtf8(e.nothingToSave)});
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
}

// In a list cell of the grid (the unit, "qx" typed, completed to "Qx一"):
// the save stores what the cell showed; preview and print meet a save
// refused for want of a customer.
TEST_F(KeysWhileAListShows, InAListCellOfTheGridTheyRunTheirCommandOnce) {
    for (const Editor& e : kEditors) {
        if (!e.lineGrid)
            continue;
        for (const Key& k : kKeys) {
            SCOPED_TRACE(std::string(e.what) + " " + k.what);
            std::unique_ptr<DocumentFrame> frame = open(e);
            auto& w = static_cast<LineDocumentEditor&>(*frame);
            const int unit = w.kind().columns.unit;
            addLine(w);
            w.edcs->setEditText(k.command == Command::Save ? QStringLiteral("甲") : QString());
            w.advgrid->table()->setFocus();
            w.advgrid->setCurrentCell(unit, 1);
            typeKeys(QStringLiteral("qx"));
            auto* cell = w.advgrid->table()->viewport()->findChild<QComboBox*>();
            ASSERT_NE(cell, nullptr);
            expectListShows(cell);
            if (HasFatalFailure())
                return;
            const QString shown = cell->lineEdit()->text();
            ASSERT_EQ(shown, QStringLiteral("Qx一"));
            ScopedMessageRecorder::messages().clear();
            Clicks clicks(w);
            pressAtTheList(k);

            clicks.expectOnly(k.command);
            switch (k.command) {
            case Command::New:
                EXPECT_EQ(w.FCurrentID, "0");
                EXPECT_EQ(w.gridModel->cell(unit, 1), QString());
                EXPECT_EQ(w.gridModel->cell(w.kind().columns.model, 1), QString());
                EXPECT_EQ(said(), QStringList());
                break;
            case Command::Save:
                EXPECT_EQ(said(), QStringList{w.kind().successMessage});
                ASSERT_NE(w.FCurrentID, "0");
                EXPECT_EQ(stored(w, "funit"), shown);
                break;
            case Command::Preview:
            case Command::Print:
                EXPECT_EQ(said(), QStringList{QStringLiteral("必须输入【客户名称】！")});
                EXPECT_EQ(w.gridModel->cell(unit, 1), shown);
                break;
            case Command::None:
                break;
            }
            if (!isBrace(k))
                EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->hide();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

}  // namespace
