// The about box and the popup message window.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "core/aboutdialog.h"
#include "core/showmessage.h"
#include "core/sysparas.h"

namespace {

// SetUp saves SysParas and fills in known values. AppPath points at an empty temporary folder, so
// there is no about picture unless a test writes one. TearDown restores the saved values for later
// tests.
class AboutBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = SysParas;
        SysParas.WindowTitle = QStringLiteral("Torvik软件 - 电缆Veltrano(销售版)");
        SysParas.Version = QStringLiteral("TQS V2.0");
        SysParas.UserName = QStringLiteral("管理员");
        SysParas.AppPath = folder.path() + QStringLiteral("/");
    }
    void TearDown() override { SysParas = saved; }

    TSysParas saved;
    QTemporaryDir folder;
};

TEST_F(AboutBoxTest, InfoTextIsBuiltAtEachOpening) {
    // Continuation lines are indented by 21 spaces so they line up under the first value. Each
    // line ends in "\r".
    const QString indent(21, u' ');
    EXPECT_EQ(core::AboutInfoText(),
              QStringLiteral("  系统名称: Torvik软件 - 电缆Veltrano(销售版)\r"
                             "  系统版本: TQS V2.0\r"
                             "  使用用户: 管理员\r"
                             "  使用范围: 往来业务较多的电线电缆销售经理\r") +
                  indent + QStringLiteral("或电线电缆贸易部、中小型生产厂家\r") + indent +
                  QStringLiteral("等需要对销售业务进行有效管理的单位\r"));
    {
        TFRMABOUT about;
        about.show();
        // The label holds "\n" where the built text has "\r", so line ends are converted when the
        // label is filled.
        EXPECT_TRUE(about.linfo->text().contains(QStringLiteral("使用用户: 管理员\n")));
        EXPECT_EQ(about.windowTitle(), QStringLiteral("关于-Torvik(Cable)管理"));
        EXPECT_EQ(about.width(), 386);
        EXPECT_GE(about.height(), 337);
    }
    // A dialog built after this change shows the new user, so the text is not fixed when the
    // program starts.
    SysParas.UserName = QStringLiteral("张三");  // as after a change in the settings
    TFRMABOUT about;
    about.show();
    EXPECT_TRUE(about.linfo->text().contains(QStringLiteral("使用用户: 张三\n")));
    // OK both hides the dialog and accepts it.
    about.btnOK->click();
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(about.result(), QDialog::Accepted);
}

TEST_F(AboutBoxTest, LogoOnlyWhenAboutPictureExists) {
    {
        TFRMABOUT about;
        about.show();
        // With no about.jpg under AppPath, the logo has no pixmap.
        EXPECT_TRUE(about.ilogo->pixmap().isNull());
    }
    QImage picture(95, 81, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // The picture is saved under AppPath, where the next dialog looks for it.
    ASSERT_TRUE(picture.save(QDir(folder.path()).filePath(QStringLiteral("about.jpg")), "JPG"));
    TFRMABOUT about;
    about.show();
    EXPECT_FALSE(about.ilogo->pixmap().isNull());
}

TEST(PopupMessageWindow, BorderlessOnTopWithoutFocusAndHidesOnCross) {
    TfrmSHOWMESSAGE popup;
    const Qt::WindowFlags flags = popup.windowFlags();
    EXPECT_TRUE(flags & Qt::FramelessWindowHint);
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(flags & Qt::WindowDoesNotAcceptFocus);
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(popup.size(), QSize(274, 177));
    popup.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
    // The close button is 17 by 17, placed 2 pixels in from the top and right edges: x = 274 - 17
    // - 2 = 255.
    EXPECT_EQ(popup.SpeedButton1->geometry(), QRect(274 - 17 - 2, 2, 17, 17));
    EXPECT_EQ(popup.SpeedButton1->text(), QStringLiteral("×"));
    popup.SpeedButton1->click();
    EXPECT_FALSE(popup.isVisible());

    // Left, top and right edges drawn; the bottom row stays open.
    popup.show();
    const QImage image = popup.grab().toImage();
    // The left edge pixel serves as the border colour. Top and right must match it, and the bottom
    // row must not.
    const QRgb edge = image.pixel(0, 50);
    EXPECT_EQ(image.pixel(100, 0), edge);
    EXPECT_EQ(image.pixel(273, 50), edge);
    EXPECT_NE(image.pixel(100, 176), edge);
}

}  // namespace
