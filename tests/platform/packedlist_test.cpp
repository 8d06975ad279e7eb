// A combo box showing packed rows: the items are the rows' first column,
// refilling keeps the typed text, and finding, choosing and completing work
// as on a box filled item by item.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QTest>

#include "platform/longlist.h"
#include "platform/packedlist.h"
#include "platform/packedrows.h"
#include "platform/typeahead.h"

namespace {

std::shared_ptr<platform::PackedRows> rowsOf(const QStringList& texts) {
    auto rows = std::make_shared<platform::PackedRows>(1);
    for (const QString& t : texts) {
        const QByteArray u = t.toUtf8();
        rows->addText(u.constData(), u.size());
    }
    return rows;
}

TEST(PackedList, TheBoxShowsTheRowsAndFindsChoosesAndCompletesInThem) {
    QComboBox box;
    box.setEditable(true);
    box.setInsertPolicy(QComboBox::NoInsert);
    platform::setDropDownWhileTyping(&box);
    platform::setLongListPolicy(&box, 20);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));

    box.setEditText(QStringLiteral("typed"));
    platform::setLongListRows(&box, rowsOf({QStringLiteral("甲公司"), QStringLiteral("乙电缆厂"), QStringLiteral("Acme")}));
    EXPECT_EQ(box.currentText(), QStringLiteral("typed"));  // the text shown stays
    EXPECT_EQ(platform::longListTexts(&box),
              (QStringList{QStringLiteral("甲公司"), QStringLiteral("乙电缆厂"), QStringLiteral("Acme")}));
    EXPECT_EQ(box.findText(QStringLiteral("乙电缆厂")), 1);
    EXPECT_EQ(box.findText(QStringLiteral("acme")), -1);  // exact: letter case counts
    EXPECT_EQ(box.findText(QStringLiteral("acme"), Qt::MatchFixedString), 2);
    EXPECT_EQ(box.findText(QStringLiteral("acme"), Qt::MatchFixedString | Qt::MatchCaseSensitive), -1);
    EXPECT_EQ(box.findText(QStringLiteral("Ac"), Qt::MatchStartsWith), 2);
    box.setCurrentIndex(2);
    EXPECT_EQ(box.currentText(), QStringLiteral("Acme"));

    // A second fill replaces the rows; the box keeps its one list model.
    QAbstractItemModel* model = box.model();
    platform::setLongListRows(&box, rowsOf({QStringLiteral("Acme"), QStringLiteral("Acme Wire"), QStringLiteral("丙")}));
    EXPECT_EQ(box.model(), model);
    EXPECT_EQ(box.count(), 3);
    EXPECT_EQ(box.currentText(), QStringLiteral("Acme"));

    // Typing offers the matches anywhere in the text.
    box.setEditText(QString());
    box.setFocus();
    QTest::keyClicks(box.lineEdit(), QStringLiteral("wir"));
    QCompleter* completer = box.completer();
    ASSERT_NE(completer, nullptr);
    EXPECT_EQ(completer->model(), box.model());
    EXPECT_EQ(completer->completionCount(), 1);
    EXPECT_EQ(completer->currentCompletion(), QStringLiteral("Acme Wire"));
    if (completer->popup())
        completer->popup()->hide();
}

}  // namespace
