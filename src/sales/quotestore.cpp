#include "sales/quotestore.h"

#include "core/datafunctions.h"
#include "core/salesroutines.h"
#include "core/sysparas.h"
#include "platform/database.h"
#include "platform/numfmt.h"

#include <QSqlQuery>

#include <algorithm>

namespace sales {

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

platform::Database& db() {
    return platform::Database::instance();
}

QString numberCellCaption(int col) {
    switch (col) {
    case QcQty: return QStringLiteral("数量");
    case QcStructCost: return QStringLiteral("结构成本");
    case QcPersonalCost: return QStringLiteral("个人成本");
    case QcCostMargin: return QStringLiteral("成本毛利率");
    case QcPrice: return QStringLiteral("单价");
    case QcQuoteMargin: return QStringLiteral("报价毛利率");
    case QcAmount: return QStringLiteral("金额");
    case QcProfit: return QStringLiteral("利润");
    default: return {};
    }
}

// A number cell's value for the insert: empty is 0; the checks have refused a
// cell that is not a number before anything is written.
double cellValue(const QuoteLine& line, int col) {
    if (line.isEmpty(col))
        return 0.0;
    return platform::ParseNumber(line[col]).value_or(0.0);
}

bool numberUsed(const QString& billNo, const QString& currentId) {
    if (currentId == QLatin1String("0"))
        return core::GetRecordCount(QStringLiteral("cqsalequote"), QStringLiteral("FBillNo"),
                                    QStringLiteral("FBillNo=?"), {billNo}) > 0;
    return core::GetRecordCount(QStringLiteral("cqsalequote"), QStringLiteral("FBillNo"),
                                QStringLiteral("FBillNo=? AND FInterID<>?"),
                                {billNo, currentId.toLongLong()}) > 0;
}

QuoteRefusal refuse(QuoteRefusal::Field field, const QString& message, int line = -1,
                    int col = -1) {
    QuoteRefusal r;
    r.field = field;
    r.message = message;
    r.line = line;
    r.column = col;
    return r;
}

const QString kNumberUsed = QStringLiteral("单号已被使用。单号不允许重复，请更改！");

// A new key above every stored quote and every quote key that bill lines
// still name, so a deleted quote's key is never handed out again.
QString nextQuoteKey() {
    const qlonglong quotes = core::GetNextId(QStringLiteral("cqsalequote"),
                                             QStringLiteral("FInterID")).toLongLong();
    const qlonglong linked = core::GetNextId(QStringLiteral("cqsalebill"),
                                             QStringLiteral("FQuoteInterID")).toLongLong();
    return QString::number(std::max(quotes, linked));
}

void advanceCounter() {
    const QString stored = core::GetFieldValue(QStringLiteral("pisysparameter"),
                                               QStringLiteral("fparameter"),
                                               QStringLiteral("FName=?"), {kQuoteCounter});
    bool ok = false;
    const qlonglong n = stored.trimmed().toLongLong(&ok);
    if (!ok)
        throw platform::SqlError(QStringLiteral("单据编号(报价)不是整数: %1").arg(stored));
    db().execute(QStringLiteral("UPDATE pisysparameter SET fparameter=? WHERE FName=?"),
                 {QString::number(n + 1), kQuoteCounter});
}

void insertLine(const QuoteHeader& h, const QString& interId, int entry, const QuoteLine& l,
                const QString& billNo) {
    static const QString sql = QStringLiteral(
        "INSERT INTO cqsalequote(FInterID,FEntryID,fbillno,FDate,fcs,"
        "fcontractno,faddress,fchepai,fzhidan,fjingshou,fyewuyuan,fmemo,"
        "fbianma,Fname,fxinghao,fguige,fqty,funit,fprice,famount,fcolor,"
        "fpack,fcompany,fdescription,"
        "FValidDate,FJGCB,FGRCB,FCBMLL,FBJMLL,FRL,FChallenge,FMaterialPrice) "
        "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    using platform::textValue;
    db().execute(sql, {interId.toLongLong(),
                       entry,
                       textValue(billNo),
                       textValue(h.date.toString(kDateFormat)),
                       textValue(h.customer.trimmed()),
                       textValue(h.contractNo.trimmed()),
                       textValue(h.address.trimmed()),
                       textValue(h.chepai.trimmed()),
                       textValue(h.zhidan.trimmed()),
                       textValue(h.jingshou.trimmed()),
                       textValue(h.yewuyuan.trimmed()),
                       textValue(h.memo.trimmed()),
                       textValue(l[QcCode]),
                       textValue(l[QcName]),
                       textValue(l[QcModel]),
                       textValue(l[QcSpec]),
                       cellValue(l, QcQty),
                       textValue(l[QcUnit]),
                       cellValue(l, QcPrice),
                       cellValue(l, QcAmount),
                       textValue(l[QcColor]),
                       textValue(l[QcPack]),
                       textValue(l[QcCompany]),
                       textValue(l[QcDescription]),
                       textValue(h.validDate.toString(kDateFormat)),
                       cellValue(l, QcStructCost),
                       cellValue(l, QcPersonalCost),
                       cellValue(l, QcCostMargin),
                       cellValue(l, QcQuoteMargin),
                       cellValue(l, QcProfit),
                       textValue(h.challenge.trimmed()),
                       textValue(l[QcMaterialPrice].trimmed())});
}

}  // namespace

QString NextQuoteNumber() {
    return core::GetNextDocumentNo(kQuoteCounter, 4);
}

QuoteRefusal CheckQuote(const QuoteDocument& doc, const QString& rule) {
    using F = QuoteRefusal::Field;
    if (doc.header.customer.trimmed().isEmpty())
        return refuse(F::Customer, QStringLiteral("必须输入【客户名称】！"));
    const QString billNo = doc.header.billNo.trimmed();
    if (billNo.isEmpty())
        return refuse(F::BillNo, QStringLiteral("必须输入【单号】！"));
    if (numberUsed(billNo, doc.currentId))
        return refuse(F::BillNo, kNumberUsed);
    const bool anyProduct = std::any_of(doc.lines.begin(), doc.lines.end(),
                                        [&](const QuoteLine& l) { return isProductLine(l, rule); });
    if (!anyProduct)
        return refuse(F::Grid, QStringLiteral("必须在表格至少录入一个产品！"));
    for (size_t i = 0; i < doc.lines.size(); ++i) {
        const QuoteLine& l = doc.lines[i];
        if (!isProductLine(l, rule))
            continue;
        for (int col = 0; col < QuoteColumnCount; ++col) {
            if (isQuoteNumberColumn(col) && !l.isEmpty(col) && !platform::ParseNumber(l[col]))
                return refuse(F::Grid,
                              QStringLiteral("第%1行【%2】不是有效的数字：%3")
                                  .arg(i + 1)
                                  .arg(numberCellCaption(col), l[col].trimmed()),
                              static_cast<int>(i), col);
        }
    }
    return {};
}

QuoteSaveResult SaveQuoteDocument(const QuoteDocument& doc, const QString& rule) {
    QuoteSaveResult out;
    out.refusal = CheckQuote(doc, rule);
    if (out.refusal)
        return out;

    platform::Transaction tx(db());
    const bool isNew = doc.currentId == QLatin1String("0");
    if (isNew) {
        // The number is computed again now; the one shown was not reserved.
        out.billNo = NextQuoteNumber();
        if (numberUsed(out.billNo, doc.currentId)) {
            out.refusal = refuse(QuoteRefusal::Field::BillNo, kNumberUsed);
            return out;
        }
        out.interId = nextQuoteKey();
        advanceCounter();
    } else {
        out.billNo = doc.header.billNo.trimmed();
        out.interId = doc.currentId;
        db().execute(QStringLiteral("DELETE FROM cqsalequote WHERE FInterID=?"),
                     {out.interId.toLongLong()});
    }

    for (const QuoteLine& l : doc.lines)
        if (isProductLine(l, rule))
            out.lines.push_back(l);
    for (size_t i = 0; i < out.lines.size(); ++i) {
        QuoteLine& l = out.lines[i];
        const int entry = static_cast<int>(i) + 1;
        insertLine(doc.header, out.interId, entry, l, out.billNo);
        l[QcRowNo] = QString::number(entry);
        l[QcInterID] = out.interId;
        l[QcEntryID] = QString::number(entry);
    }
    // Bill lines point to quote lines by position; keep their delivered
    // quantities right for the lines as now stored (this quote's only).
    core::SyncQuoteOutQtyFor({out.interId.toLongLong()});
    tx.commit();
    return out;
}

QuoteDocument LoadQuoteDocument(const QString& interId, const QuoteSettings& settings) {
    QuoteDocument doc;
    doc.currentId = interId;
    QSqlQuery q = db().query(
        QStringLiteral("SELECT FInterID, FEntryID, fbianma, fname, fxinghao, fguige, fcolor, "
                       "fpack, fqty, funit, FJGCB, FGRCB, FCBMLL, fprice, FBJMLL, famount, FRL, "
                       "fcompany, fdescription, FMaterialPrice, fcs, fcontractno, FChallenge, "
                       "fbillno, faddress, fchepai, fmemo, fdate, fvaliddate, fzhidan, "
                       "fjingshou, fyewuyuan FROM cqsalequote WHERE FInterID=? "
                       "ORDER BY FEntryID ASC"),
        {interId.toLongLong()});
    auto text = [&](int i) { return core::VariantText(q.value(i)); };
    auto shown = [&](int i, const QString& pattern) -> QString {
        const QVariant v = q.value(i);
        if (v.isNull())
            return {};
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok)
            return v.toString();
        return d == 0.0 ? QString() : platform::FormatFloat(pattern, d);
    };
    bool first = true;
    while (q.next()) {
        if (first) {
            QuoteHeader& h = doc.header;
            h.customer = text(20);
            h.contractNo = text(21);
            h.challenge = text(22);
            h.billNo = text(23);
            h.address = text(24);
            h.chepai = text(25);
            h.memo = text(26);
            h.date = QDate::fromString(text(27).left(10), kDateFormat);
            h.validDate = QDate::fromString(text(28).left(10), kDateFormat);
            h.zhidan = text(29);
            h.jingshou = text(30);
            h.yewuyuan = text(31);
            first = false;
        }
        QuoteLine l;
        l[QcRowNo] = QString::number(doc.lines.size() + 1);
        for (int col = QcInterID; col < QuoteColumnCount; ++col)
            l[col] = text(col - 1);
        l[QcQty] = shown(QcQty - 1, settings.qtyFormat);
        for (int col : {QcStructCost, QcPersonalCost, QcCostMargin, QcPrice, QcQuoteMargin})
            l[col] = shown(col - 1, settings.priceFormat);
        for (int col : {QcAmount, QcProfit})
            l[col] = shown(col - 1, kAmountFormat);
        doc.lines.push_back(l);
    }
    return doc;
}

}  // namespace sales
