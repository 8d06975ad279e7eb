// The template designer window and its dialogs: the fit rule, the recent
// files, saving round trips, the unsaved-changes question, the guards of the
// cell commands, the dialogs' input rules and the way in from the preview.
#include "report/designer/creportform.h"
#include "report/designer/designerdialogs.h"
#include "report/designer/designermessages.h"
#include "report/designer/designfiles.h"
#include "report/designer/recentfiles.h"
#include "report/designer/varfieldlist.h"
#include "report/columnwidths.h"
#include "report/papersettings.h"
#include "report/preview.h"
#include "report/printing.h"
#include "report/reportcontrol.h"
#include "report/reportruntime.h"
#include "report/workingtemplates.h"
#include "runtime_testkit.h"
#include "templatefile_testutil.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QDir>
#include <QRadioButton>
#include <QTabWidget>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTest>
#include <QDirIterator>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextEdit>
#include <QImage>
#include <QToolButton>

using namespace report;
using namespace report::designer;

namespace {

// Reads a whole file for byte comparison; a file that cannot be opened reads as empty bytes.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Answers the designer's boxes and dialogs and records what was asked.
class DesignerTest : public reporttest::FixedMeasureTest {
protected:
    // SetUp points the designer's settings file into the temporary folder and installs three
    // hooks. Message boxes add "caption|text" to asked and return answer. File dialogs add their
    // kind to dialogs and return chosenFile. Designer dialogs add their title to shown, let fill
    // edit them, and return dialogOk. Tests steer the designer by setting these members before
    // each call.
    void SetUp() override {
        FixedMeasureTest::SetUp();
        SetDesignerIniFile(dir.filePath(QStringLiteral("Vellora.ini")));
        SetMessageHook([this](const QString& caption, const QString& text) {
            asked << caption + QLatin1Char('|') + text;
            return answer;
        });
        SetFileDialogHook([this](const QString& kind, const QString&) {
            dialogs << kind;
            return chosenFile;
        });
        TCreportForm::SetDialogHook([this](QDialog& d) {
            shown << d.windowTitle();
            if (fill)
                fill(d);
            return dialogOk;
        });
    }
    // Each hook is cleared with an empty function before the fixture's members go away, so no hook
    // is left pointing at a destroyed fixture.
    void TearDown() override {
        SetMessageHook({});
        SetFileDialogHook({});
        TCreportForm::SetDialogHook({});
        SetDesignerIniFile(QString());
        FixedMeasureTest::TearDown();
    }
    // A designer with a new table of `rows` x `columns` through its dialog.
    void newTable(TCreportForm& form, int rows, int columns) {
        // fill captures rows and columns by reference. This only holds because fill is reset to
        // null before newTable returns.
        fill = [&](QDialog& d) {
            if (auto* n = qobject_cast<TfrmNewTable*>(&d)) {
                n->Edit1->setText(QString::number(rows));
                n->Edit2->setText(QString::number(columns));
            }
        };
        form.NewTableClick();
        fill = nullptr;
    }
    TableEditor& ed(TCreportForm& form) { return form.ReportControl1->Editor(); }

    QTemporaryDir dir;
    QStringList asked, dialogs, shown;
    // By default message boxes answer Ok and designer dialogs are accepted.
    QMessageBox::StandardButton answer = QMessageBox::Ok;
    QString chosenFile;
    bool dialogOk = true;
    std::function<void(QDialog&)> fill;
};

}  // namespace

TEST(DesignerFit, FitsThePageIntoTheWindow) {
    // FitZoom picks a zoom percentage for the page in the window. The second case is capped at 100
    // because the window is larger than the page both ways. The third falls to the kMinZoom floor.
    EXPECT_EQ(TCreportForm::FitZoom(QSize(1024, 740), QSize(794, 1123)), 51);
    EXPECT_EQ(TCreportForm::FitZoom(QSize(1200, 1400), QSize(794, 1123)), 100);
    EXPECT_EQ(TCreportForm::FitZoom(QSize(300, 200), QSize(794, 1123)), kMinZoom);
}

