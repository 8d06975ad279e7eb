// The picker notifies its owner, queued, once per character key and per
// double-click, in the order the user acted; a gone owner gets nothing.
#include "masterdatafixture.h"

#include "masterdata/productselect.h"
#include "masterdata/productwindow.h"
#include "platform/gridmodel.h"
#include "platform/gridview.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QTest>

using namespace masterdata;
using masterdatatest::MasterdataTest;

class PickReceiver : public QObject {
    Q_OBJECT
public:
    QList<int> got;
    static inline int total = 0;
public slots:
    void productSelected(int modelId) {
        got << modelId;
        ++total;
    }
};

// Waits until the owner holds `count` notices (they arrive queued), then
// lets the event loop run a little longer so that a surplus would show too.
QList<int> noticesAfterWaiting(const PickReceiver& owner, int count) {
    QTest::qWaitFor([&] { return owner.got.size() >= count; }, 2000);
    QCoreApplication::processEvents();
    return owner.got;
}

class ProductPickerTest : public MasterdataTest {
protected:
    void SetUp() override {
        MasterdataTest::SetUp();
        addProductClass(1, 0, QStringLiteral("电力电缆"));
        addProductClass(2, 0, QStringLiteral("控制电缆"));
        addProduct(10, 1, QStringLiteral("YJV"), QStringLiteral("1"));
        addProduct(11, 1, QStringLiteral("YJV"), QStringLiteral("2"));
        addProduct(12, 1, QStringLiteral("YJV"), QStringLiteral("3"));
        addProduct(20, 2, QStringLiteral("KVV"), QStringLiteral("4*1.5"));
    }
    void TearDown() override {
        delete m_picker.data();
        MasterdataTest::TearDown();
    }
    TfrmProduct* open(QObject* owner, const QString& search = {}, bool onTop = false) {
        m_picker = openProductPicker(owner, kPickerGridTitle, search, onTop);
        auto* p = qobject_cast<TfrmProduct*>(m_picker.data());
        p->activateWindow();
        p->edsearch->setFocus();
        return p;
    }
    QPointer<QWidget> m_picker;
};

TEST_F(ProductPickerTest, CharacterKeysNotifyInTypedOrderAfterTheKeys) {
    PickReceiver owner;
    TfrmProduct* p = open(&owner);
    ASSERT_TRUE(p->SelectMode);
    EXPECT_EQ(p->ptitle->text(), kPickerGridTitle);
    EXPECT_EQ(p->grid()->cell(1, 1), QStringLiteral("10"));  // the first class is shown
    EXPECT_TRUE(p->isVisible());

    const int rows[] = {1, 3, 2};
    const char keys[] = {'a', 'b', 'c'};
    for (int i = 0; i < 3; ++i) {
        p->advgrid->setCurrentCell(1, rows[i]);
        QTest::keyClick(p->edsearch, keys[i]);
    }
    EXPECT_TRUE(owner.got.isEmpty()) << "delivered while the key was handled";
    EXPECT_EQ(noticesAfterWaiting(owner, 3), (QList<int>{10, 12, 11}));
    EXPECT_EQ(p->edsearch->text(), QStringLiteral("abc"));  // the keys still reach the box

    // Three letters in a row on one product: three notices.
    owner.got.clear();
    QTest::keyClicks(p->edsearch, QStringLiteral("xyz"));
    EXPECT_EQ(noticesAfterWaiting(owner, 3), (QList<int>{11, 11, 11}));

    // Keys without a character, and Tab, notify nothing; the picker stays open on its row.
    owner.got.clear();
    for (Qt::Key k : {Qt::Key_Left, Qt::Key_Home, Qt::Key_F2, Qt::Key_Delete, Qt::Key_Shift, Qt::Key_Tab})
        QTest::keyClick(p->edsearch, k);
    QCoreApplication::processEvents();
    EXPECT_TRUE(owner.got.isEmpty());
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(p->advgrid->currentRow(), 2);
}

// Typed into the grid itself, every character key notifies the current row
// and leaves it current: the table must not jump to a row whose text starts
// with the typed letters.
TEST_F(ProductPickerTest, KeysTypedIntoTheGridNotifyAndKeepTheRow) {
    addProduct(13, 1, QStringLiteral("BV"), QStringLiteral("1.5"));
    addProduct(14, 1, QStringLiteral("BVR"), QStringLiteral("2.5"));
    addProduct(15, 1, QStringLiteral("BVV"), QStringLiteral("4"));
    PickReceiver owner;
    TfrmProduct* p = open(&owner);
    p->tvproductChange();
    ASSERT_EQ(p->grid()->cell(1, 6), QStringLiteral("15"));
    QTableView* table = p->advgrid->table();

    struct Case {
        int col;  // 1 key, 5 model, 6 spec
        int row;
        QString typed;
        Qt::Key key;  // one more key after the typed text, or none
    };
    const Case cases[] = {
        {5, 1, QStringLiteral("BBB"), Qt::Key_unknown},
        {5, 4, QStringLiteral("yjv"), Qt::Key_unknown},
        {1, 1, QStringLiteral("12"), Qt::Key_unknown},
        {6, 3, QStringLiteral("2 4"), Qt::Key_Return},
        {5, 6, QString(), Qt::Key_Escape},
        {5, 6, QString(), Qt::Key_Backspace},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString() + " in column " + std::to_string(c.col));
        table->keyboardSearch(QString());  // no letters left over from the case before
        p->advgrid->setCurrentCell(c.col, c.row);
        table->setFocus();
        ASSERT_EQ(p->focusWidget(), table);
        const int modelId = p->grid()->cell(1, c.row).toInt();
        owner.got.clear();
        QTest::keyClicks(table, c.typed);
        if (c.key != Qt::Key_unknown)
            QTest::keyClick(table, c.key);
        const int presses = int(c.typed.size()) + (c.key != Qt::Key_unknown);
        EXPECT_EQ(noticesAfterWaiting(owner, presses), QList<int>(presses, modelId));
        EXPECT_EQ(p->advgrid->currentRow(), c.row);
        EXPECT_EQ(p->advgrid->currentCol(), c.col);
        EXPECT_TRUE(p->isVisible());
    }
}

