/*
 * Builds the about box, a white dialog 386 pixels wide: logo and information text on top, then the
 * description, the contact lines and an OK row, parted by sunken lines. The constructor lays it
 * out once; showEvent fills in AboutInfoText and the optional about.jpg, then fitHeight recomputes
 * the height.
 */
#include "core/aboutdialog.h"

#include "core/sysparas.h"
#include "platform/launcher.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace core {

// Values are read from SysParas at each call, so text built at show time carries the current user.
// The 21 spaces indent the two continuation lines of the usage entry.
QString AboutInfoText() {
    const QString cr = QStringLiteral("\r");
    const QString indent(21, u' ');
    return QStringLiteral("  系统名称: ") + SysParas.WindowTitle + cr +
           QStringLiteral("  系统版本: ") + SysParas.Version + cr +
           QStringLiteral("  使用用户: ") + SysParas.UserName + cr +
           QStringLiteral("  使用范围: 往来业务较多的电线电缆销售经理") + cr +
           indent + QStringLiteral("或电线电缆贸易部、中小型生产厂家") + cr +
           indent + QStringLiteral("等需要对销售业务进行有效管理的单位") + cr;
}

}  // namespace core

namespace {

// UTF-8 text that becomes a QString at the label; each \n starts a paragraph, and word wrap breaks
// the rest.
const char* const kDescription =
    "       对于业务较多的销售经理来说，经常会发生忘记发货和收款具体数目和时间，且需要经常即时报价；"
    "同时，线缆生产厂家或者贸易部门迫切需要一套能有效管理销售作业的管理系统，以达到提高工作效率之目的。\n"
    "       信息化时代的到来，这一切都给您提供了可能性。TQS-Torvik电缆Veltrano正是为有此需求的用户而设计的"
    "一款软件。有了它，您可以：\n"
    "      ==即时按消耗定额核算并报价==\n"
    "      ==快捷方便的生成送货出库单==\n"
    "      ==简单准确的核对往来应收款==\n"
    "       Torvik软件专注于线缆行业的管理软件，量体裁衣，贴身服务。\n"
    "       欢迎您提出宝贵意见，我们将不断改进。";

QFrame* bevel(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

}  // namespace

// CustomizeWindowHint with only WindowTitleHint leaves a title bar with no window buttons.
TFRMABOUT::TFRMABOUT(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("FRMABOUT"));
    setWindowTitle(QStringLiteral("关于-Torvik(Cable)管理"));
    // The box was laid out for a 12-pixel face; with it the texts fit the
    // original 386 pixels width, and the height grows where a font needs it.
    QFont boxFont = font();
    boxFont.setPixelSize(12);
    setFont(boxFont);
    setFixedWidth(386);
    // Without autoFillBackground, the white Window colour set below would not be painted.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 6);
    root->setSpacing(0);

    auto* panel1 = new QWidget(this);
    panel1->setMinimumHeight(81);
    auto* top = new QHBoxLayout(panel1);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    ilogo = new QLabel(panel1);
    ilogo->setObjectName(QStringLiteral("ilogo"));
    ilogo->setFixedWidth(95);
    // The picture is stretched to 95 pixels by the panel's height, whatever its own size.
    ilogo->setScaledContents(true);
    linfo = new QLabel(panel1);
    linfo->setObjectName(QStringLiteral("linfo"));
    QFont bold = linfo->font();
    bold.setBold(true);
    bold.setPixelSize(11);  // the indented lines need the room in bold
    linfo->setFont(bold);
    linfo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    top->addWidget(ilogo);
    top->addWidget(linfo, 1);
    root->addWidget(panel1);
    root->addWidget(bevel(this));

    auto* label1 = new QLabel(QString::fromUtf8(kDescription), this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setWordWrap(true);
    // Minimum heights keep the sections at their laid-out size when texts are shorter; longer
    // wrapped text can still grow them.
    label1->setMinimumHeight(154);
    label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label1->setContentsMargins(4, 4, 4, 0);
    root->addWidget(label1);
    root->addWidget(bevel(this));

    auto* panel2 = new QWidget(this);
    panel2->setMinimumHeight(69);
    auto* contact = new QVBoxLayout(panel2);
    contact->setContentsMargins(8, 2, 8, 2);
    contact->setSpacing(0);
    auto* label2 = new QLabel(QStringLiteral("最新版本下载: <a href=\"%1\">%1</a>")
                                  .arg(platform::kMakerWebAddress.toHtmlEscaped()),
                              panel2);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setTextFormat(Qt::RichText);
    label2->setCursor(Qt::PointingHandCursor);
    // The clicked link string is ignored; openWebSite opens the address itself.
    connect(label2, &QLabel::linkActivated, this, [](const QString&) { platform::openWebSite(); });
    contact->addWidget(label2);
    contact->addWidget(new QLabel(QStringLiteral("联系电话: 0571-8888 6666"), panel2));
    contact->addWidget(new QLabel(QStringLiteral("电子邮件: service@torvik-cable.cn"), panel2));
    contact->addWidget(new QLabel(QStringLiteral("QQ: 800 066 066"), panel2));
    root->addWidget(panel2);
    root->addWidget(bevel(this));

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(8, 4, 8, 0);
    bottom->addWidget(new QLabel(QStringLiteral("本系统要求的最低屏幕分辨率1024*768"), this));
    bottom->addStretch();
    btnOK = new QPushButton(QStringLiteral("确定(&O)"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    bottom->addWidget(btnOK);
    root->addLayout(bottom);
    root->addStretch();
    fitHeight();
}

void TFRMABOUT::fitHeight() {
    // totalHeightForWidth gives the height the layout needs at the fixed width, wrapped text
    // included: a need of 360 gives 360, and a need of 300 still gives 337.
    setFixedHeight(qMax(337, layout()->totalHeightForWidth(386)));
}

void TFRMABOUT::showEvent(QShowEvent* event) {
    // QLabel breaks lines at \n, not at the \r that AboutInfoText ends them with.
    linfo->setText(core::AboutInfoText().replace(u'\r', u'\n'));
    const QString picture = QDir(SysParas.AppPath).filePath(QStringLiteral("about.jpg"));
    // Without the file, the logo label gets no picture.
    if (QFile::exists(picture))
        ilogo->setPixmap(QPixmap(picture));
    // Refitted before the base showEvent, so the height for the new text applies before the box
    // appears.
    fitHeight();
    QDialog::showEvent(event);
}
