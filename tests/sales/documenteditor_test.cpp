// The shared editor frame without a line grid (the payment editor's kind):
// its keys differ from the quote and bill editors'.
#include "sales/documentframe.h"

#include "platform/messages.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace sales;

namespace {

// Given to platform::setMessageHook in the key test so that any question the frame asks through
// that hook is answered yes at once instead of waiting for a user; the hook is cleared again
// before the test ends.
bool answerYes(const QString&, const QString&) {
    return true;
}

// A frame of the payment kind with only the customer box, document number and date in its header
// and no line grid; loading and printing do nothing and saving reports failure, so the tests reach
// only the frame's own keys and look.
class FormOnlyEditor : public DocumentFrame {
public:
    FormOnlyEditor()
        : DocumentFrame(DocumentKind{QStringLiteral(" 销售回款单"),
                                      QStringLiteral("单据编号(收款)"),
                                      QStringLiteral("表格设置-收款单"),
                                      QStringLiteral("cqsaleshoukuan"), QString(), false,
                                      QStringLiteral("收款单")}) {
        headerArea()->addWidget(edcs);
        headerArea()->addWidget(edBillNo);
        headerArea()->addWidget(eddate);
    }

protected:
    void LoadDocument() override {}
    bool SaveDocument() override { return false; }
    void PrintDocument(bool, bool) override {}
};

TEST(DocumentEditorKeys, BraceIsPlainTextOutsideTheLineEditors) {
    testsupport::ScopedDeliveredDatabase database;
    platform::setMessageHook(&answerYes);
    FormOnlyEditor w;
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    int newClicks = 0;
    // Counts every click of the new-document button, whether it comes from a key or from the
    // button itself.
    QObject::connect(w.spnewbill, &QToolButton::clicked, [&] { ++newClicks; });

    w.edcs->setFocus();
    // "{" goes to the customer box as text: newClicks must stay 0 and the box must hold all three
    // characters.
    QTest::keyClicks(w.edcs, QStringLiteral("a{b"));
    EXPECT_EQ(newClicks, 0);
    EXPECT_EQ(w.edcs->currentText(), QStringLiteral("a{b"));
    EXPECT_EQ(w.spnewbill->toolTip(), QStringLiteral("新增收款单"));

    // F2 still reaches the new-document button from inside the customer box, exactly once.
    QTest::keyClick(w.edcs, Qt::Key_F2);
    EXPECT_EQ(newClicks, 1);
    platform::setMessageHook(nullptr);
}

// The title bar's command buttons keep their white text readable when the
// mouse is over them: the hovered box must not turn white as well.
TEST(DocumentEditorLook, HoveredTitleButtonKeepsItsTextReadable) {
    testsupport::ScopedDeliveredDatabase database;
    FormOnlyEditor w;
    w.resize(700, 300);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    for (QToolButton* b : {w.spnewbill, w.spsavebill}) {
        QTest::mouseMove(b, b->rect().center());
        // Hover styling only applies once the button reports the mouse over it, so the grab waits
        // for that.
        ASSERT_TRUE(QTest::qWaitFor([b] { return b->underMouse(); })) << b->text().toStdString();
        QCoreApplication::processEvents();
        const QImage image = b->grab().toImage();
        int nearWhite = 0;
        // Counts pixels whose grey level is above 225; for a 80x24 button (1920 pixels) at most
        // 959 may be that light.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                nearWhite += qGray(image.pixel(x, y)) > 225;
        EXPECT_LT(nearWhite, image.width() * image.height() / 2) << b->text().toStdString();
    }
}

}  // namespace