TEST_F(DesignerTest, RecentFilesPutTheNewestFirstAndForgetMissingOnes) {
    const QString a = dir.filePath(QStringLiteral("a.vlt")), b = dir.filePath(QStringLiteral("b.vlt"));
    for (const QString& f : {a, b}) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    RecentFiles recent;
    // Updating with the same path twice keeps it once, at entry 1. Until the menu is read, entry 2
    // still holds the "filepath" placeholder, and reading MenuEntries drops it.
    recent.Update(a);
    recent.Update(a);
    EXPECT_EQ(recent.Entry(1), a);
    EXPECT_EQ(recent.Entry(2), QStringLiteral("filepath"));
    EXPECT_EQ(recent.MenuEntries(), QStringList{a});
    EXPECT_EQ(recent.Entry(2), QString());   // the placeholder is gone

    // The newest path leads. Deleting b removes it from the next menu read, and a moves back to
    // entry 1.
    recent.Update(b);
    EXPECT_EQ(recent.MenuEntries(), (QStringList{b, a}));
    QFile::remove(b);
    EXPECT_EQ(recent.MenuEntries(), QStringList{a});
    EXPECT_EQ(recent.Entry(1), a);

    // After twelve more files, counting t11 as entry 1, entry 10 is t2, and the menu lists nine
    // entries.
    for (int i = 0; i < 12; ++i) {
        const QString f = dir.filePath(QStringLiteral("t%1.vlt").arg(i));
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        recent.Update(f);
    }
    EXPECT_EQ(recent.Entry(10), dir.filePath(QStringLiteral("t2.vlt")));
    EXPECT_EQ(recent.MenuEntries().size(), 9);
}

// The form builds a 4x3 table, merges the first two cells of row 0 under one text, and turns off
// the right border of cell (2,2) with a format. It saves that, reopens it in a second form, and
// saves again under another name. Equal bytes show that loading and saving keep everything the
// file holds.
TEST_F(DesignerTest, ASavedTemplateLoadsBackAndSavesByteForByte) {
    TCreportForm form;
    newTable(form, 4, 3);
    ASSERT_EQ(form.ReportControl1->Table().LineCount(), 4);
    EXPECT_FALSE(form.TableSaved);
    TableEditor& e = ed(form);
    e.AddToSelection(form.ReportControl1->Table().CellAt(0, 0));
    e.AddToSelection(form.ReportControl1->Table().CellAt(0, 1));
    e.SetSelectedText(QStringLiteral("标题"));
    form.CombineCellsClick();
    e.ClearSelection();
    e.AddToSelection(form.ReportControl1->Table().CellAt(2, 2));
    CellBorders borders;
    borders.right = false;
    e.SetSelectedBorders(borders);
    e.SetSelectedFormat(QStringLiteral("0.00"));

    const QString first = dir.filePath(QStringLiteral("one.vlt"));
    chosenFile = first;
    // With no file yet, N29Click asks for a name through the save dialog. Afterwards CurrentFile
    // and the window title are the chosen path and TableSaved is set.
    ASSERT_TRUE(form.N29Click());
    EXPECT_TRUE(form.TableSaved);
    EXPECT_EQ(form.CurrentFile, first);
    EXPECT_EQ(form.windowTitle(), first);
    EXPECT_EQ(dialogs, QStringList{"save"});

    // Opened again and saved again: the same bytes.
    TCreportForm again;
    ASSERT_TRUE(again.FileOpen1(first));
    EXPECT_EQ(again.CurrentFile, first);
    const QString second = dir.filePath(QStringLiteral("two.vlt"));
    chosenFile = second;
    // FileSaveClick on the reopened form also goes through the save dialog, here returning the
    // second path, so a copy is written.
    again.FileSaveClick();
    EXPECT_EQ(readAll(first), readAll(second));
    const TReportCell* owner = again.ReportControl1->Table().CellAt(0, 0);
    EXPECT_EQ(owner->CellText(), QStringLiteral("标题"));   // the right-hand text is lost
    EXPECT_EQ(owner->CellWidth(), form.ReportControl1->Table().CellAt(0, 0)->CellWidth());
    // A fresh RecentFiles reads the settings file set up in SetUp, and the latest save is its
    // entry 1.
    EXPECT_EQ(RecentFiles().Entry(1), second);
}

