/*
 * Builds the lines of a new bill from chosen quote lines. Each reference is looked up in
 * cqsalequote by its quote key and line key. The first line found also fills the bill header. The
 * quantity is what is still to deliver, fqty minus FOutQty with nulls counted as zero, and the
 * amount is that remainder times the stored price.
 */
#include "sales/billimport.h"

#include "platform/database.h"
#include "platform/numfmt.h"
#include "sales/documentgridtext.h"
#include "sales/quotearithmetic.h"

#include <QSqlQuery>

#include <cmath>

namespace sales {

ImportedQuoteLines ReadQuoteLinesForBill(const QList<QuoteLineRef>& refs,
                                         const BillSettings& settings) {
    ImportedQuoteLines out;
    platform::Database& db = platform::Database::instance();
    for (const QuoteLineRef& ref : refs) {
        // One query per reference, so the lines come out in the order of refs rather than the
        // database's order.
        QSqlQuery q = db.query(
            QStringLiteral("SELECT fcs, fcontractno, faddress, fchepai, fmemo, fzhidan, "
                           "fjingshou, fyewuyuan, fbianma, fname, fxinghao, fguige, fcolor, "
                           "fpack, funit, fprice, fcompany, fdescription, FGRCB, "
                           "COALESCE(fqty,0)-COALESCE(FOutQty,0) FROM cqsalequote "
                           "WHERE FInterID=? AND FEntryID=?"),
            {ref.interId, ref.entryId});
        if (!q.next())
            continue;
        auto text = [&](int i) { return gridText(q.value(i)); };
        // The header comes from the first line actually found, which need not be the first
        // reference. Lines from other quotes never change it.
        if (out.lines.empty()) {
            BillHeader& h = out.header;
            h.customer = text(0);
            h.contractNo = text(1);
            h.address = text(2);
            h.chepai = text(3);
            h.memo = text(4);
            h.zhidan = text(5);
            h.jingshou = text(6);
            h.yewuyuan = text(7);
        }
        BillLine l;
        // The row number is the line's position among the lines found so far, starting at 1.
        l[BcRowNo] = QString::number(out.lines.size() + 1);
        l[BcCode] = text(8);
        l[BcName] = text(9);
        l[BcModel] = text(10);
        l[BcSpec] = text(11);
        l[BcColor] = text(12);
        l[BcPack] = text(13);
        l[BcUnit] = text(14);
        // The amount is taken from the raw database doubles, not from the formatted texts, so
        // rounding by QtyFormat or PriceFormat does not reach it. For example, 10 left at 2.345
        // gives 23.45 before kAmountFormat is applied.
        const double left = q.value(19).toDouble();
        const double price = q.value(15).toDouble();
        l[BcQty] = gridNumber(q.value(19), settings.qtyFormat, false);
        l[BcPrice] = gridNumber(q.value(15), settings.priceFormat, false);
        const double amount = left * price;
        // A product that is not finite, as from overflowing values, leaves the amount cell empty
        // instead of showing inf or nan.
        l[BcAmount] = std::isfinite(amount) ? platform::FormatFloat(kAmountFormat, amount) : QString();
        l[BcCompany] = text(16);
        l[BcDescription] = text(17);
        // The quote keys are kept on the line so that a saved bill links back to the quote lines
        // it delivers.
        l[BcQuoteInterID] = QString::number(ref.interId);
        l[BcQuoteEntryID] = QString::number(ref.entryId);
        l[BcPersonalCost] = text(18);
        out.lines.push_back(l);
    }
    return out;
}

}  // namespace sales
