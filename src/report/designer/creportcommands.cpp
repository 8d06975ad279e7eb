// The designer's table and cell commands: each checks what the table
// commands need, asks its dialog, runs the command on the report control's
// table editor and repaints what changed.
#include "report/designer/creportform.h"
#include "report/designer/designerdialogs.h"
#include "report/designer/designermessages.h"
#include "report/designer/varfieldlist.h"
#include "report/reportcontrol.h"
#include "report/reportruntime.h"

#include <QComboBox>
#include <QFontDialog>
#include <QSpinBox>
#include <QToolButton>

#include <cmath>

namespace report::designer {

// Each command ends here. The control repaints its changes every time, but only a true result
// marks the table unsaved, so a refused command leaves TableSaved as it was.
void TCreportForm::changed(bool didChange) {
    ReportControl1->RepaintChanges();
    if (didChange)
        TableSaved = false;
}

// True when the editor has a last selected cell; warn chooses between a warning and a silent
// refusal.
bool TCreportForm::requireLastSelected(bool warn) {
    if (ReportControl1->Editor().LastSelectedCell())
        return true;
    if (warn)
        Warn(this, kSelectCellWarning);
    return false;
}

// Gates the font, colour and insert commands on the editor's EverSelected state, and warns
// whenever that state is false.
bool TCreportForm::requireEverSelected() {
    if (ReportControl1->Editor().EverSelected())
        return true;
    Warn(this, kSelectCellWarning);
    return false;
}

// --- table commands ----------------------------------------------------------------

void TCreportForm::NewTableClick() {
    // A new table is built only on an empty control; with any lines present, the user must close
    // the current table first.
    if (ReportControl1->Table().LineCount() > 0) {
        Warn(this, kCloseFirstWarning);
        return;
    }
    if (!runDialog(*NewTableDialog))
        return;
    // The in-place editor is closed before the table it edits is replaced.
    ReportControl1->CloseEditor();
    // A new table is unsaved work: closing it asks whether to save.
    changed(ReportControl1->Editor().NewTable(NewTableDialog->Columns(), NewTableDialog->Rows()));
    ReportControl1->update();
}

void TCreportForm::InsertLineClick() { changed(ReportControl1->Editor().InsertLine()); }
void TCreportForm::DeleteLineClick() { changed(ReportControl1->Editor().DeleteLine()); }
void TCreportForm::InsertCellClick() { changed(ReportControl1->Editor().InsertCell()); }
void TCreportForm::AddCellClick() { changed(ReportControl1->Editor().AddCell()); }
void TCreportForm::DeleteCellClick() { changed(ReportControl1->Editor().DeleteCell()); }
void TCreportForm::CombineCellsClick() { changed(ReportControl1->Editor().CombineCells()); }

void TCreportForm::AddLineClick() {
    // Without a last selected cell, adding a line is refused silently.
    if (requireLastSelected(false))
        changed(ReportControl1->Editor().AddLine());
}

void TCreportForm::SplitCellClick() {
    const bool done = ReportControl1->Editor().SplitCell();
    changed(done);
    // After a split, the toolbar font is applied to the selection, so the new cells take the face
    // and size shown.
    if (done)
        fontboxChange();
}

void TCreportForm::VSplitCellClick() {
    if (!requireLastSelected(false) || !runDialog(*VSplitForm))
        return;
    // The count comes from VSplitForm's spin box, read only after the dialog was accepted.
    changed(ReportControl1->Editor().VSplitCell(VSplitForm->VSplitCount->value()));
}

// --- cell commands ---------------------------------------------------------------------

void TCreportForm::CellBorderLineClick() {
    if (!requireLastSelected(true))
        return;
    // The border dialog opens with the last selected cell's borders; an accepted result is applied
    // to the selection.
    BorderForm->Load(*ReportControl1->Editor().LastSelectedCell());
    if (runDialog(*BorderForm))
        ReportControl1->Editor().SetSelectedBorders(BorderForm->Borders());
    changed(true);
}

void TCreportForm::CellDiagonalLineClick() {
    if (!requireLastSelected(false) || !runDialog(*DiagonalForm))
        return;
    changed(ReportControl1->Editor().SetSelectedDiagonals(DiagonalForm->Bits()));
}

void TCreportForm::CellFontClick() {
    if (!requireEverSelected())
        return;
    const LogFont& current = ReportControl1->Editor().CurrentFont();
    QFont start(current.FaceName());
    // This uses the same truncating tenths conversion as ShowCellSettings; a result of 0 starts
    // the dialog at 9 points.
    const int points = (std::abs(current.lfHeight) * 720 / kScreenDpi) / 10;
    start.setPointSize(points > 0 ? points : 9);
    QFontDialog dialog(start, this);
    if (!runDialog(dialog))
        return;
    const QFont f = dialog.selectedFont();
    LogFont font = DefaultCellFont();
    font.SetFaceName(f.family());
    // Points back to height, rounded: with kScreenDpi at 96, 9 points give 12 and lfHeight -12.
    // Sizes below 1 point count as 1.
    font.lfHeight = -int(std::lround(std::max(f.pointSizeF(), 1.0) * kScreenDpi / 72));
    font.lfWeight = f.bold() ? 700 : 400;
    font.lfItalic = f.italic() ? 1 : 0;
    font.lfUnderline = f.underline() ? 1 : 0;
    font.lfStrikeOut = f.strikeOut() ? 1 : 0;
    TableEditor& ed = ReportControl1->Editor();
    const bool done = ed.SetSelectedFont(font);
    // The font dialog offers no colour: the text colour is the one last
    // chosen in the colour dialog, as is the background.
    ed.SetSelectedColors(ColorForm->TextColor(), ColorForm->BackColor());
    changed(done);
}

void TCreportForm::CellColorClick() {
    if (!requireEverSelected() || !runDialog(*ColorForm))
        return;
    changed(ReportControl1->Editor().SetSelectedColors(ColorForm->TextColor(), ColorForm->BackColor()));
}

void TCreportForm::left1Click() {
    if (m_updatingToolbars)
        return;
    // A group with no button checked gives 3; otherwise the index matches ShowCellSettings'
    // arrays. For example, centre and bottom checked give horz 1 and vert 2.
    const int horz = right1->isChecked() ? 2 : center1->isChecked() ? 1 : left1->isChecked() ? 0 : 3;
    const int vert = bottom1->isChecked() ? 2 : medium1->isChecked() ? 1 : top1->isChecked() ? 0 : 3;
    changed(ReportControl1->Editor().SetSelectedAlign(horz, vert));
}

void TCreportForm::spReadOnlyClick() {
    if (!m_updatingToolbars)
        changed(ReportControl1->Editor().SetSelectedReadOnly(spReadOnly->isChecked()));
}

void TCreportForm::fontboxChange() {
    // Also reached from the size box, bold, italic and underline, and after a split or a text
    // insert; it always applies the whole font the tool bars describe.
    if (m_updatingToolbars || !requireLastSelected(false))
        return;
    changed(ReportControl1->Editor().SetSelectedFont(toolbarFont()));
}

void TCreportForm::fontsizeChange() { fontboxChange(); }

void TCreportForm::CellDispFormtChange() {
    if (m_updatingToolbars || !requireLastSelected(false))
        return;
    changed(ReportControl1->Editor().SetSelectedFormat(CellDispFormt->currentText()));
}

void TCreportForm::LsumChange() {
    TableEditor& ed = ReportControl1->Editor();
    // Index -1 means no entry has been chosen yet.
    if (m_updatingToolbars || !ed.IsSelected(ed.LastSelectedCell()) || Lsum->currentIndex() < 0)
        return;
    // The chosen entry goes into the selection prefixed with a backquote; the toolbar font is then
    // applied to the same cells.
    changed(ed.SetSelectedText(QStringLiteral("`") + Lsum->currentText()));
    fontboxChange();
}

void TCreportForm::insertPicked(int mode, const QString& caption) {
    if (!requireEverSelected())
        return;
    VarFieldList->setWindowTitle(caption);
    VarFieldList->PickMode = mode;
    // The pick is cleared first, so a dialog accepted without a choice inserts nothing left from
    // an earlier pick.
    VarFieldList->PickedText.clear();
    VarFieldList->SetLists(PickerFieldNames(), PickerVarNames(), PickerVarValues());
    VarFieldList->FormShow();
    if (!runDialog(*VarFieldList))
        return;
    TableEditor& ed = ReportControl1->Editor();
    // The selection is checked again after the modal dialog, and an empty pick inserts nothing.
    if (VarFieldList->PickedText.isEmpty() || !ed.IsSelected(ed.LastSelectedCell()))
        return;
    changed(ed.SetSelectedText(VarFieldList->PickedText));
    fontboxChange();
}

void TCreportForm::nINSVARClick() {
    insertPicked(2, QStringLiteral("选择变量"));
}

void TCreportForm::nINSFIELDClick() {
    insertPicked(1, QStringLiteral("选择字段"));
}

void TCreportForm::SpeedButton10Click() {
    TReportCell* cell = ReportControl1->Editor().LastSelectedCell();
    if (!cell) {
        Inform(this, kSelectCellFirst);
        return;
    }
    const QString file = ChoosePictureFile(this);
    if (file.isEmpty())
        return;
    QString error;
    // On failure LoadCellPicture fills error, which is shown; the table is marked changed only
    // after a successful load.
    if (!ReportControl1->Editor().LoadCellPicture(cell, file, &error)) {
        Warn(this, error);
        return;
    }
    changed(true);
}

void TCreportForm::SpeedButton16Click() {
    TReportCell* cell = ReportControl1->Editor().LastSelectedCell();
    if (!cell) {
        Inform(this, kSelectCellFirst);
        return;
    }
    changed(ReportControl1->Editor().ClearCellPicture(cell));
}

}  // namespace report::designer