TEST_F(DesignerTest, UnsavedChangesAreAskedAboutOnClose) {
    TCreportForm form;
    form.show();
    newTable(form, 2, 2);   // never saved: still asked
    answer = QMessageBox::Cancel;
    // reject() is the close path. With unsaved changes it asks kSaveQuestion, and Cancel keeps the
    // window open.
    form.reject();
    EXPECT_EQ(asked, QStringList{kNoticeCaption + "|" + kSaveQuestion});
    EXPECT_TRUE(form.isVisible());

    // Yes without a file asks for a name; cancelling that keeps the window.
    answer = QMessageBox::Yes;
    chosenFile.clear();
    form.reject();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(dialogs, QStringList{"save"});

    chosenFile = dir.filePath(QStringLiteral("kept.vlt"));
    // Once a name is chosen, Yes saves the file and the window closes.
    form.reject();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(QFile::exists(chosenFile));
}

TEST_F(DesignerTest, SaveAsLeavesTheChangeUnsavedAndNoAnswerDropsIt) {
    TCreportForm form;
    form.show();
    newTable(form, 1, 1);
    chosenFile = dir.filePath(QStringLiteral("as.vlt"));
    // FileSaveClick writes the file but leaves TableSaved false, so closing still asks. No then
    // closes after that single question, without saving.
    form.FileSaveClick();
    EXPECT_FALSE(form.TableSaved);
    answer = QMessageBox::No;
    form.reject();
    EXPECT_EQ(asked.size(), 1);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(DesignerTest, OpeningAnotherFileOverChangesAsksFirst) {
    TCreportForm form;
    newTable(form, 1, 1);
    answer = QMessageBox::Cancel;
    // Cancel to the save question stops FileOpenClick before the open dialog, leaving the one-line
    // table in place.
    form.FileOpenClick();
    EXPECT_EQ(asked.size(), 1);
    EXPECT_TRUE(dialogs.isEmpty());   // cancelled before the open dialog
    EXPECT_EQ(form.ReportControl1->Table().LineCount(), 1);
}

TEST_F(DesignerTest, NewTableNeedsAnEmptyPageAndCloseForgetsTheLastCell) {
    TCreportForm form;
    newTable(form, 1, 1);
    shown.clear();
    // A page that already holds a table blocks NewTableClick with a warning, and no dialog is
    // shown.
    form.NewTableClick();
    EXPECT_EQ(asked, QStringList{kWarningCaption + "|" + kCloseFirstWarning});
    EXPECT_TRUE(shown.isEmpty());

    // A cell is selected before closing so LastSelectedCell has something to be cleared.
    ed(form).AddToSelection(form.ReportControl1->Table().CellAt(0, 0));
    chosenFile = dir.filePath(QStringLiteral("c.vlt"));
    ASSERT_TRUE(form.N29Click());
    asked.clear();
    answer = QMessageBox::Ok;
    // With Ok, FileCloseClick empties the table, forgets the file name and shows the no-file
    // title.
    form.FileCloseClick();
    EXPECT_EQ(asked, QStringList{kWarningCaption + "|" + kCloseFileQuestion});
    EXPECT_EQ(form.ReportControl1->Table().LineCount(), 0);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("[无文件名] "));
    EXPECT_TRUE(form.CurrentFile.isEmpty());
    EXPECT_EQ(ed(form).LastSelectedCell(), nullptr);

    // The border command now warns and shows no dialog; the default new
    // table is 10 rows of 6 columns.
    asked.clear();
    shown.clear();
    form.CellBorderLineClick();
    EXPECT_EQ(asked, QStringList{kWarningCaption + "|" + kSelectCellWarning});
    EXPECT_TRUE(shown.isEmpty());
    TCreportForm fresh;
    // With dialogOk true and no fill, the new-table dialog is accepted with its default sizes.
    fresh.NewTableClick();
    EXPECT_EQ(fresh.ReportControl1->Table().LineCount(), 10);
    EXPECT_EQ(fresh.ReportControl1->Table().Line(0)->CellCount(), 6);
}