TEST_F(ProductPickerTest, EnterNotifiesCurrentRowThenSearches) {
    PickReceiver owner;
    TfrmProduct* p = open(&owner);
    p->advgrid->setCurrentCell(1, 2);
    p->edsearch->setText(QStringLiteral("kvv"));
    QTest::keyClick(p->edsearch, Qt::Key_Return);
    EXPECT_EQ(noticesAfterWaiting(owner, 1), (QList<int>{11}));
    EXPECT_EQ(p->grid()->cell(1, 1), QStringLiteral("20"));  // the search ran after
}

TEST_F(ProductPickerTest, DoubleClickNotifiesAndEmptyKeyNotifiesNothing) {
    PickReceiver owner;
    TfrmProduct* p = open(&owner);
    QTableView* table = p->advgrid->table();
    p->advgrid->setCurrentCell(1, 3);
    const QModelIndex index = p->grid()->indexOf(2, 3);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(index).center());
    EXPECT_EQ(noticesAfterWaiting(owner, 1), (QList<int>{12}));

    // A class without products leaves one empty row: nothing to pick.
    addProductClass(3, 0, QStringLiteral("空类"));
    p->edsearch->setText(QStringLiteral("no such product"));
    p->sbsearchClick();
    ASSERT_TRUE(p->grid()->cell(1, 1).isEmpty());
    owner.got.clear();
    p->advgrid->setCurrentCell(1, 1);
    p->edsearch->setFocus();
    QTest::keyClick(p->edsearch, 'q');
    p->advgridDblClick();
    QCoreApplication::processEvents();
    EXPECT_TRUE(owner.got.isEmpty());
}

TEST_F(ProductPickerTest, DestroyedOwnerGetsNothing) {
    PickReceiver::total = 0;
    auto* owner = new PickReceiver;
    TfrmProduct* p = open(owner);
    p->advgrid->setCurrentCell(1, 1);
    QTest::keyClick(p->edsearch, 'a');  // queued, not yet delivered
    delete owner;
    QTest::keyClick(p->edsearch, 'b');  // owner gone
    QCoreApplication::processEvents();
    QTest::qWait(10);
    EXPECT_EQ(PickReceiver::total, 0);
    EXPECT_TRUE(p->isVisible());
}

// A picker opened from a child window belongs to the frame around it: it
// outlives its owner, but goes when the frame goes, so leaving the program
// never leaves a picker (and the program) behind.
TEST_F(ProductPickerTest, PickerBelongsToTheOwnersFrameNotToTheOwner) {
    auto* frame = new QWidget;
    auto* owner = new QWidget(frame);
    frame->show();
    m_picker = openProductPicker(owner, QString(), QString(), false);
    ASSERT_TRUE(m_picker);
    EXPECT_TRUE(m_picker->isWindow());
    EXPECT_EQ(m_picker->parentWidget(), frame);
    delete owner;
    EXPECT_TRUE(m_picker && m_picker->isVisible());
    delete frame;
    EXPECT_TRUE(m_picker.isNull());

    // An owner that is a window of its own leaves the picker on its own.
    QWidget alone;
    m_picker = openProductPicker(&alone, QString(), QString(), false);
    EXPECT_EQ(m_picker->parentWidget(), nullptr);
}

TEST_F(ProductPickerTest, InitialSearchRunsOnShowAndStaysOnTop) {
    PickReceiver owner;
    m_picker = openProductPicker(&owner, QString(), QStringLiteral("kvv"), true);
    auto* p = qobject_cast<TfrmProduct*>(m_picker.data());
    EXPECT_EQ(p->edsearch->text(), QStringLiteral("kvv"));
    EXPECT_EQ(p->grid()->cell(1, 1), QStringLiteral("20"));
    EXPECT_EQ(p->ptitle->text(), kPickerGridTitle);
    EXPECT_TRUE(p->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(p->isWindow());

    // Two pickers each notify their own owner.
    PickReceiver other;
    QPointer<QWidget> second = openProductPicker(&other, QString(), QString(), false);
    auto* q = qobject_cast<TfrmProduct*>(second.data());
    EXPECT_FALSE(q->windowFlags() & Qt::WindowStaysOnTopHint);
    q->activateWindow();
    q->edsearch->setFocus();
    q->advgrid->setCurrentCell(1, 1);
    QTest::keyClick(q->edsearch, 'z');
    EXPECT_EQ(noticesAfterWaiting(other, 1), (QList<int>{10}));
    EXPECT_TRUE(owner.got.isEmpty());
    delete second.data();
}

TEST_F(ProductPickerTest, LibraryWindowNeverNotifies) {
    PickReceiver owner;
    TfrmProduct library;
    library.OwnerHandle = &owner;
    library.show();
    library.edsearch->setFocus();
    library.advgrid->setCurrentCell(1, 1);
    QTest::keyClick(library.edsearch, 'a');
    QCoreApplication::processEvents();
    EXPECT_TRUE(owner.got.isEmpty());
}

#include "productpicker_test.moc"