TEST_F(DesignerTest, FunctionsAndPicksGoIntoEverySelectedCellWithTheToolbarFont) {
    TCreportForm form;
    newTable(form, 2, 2);
    const TReportTable& t = form.ReportControl1->Table();
    ed(form).AddToSelection(t.CellAt(0, 0));
    ed(form).AddToSelection(t.CellAt(1, 1));
    // The toolbar font applies to every selected cell: size 12 is expected as lfHeight -16 and
    // bold as weight 700. Item 1 of Lsum writes "`SumAll()", and the unselected cell (0,1) stays
    // empty.
    form.fontsize->setEditText(QStringLiteral("12"));
    form.bold->setChecked(true);
    form.Lsum->setCurrentIndex(1);
    form.LsumChange();
    for (const TReportCell* c : {t.CellAt(0, 0), t.CellAt(1, 1)}) {
        EXPECT_EQ(c->CellText(), QStringLiteral("`SumAll()"));
        EXPECT_EQ(c->GetLogFont().lfHeight, -16);
        EXPECT_EQ(c->GetLogFont().lfWeight, 700);
    }
    EXPECT_EQ(t.CellAt(0, 1)->CellText(), QString());

    // The picker lists two field names. Picking the second with RBM checked puts "#QX.数量" into
    // cell (1,1). The list is emptied afterwards so later tests see none.
    PickerFieldNames() = QStringList{"名称", "数量"};
    fill = [](QDialog& d) {
        auto* p = qobject_cast<TfrmVarFieldList*>(&d);
        // An ASSERT inside this lambda returns from the lambda only, not from the test.
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->windowTitle(), QStringLiteral("选择字段"));
        p->RBM->setChecked(true);
        p->lb_ZD->setCurrentRow(1);
        p->btnOKClick();
    };
    form.nINSFIELDClick();
    EXPECT_EQ(t.CellAt(1, 1)->CellText(), QStringLiteral("#QX.数量"));
    PickerFieldNames().clear();
}

TEST_F(DesignerTest, CellDialogsApplyToTheSelection) {
    TCreportForm form;
    newTable(form, 2, 2);
    const TReportTable& t = form.ReportControl1->Table();
    ed(form).AddToSelection(t.CellAt(0, 1));
    // One fill serves every dialog by its type. The border dialog loads the cell's left border.
    // After SpeedButton2Click and the top settings, left ends up off and top on with width 2. The
    // two diagonal choices are expected as the value 0x401, and the colour dialog sets the text
    // and back colours.
    fill = [](QDialog& d) {
        if (auto* b = qobject_cast<TBorderForm*>(&d)) {
            EXPECT_TRUE(b->LeftLine->isChecked());   // loaded from the cell
            b->SpeedButton2Click();
            b->TopLine->setChecked(true);
            b->SpinEdit2->setValue(2);
        } else if (auto* g = qobject_cast<TDiagonalForm*>(&d)) {
            g->LeftDiagonal1->setChecked(true);
            g->RightDiagonal3->setChecked(true);
        } else if (auto* c = qobject_cast<TColorForm*>(&d)) {
            c->SetColors(0x0000FF, 0x00FF00);
        } else if (auto* v = qobject_cast<TVSplitForm*>(&d)) {
            v->VSplitCount->setValue(3);
        }
    };
    form.CellBorderLineClick();
    form.CellDiagonalLineClick();
    form.CellColorClick();
    const TReportCell* c = t.CellAt(0, 1);
    EXPECT_FALSE(c->LeftBorder());
    EXPECT_TRUE(c->TopBorder());
    EXPECT_EQ(c->TopBorderWidth(), 2);
    EXPECT_EQ(c->Diagonals(), 0x401);
    EXPECT_EQ(c->TextColor(), 0x0000FF);
    EXPECT_EQ(c->BackColor(), 0x00FF00);
    // Splitting cell (0,1) into 3 turns row 0's two cells into four.
    form.VSplitCellClick();
    EXPECT_EQ(t.Line(0)->CellCount(), 4);
    EXPECT_FALSE(form.TableSaved);
}

TEST_F(DesignerTest, AnUnreadablePictureSaysSoAndChangesNothing) {
    TCreportForm form;
    newTable(form, 1, 1);
    // Without a selection the picture command asks for a cell first.
    form.SpeedButton10Click();
    EXPECT_EQ(asked, QStringList{kNoticeCaption + "|" + kSelectCellFirst});
    ed(form).AddToSelection(form.ReportControl1->Table().CellAt(0, 0));
    chosenFile = dir.filePath(QStringLiteral("no.jpg"));
    QFile f(chosenFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("garbage");
    f.close();
    asked.clear();
    // A file that is not a readable image gives one warning, and the cell gets no picture.
    form.SpeedButton10Click();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.first().startsWith(kWarningCaption));
    EXPECT_FALSE(form.ReportControl1->Table().CellAt(0, 0)->HasPicture());
}

// Esc while a cell is edited in place gives the cell back its text and closes
// only the editor; the designer stays open and asks nothing. While it is
// open the editor is framed.
TEST_F(DesignerTest, EscCancelsTheCellEditAndKeepsTheDesignerOpen) {
    TCreportForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    newTable(form, 3, 3);
    TReportControl* c = form.ReportControl1;
    TReportCell* cell = c->Table().CellAt(1, 1);
    ed(form).SetCellText(cell, QStringLiteral("原来"));
    c->RepaintChanges();
    // TableSaved is set so a close or save question, if one came, would be recorded. Answer No
    // keeps such a question from saving anything.
    form.TableSaved = true;
    answer = QMessageBox::No;   // what a save question would be answered

    const TRect& r = cell->CellRect();
    // Cell rectangles are in page pixels. s scales them to the control's width so the double-click
    // lands at the cell's centre.
    const double s = double(c->width()) / c->PageWidthPx();
    const QPoint at(int((r.left + r.right) / 2 * s), int((r.top + r.bottom) / 2 * s));
    QTest::mouseDClick(c, Qt::LeftButton, Qt::NoModifier, at);
    QTextEdit* editor = c->EditorWindow();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("abc"));
    EXPECT_EQ(cell->CellText(), QStringLiteral("原来abc"));

    const QRect g = editor->geometry();
    const QColor frame = c->palette().color(QPalette::Highlight);
    // framed samples, in a grab of the control, the pixel just outside each edge of the editor at
    // that edge's midpoint. All four must be the highlight colour.
    const auto framed = [&] {
        const QImage shot = c->grab().toImage();
        const int midY = g.center().y(), midX = g.center().x();
        return shot.pixelColor(g.left() - 1, midY) == frame && shot.pixelColor(g.right() + 1, midY) == frame &&
               shot.pixelColor(midX, g.top() - 1) == frame && shot.pixelColor(midX, g.bottom() + 1) == frame;
    };
    EXPECT_TRUE(framed());

    QTest::keyClick(editor, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(c->EditorWindow(), nullptr);
    EXPECT_EQ(cell->CellText(), QStringLiteral("原来"));
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_FALSE(framed());
}

// Typing in a cell and pressing Esc gives back the table as it was before
// the edit: unchanged when it was unchanged, so closing asks nothing; still
// changed after an earlier change, so closing asks.
TEST_F(DesignerTest, EscAfterTypingGivesBackWhetherTheTableWasChanged) {
    // Each pass builds its own form. With changedBefore, text typed into (0,0) and committed by
    // CloseEditor leaves the table changed even though TableSaved was set. Esc on the later edit
    // of (1,1) must keep that change.
    for (const bool changedBefore : {false, true}) {
        SCOPED_TRACE(changedBefore ? "changed before" : "unchanged before");
        TCreportForm form;
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        newTable(form, 3, 3);
        form.TableSaved = true;
        TReportControl* c = form.ReportControl1;
        const double s = double(c->width()) / c->PageWidthPx();
        const auto centre = [&](const TReportCell* cell) {
            const TRect& r = cell->CellRect();
            return QPoint(int((r.left + r.right) / 2 * s), int((r.top + r.bottom) / 2 * s));
        };
        if (changedBefore) {
            QTest::mouseDClick(c, Qt::LeftButton, Qt::NoModifier, centre(c->Table().CellAt(0, 0)));
            ASSERT_NE(c->EditorWindow(), nullptr);
            QTest::keyClicks(c->EditorWindow(), QStringLiteral("kept"));
            c->CloseEditor();
        }
        TReportCell* cell = c->Table().CellAt(1, 1);
        QTest::mouseDClick(c, Qt::LeftButton, Qt::NoModifier, centre(cell));
        QTextEdit* editor = c->EditorWindow();
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, QStringLiteral("abc"));
        QTest::keyClick(editor, Qt::Key_Escape);
        EXPECT_EQ(c->EditorWindow(), nullptr);
        // Esc restores the cell's empty text.
        EXPECT_EQ(cell->CellText(), QString());

        asked.clear();
        answer = QMessageBox::No;
        form.reject();
        EXPECT_FALSE(form.isVisible());
        if (changedBefore)
            EXPECT_EQ(asked, QStringList{kNoticeCaption + "|" + kSaveQuestion});
        else
            EXPECT_TRUE(asked.isEmpty()) << asked.join('\n').toStdString();
    }
}

// Without a printer 打印 writes a PDF only where the user chose in the print
// dialog: cancelling writes nothing, nothing lands in the home or documents
// folder under the template's name, and without any output it says so.
TEST_F(DesignerTest, PrintWithoutAPrinterWritesOnlyTheFileChosenInThePrintDialog) {
    // The no-printer path is needed here, because with a printer the print command skips the
    // dialog these hooks drive.
    if (HasPhysicalPrinter())
        GTEST_SKIP() << "a printer is installed: 打印 prints on it without a dialog";
    // HOME is moved into the temporary folder and XDG_CONFIG_HOME removed, so a PDF written to the
    // home or documents folder would be found below. Restore puts both back and recomputes
    // NoPrinter() on every exit from the test, early ones included.
    const QByteArray home = qgetenv("HOME"), configHome = qgetenv("XDG_CONFIG_HOME");
    const QString fakeHome = dir.filePath(QStringLiteral("home"));
    ASSERT_TRUE(QDir().mkpath(fakeHome + QStringLiteral("/Documents")));
    qputenv("HOME", QFile::encodeName(fakeHome));
    qunsetenv("XDG_CONFIG_HOME");
    struct Restore {
        QByteArray home, configHome;
        ~Restore() {
            qputenv("HOME", home);
            if (configHome.isEmpty())
                qunsetenv("XDG_CONFIG_HOME");
            else
                qputenv("XDG_CONFIG_HOME", configHome);
            NoPrinter() = !PrinterAvailable();
        }
    } restore{home, configHome};
    // Collects every PDF file below a folder, searching subfolders too.
    const auto pdfsAt = [](const QString& folder) {
        QStringList found;
        QDirIterator it(folder, {QStringLiteral("*.pdf")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
        return found;
    };

    TCreportForm form;
    form.show();
    newTable(form, 2, 2);
    ed(form).SetCellText(form.ReportControl1->Table().CellAt(0, 0), QStringLiteral("打印测试"));
    chosenFile = dir.filePath(QStringLiteral("模板.vlt"));
    ASSERT_TRUE(form.N29Click());
    const QString chosenPdf = dir.filePath(QStringLiteral("chosen/out.pdf"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(chosenPdf).path()));

    struct Case {
        const char* what;
        bool noOutput;     // not even PDF output
        bool ok;           // the print dialog's answer
        bool dialog;       // a print dialog was shown
        bool written;      // the chosen file was written
    };
    // With NoPrinter forced, the command warns and shows no print dialog. A cancelled dialog
    // writes nothing. An accepted dialog with an output name writes exactly that file and no other
    // PDF in the temporary folder or the fake home.
    for (const Case& c : {Case{"no output at all", true, true, false, false},
                          Case{"dialog cancelled", false, false, true, false},
                          Case{"file chosen", false, true, true, true}}) {
        SCOPED_TRACE(c.what);
        asked.clear();
        bool printDialog = false;
        // Replaces the fixture's dialog hook for this test; TearDown clears it afterwards.
        TCreportForm::SetDialogHook([&](QDialog& d) {
            auto* pd = qobject_cast<QPrintDialog*>(&d);
            printDialog = pd != nullptr;
            if (pd && c.ok)
                pd->printer()->setOutputFileName(chosenPdf);
            return c.ok;
        });
        NoPrinter() = c.noOutput;
        form.PrintItClick();
        EXPECT_EQ(printDialog, c.dialog);
        EXPECT_EQ(asked, c.noOutput ? QStringList{kWarningCaption + "|" + kNoPrinterMessage} : QStringList{});
        EXPECT_EQ(QFile::exists(chosenPdf), c.written);
        EXPECT_EQ(pdfsAt(fakeHome), QStringList{});
        EXPECT_EQ(pdfsAt(dir.path()), c.written ? QStringList{chosenPdf} : QStringList{});
    }
}

TEST(DesignerDialogs, InputRules) {
    TfrmNewTable n;
    n.Edit1->clear();
    // The row field accepts digits only, so "1a-2" becomes "12" and reads 1 after Backspace.
    // Columns default to 6.
    QTest::keyClicks(n.Edit1, QStringLiteral("1a-2"));
    EXPECT_EQ(n.Edit1->text(), QStringLiteral("12"));
    QTest::keyClick(n.Edit1, Qt::Key_Backspace);
    EXPECT_EQ(n.Rows(), 1);
    EXPECT_EQ(n.Columns(), 6);

    TVSplitForm v;
    // The split count is held between 2 and 50.
    v.VSplitCount->setValue(1);
    EXPECT_EQ(v.VSplitCount->value(), 2);
    v.VSplitCount->setValue(51);
    EXPECT_EQ(v.VSplitCount->value(), 50);

    TfrmVarFieldList p;
    // With PickMode 2, OK with nothing selected leaves the text empty, and a selected variable is
    // prefixed with a backtick. ComposePick with 1 builds "@QX." plus the name; with 3 it returns
    // the text unchanged. After FormShow tab 0 is hidden and tab 1 shown.
    p.SetLists({"名称"}, {"客户"}, {});
    p.PickMode = 2;
    p.btnOKClick();
    EXPECT_EQ(p.PickedText, QString());   // nothing selected
    p.lb_BL->setCurrentRow(0);
    p.btnOKClick();
    EXPECT_EQ(p.PickedText, QStringLiteral("`客户"));
    EXPECT_EQ(ComposePick(1, true, QStringLiteral("名称")), QStringLiteral("@QX.名称"));
    EXPECT_EQ(ComposePick(3, true, QStringLiteral("x")), QStringLiteral("x"));
    p.FormShow();
    EXPECT_FALSE(p.Pages->isTabVisible(0));
    EXPECT_TRUE(p.Pages->isTabVisible(1));
}

class DesignerFromPreview : public runtimetest::RecordReportTest {
protected:
    void SetUp() override {
        // Installs the report windows and points the designer's settings into the fixture's
        // folder. TearDown clears the preview and designer hooks before the base TearDown.
        InstallReportWindows();
        SetDesignerIniFile(dir.filePath(QStringLiteral("Vellora.ini")));
    }
    void TearDown() override {
        SetPreviewTestHook({});
        SetDesignerTestHook({});
        SetDesignerIniFile(QString());
        RecordReportTest::TearDown();
    }
};

TEST_F(DesignerFromPreview, EditTemplateOpensTheDesignerOnTheTemplateAndRebuilds) {
    load(3, 700);
    rt.EditVlt = true;
    QString designed;
    bool enabled = false;
    // The designer hook edits cell (0,0) and saves with N29Click. The preview hook checks that
    // EditVltk is usable, clicks it, then reads the first cell of the rebuilt page. The saved text
    // must show there.
    SetDesignerTestHook([&](TCreportForm& form) {
        designed = form.CurrentFile;
        // A change saved in the designer reaches the rebuilt pages.
        form.ReportControl1->Editor().AddToSelection(form.ReportControl1->Table().CellAt(0, 0));
        form.ReportControl1->Editor().SetSelectedText(QStringLiteral("改过的"));
        form.N29Click();
    });
    QString firstCell;
    SetPreviewTestHook([&](TPreviewForm& f) {
        enabled = f.EditVltk->isEnabled() && !f.EditVltk->isHidden();
        f.EditVltkClick();
        firstCell = f.ReportControl()->Table().CellAt(0, 0)->CellText();
    });
    rt.PreviewReport(true);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(designed, rt.ReportFile());
    EXPECT_EQ(firstCell, QStringLiteral("改过的"));
}

TEST_F(DesignerFromPreview, AColumnEdgeDraggedOnAPageReachesTheTemplate) {
    load(2, 20);
    rt.EnableEdit = true;
    QList<int> widths;
    SetPreviewTestHook([&](TPreviewForm& f) {
        f.Zoom100();
        TReportControl* c = f.ReportControl();
        const TRect r = c->Table().CellAt(0, 0)->CellRect();
        // The press lands one pixel inside cell (0,0)'s right edge at 100% zoom and is released 50
        // pixels to the right. Afterwards every line of the rebuilt page, and of the template
        // file, is expected 150 wide.
        const QPoint from(r.right - 1, r.top + 5), to(r.right + 50, r.top + 5);
        for (auto [type, at, button, buttons] :
             {std::tuple{QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::MouseButtons(Qt::LeftButton)},
              std::tuple{QEvent::MouseMove, to, Qt::NoButton, Qt::MouseButtons(Qt::LeftButton)},
              std::tuple{QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::MouseButtons(Qt::NoButton)}}) {
            // sendEvent delivers each event at once. During the move, buttons reports the left
            // button as held.
            QMouseEvent e(type, QPointF(at), c->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
            QApplication::sendEvent(c, &e);
        }
        for (int l = 0; l < c->Table().LineCount(); ++l)
            widths << c->Table().CellAt(l, 0)->CellWidth();
    });
    rt.PreviewReport(true);
    ASSERT_FALSE(widths.isEmpty());
    for (int w : widths)
        EXPECT_EQ(w, 150);   // the rebuilt page
    TReportTable saved;
    ASSERT_TRUE(LoadTemplateFile(rt.ReportFile(), saved));
    for (int l = 0; l < saved.LineCount(); ++l)
        EXPECT_EQ(saved.CellAt(l, 0)->CellWidth(), 150);
}

TEST_F(DesignerFromPreview, WithoutTemplateEditingADoubleClickOpensNoEditor) {
    load(1, 20);
    rt.EnableEdit = true;
    for (const bool editVlt : {false, true}) {
        rt.EditVlt = editVlt;
        // opened starts as the opposite of the expected result, so the check fails if the hook
        // never runs.
        rt.SetDataset(QStringLiteral("qx"), &rows);   // a preview drops the registrations
        bool opened = !editVlt;
        SetPreviewTestHook([&](TPreviewForm& f) {
            opened = runtimetest::doubleClickFirstCell(f);
        });
        rt.PreviewReport(true);
        EXPECT_EQ(opened, editVlt);
    }
}

TEST(DesignerColumnWidths, CaptureStaysWithinItsTableAndKeepsUncapturedCells) {
    TReportTable page;
    for (int l = 0; l < 50; ++l) {
        TReportLine* line = page.AddLine();
        for (int c = 0; c < 45; ++c)
            line->AddCell()->SetCellWidth(20 + c);
    }
    const ColumnWidthTable t = CaptureColumnWidths(page, 1, 45);
    ASSERT_EQ(t.rows.size(), 7);   // lines 0 and 1, then 45 to 49
    EXPECT_EQ(t.rows[0].size(), kMaxWidthCells);
    EXPECT_EQ(t.rows[6][3], 23);
    EXPECT_EQ(CaptureColumnWidths(page, 60, 0).rows.size(), kMaxWidthRows);

    // A template of more lines than were captured takes the widths of its
    // lines before the first SumAll line only.
    QTemporaryDir dir;
    TReportTable tpl;
    for (int l = 0; l < 4; ++l)
        tpl.AddLine()->CreateCells(77, 2, 200);
    tpl.Layout();
    const QString file = dir.filePath(QStringLiteral("w.vlt"));
    ASSERT_TRUE(SaveTemplateFile(file, tpl));
    ColumnWidthTable widths;
    widths.rows = {{60, 140}, {70}};
    ASSERT_TRUE(ApplyColumnWidths(file, widths, 2));
    TReportTable back;
    ASSERT_TRUE(LoadTemplateFile(file, back));
    EXPECT_EQ(back.CellAt(0, 0)->CellWidth(), 60);
    EXPECT_EQ(back.CellAt(0, 1)->CellWidth(), 140);
    EXPECT_EQ(back.CellAt(1, 0)->CellWidth(), 70);
    EXPECT_EQ(back.CellAt(1, 1)->CellWidth(), 100);   // no captured width: kept
    EXPECT_EQ(back.CellAt(2, 0)->CellWidth(), 100);
}

TEST(DesignerFiles, AShippedTemplateIsEditedInItsWorkingCopy) {
    QTemporaryDir shipped, data;
    const QString name = QStringLiteral("报价单.vlt");
    {
        QFile f(QDir(shipped.path()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("template");
    }
    SetShippedTemplateFolder(shipped.path() + QLatin1Char('/'));
    qputenv("VELTRANO_DATA_DIR", data.path().toUtf8());
    // A file in the shipped folder maps to the same name under VELTRANO_DATA_DIR, and the copy
    // exists after the call. A path outside the shipped folder is returned unchanged.
    const QString mapped = DesignerFileFor(QDir(shipped.path()).filePath(name));
    EXPECT_EQ(mapped, QDir(data.path()).filePath(name));
    EXPECT_TRUE(QFile::exists(mapped));
    const QString elsewhere = QDir(data.path()).filePath(QStringLiteral("other.vlt"));
    EXPECT_EQ(DesignerFileFor(elsewhere), elsewhere);
    qunsetenv("VELTRANO_DATA_DIR");
    SetShippedTemplateFolder(QString());
}
