/*
 * Creates the tables of a new, empty delivered database. Each table is one CREATE TABLE string in
 * the static kTables array, and createDeliveredSchema runs them in array order through
 * platform::Database::execute. Most text columns are spelled with the T macro so they share one
 * type and collation; the friend-hint table comes from the header constant kCreateFriendHint
 * rather than a literal here. No statement uses IF NOT EXISTS, so the function expects a database
 * that has none of these tables yet.
 */
#include "app/deliveredschema.h"

#include <QStringList>

#include "platform/database.h"

namespace app {

namespace {
// Text columns compare without regard to letter case, as the system's
// statements expect; the product prices and weight are text as stored.
#define T " TEXT COLLATE NOCASE"

// T splices in by adjacent literal concatenation, so ", fname" T becomes ", fname TEXT COLLATE
// NOCASE", and '=' or DISTINCT on such a column ignores ASCII letter case. Only picxGridsetting,
// picuslink and piperlink have an AUTOINCREMENT key. The other tables keep their keys (FItemID,
// FModelID, FInterID with FEntryID and so on) in plain INTEGER columns with no uniqueness
// constraint, so whoever inserts must pick keys that do not clash. Quote and bill rows each carry
// both the document's fields and one line's fields.
const char* const kTables[] = {
    "CREATE TABLE pisysparameter(fitemid INTEGER, fname" T ", fparameter" T
    ", fhide INTEGER DEFAULT 0, findex INTEGER)",

    "CREATE TABLE picxGridsetting(fitemid INTEGER PRIMARY KEY AUTOINCREMENT, ftablename" T
    ", ffieldname" T ", fshowname" T ", fwidth INTEGER, falign INTEGER DEFAULT -1, findex INTEGER"
    ", fhide INTEGER DEFAULT 0, fsethide INTEGER DEFAULT 0, FHint" T ")",

    "CREATE TABLE cqproductclass(FClassID INTEGER, FParentID INTEGER DEFAULT 0, FName" T
    ", FHide INTEGER DEFAULT 0, FIndex INTEGER)",

    "CREATE TABLE cqproduct(FModelID INTEGER, FClassID INTEGER, FBianma" T ", FName" T
    ", FXinghao" T ", FGuige" T ", FUnit" T ", FFactoryPrice" T ", FHongbenPrice" T
    ", FWeight" T ", FSalePrice1" T ", FSalePrice2" T ", FSalePrice3" T ", FSalePrice4" T
    ", FSalePrice5" T ", FHide INTEGER DEFAULT 0, FIndex INTEGER)",

    "CREATE TABLE cqconsume(FModelID INTEGER, FEntryID INTEGER, FMaterialID INTEGER, FGB" T
    ", FConsume REAL DEFAULT 0, FWasteRate REAL DEFAULT 0)",

    "CREATE TABLE cqrelate(FMaterialID INTEGER, FClassID INTEGER)",

    "CREATE TABLE cqmaterial(FItemID INTEGER, FParentID INTEGER DEFAULT 0, FName" T
    ", FAllName" T ", FEngName" T ", FMidu" T ", FUnit" T ", FPrice REAL DEFAULT 0, FMemo" T
    ", FHide INTEGER DEFAULT 0, FIndex INTEGER)",

    "CREATE TABLE picuslink(FItemID INTEGER PRIMARY KEY AUTOINCREMENT, FParentID INTEGER DEFAULT 0"
    ", fgroup" T ", fname" T ", faddress" T ", fpostcode" T ", fphone" T ", ffax" T ", fcity" T
    ", fprovince" T ", fcountry" T ", flinker" T ", flinkerphone" T ", ffaren" T
    ", fyingyezhizhao" T ", fkaihuhang" T ", fzhanghao" T ", fshuihao" T ", femail" T
    ", femployees" T ", fregamount" T ", fannualsale" T ", fhangye" T ", ffirstdate" T ", fiso" T
    ", fhttp" T ", fmemo" T ", fadddate" T ", FHide INTEGER DEFAULT 0, FIndex INTEGER)",

    "CREATE TABLE piperlink(FItemID INTEGER PRIMARY KEY AUTOINCREMENT, FParentID INTEGER DEFAULT 0"
    ", fgroup" T ", fname" T ", fchenghu" T ", fsex" T ", fnickname" T ", fprovince" T ", fcity" T
    ", faddress" T ", fpostcode" T ", ffamilyphone" T ", fxiaolingtong" T ", fmobile" T ", fblog" T
    ", fperhttp" T ", fcompany" T ", fdepartment" T ", fduty" T ", fofficephone" T
    ", fofficefax" T ", fhttp" T ", fcompanyaddress" T ", fpeiou" T ", fbirthday" T
    ", fchengyuan" T ", fmemory" T ", ffirstdate" T ", faihao" T ", ftechang" T ", femail" T
    ", fqq" T ", fmsn" T ", fmemo" T ", fadddate" T ", FHide INTEGER DEFAULT 0, FIndex INTEGER)",

    "CREATE TABLE cqsalequote(FInterID INTEGER, FEntryID INTEGER, fbillno" T ", FDate" T
    ", fcs" T ", fcontractno" T ", faddress" T ", fchepai" T ", fzhidan" T ", fjingshou" T
    ", fyewuyuan" T ", fmemo" T ", fbianma" T ", Fname" T ", fxinghao" T ", fguige" T
    ", fqty REAL DEFAULT 0, funit" T ", fprice REAL DEFAULT 0, famount REAL DEFAULT 0, fcolor" T
    ", fpack" T ", fcompany" T ", fdescription" T ", FValidDate" T
    ", FJGCB REAL DEFAULT 0, FGRCB REAL DEFAULT 0, FCBMLL REAL DEFAULT 0, FBJMLL REAL DEFAULT 0"
    ", FRL REAL DEFAULT 0, FChallenge" T ", FMaterialPrice" T ", FOutQty REAL DEFAULT 0)",

    "CREATE TABLE cqsalebill(FInterID INTEGER, FEntryID INTEGER, fbillno" T ", FDate" T
    ", fcs" T ", fcontractno" T ", faddress" T ", fchepai" T ", fzhidan" T ", fjingshou" T
    ", fyewuyuan" T ", fmemo" T ", fbianma" T ", Fname" T ", fxinghao" T ", fguige" T
    ", fqty REAL DEFAULT 0, funit" T ", fprice REAL DEFAULT 0, famount REAL DEFAULT 0, fcolor" T
    ", fpack" T ", fcompany" T ", fdescription" T
    ", FQuoteInterID INTEGER DEFAULT 0, FQuoteEntryID INTEGER DEFAULT 0, finvoice" T ")",

    "CREATE TABLE cqsaleshoukuan(finterid INTEGER, fdate" T ", fbillno" T ", foutstockno" T
    ", fcs" T ", fcontractno" T ", fzhidan" T ", fjingshou" T ", fyewuyuan" T ", fmemo" T
    ", famount REAL DEFAULT 0)",

    "CREATE TABLE cqprintpara(FName" T ", FValue" T ", FHide INTEGER DEFAULT 0)",
    "CREATE TABLE cqunit(FItemID INTEGER, FName" T ", FDefault INTEGER DEFAULT 0)",
    "CREATE TABLE cqColor(FItemID INTEGER, FName" T ")",
    "CREATE TABLE cqPack(FItemID INTEGER, FName" T ")",
    "CREATE TABLE cqstandard(FItemID INTEGER, FName" T ", fhide INTEGER DEFAULT 0"
    ", FDefault INTEGER DEFAULT 0)",
    kCreateFriendHint,
    "CREATE TABLE piknowledgeindex(FItemID INTEGER, FCaption" T ", ftablename" T
    ", FHide INTEGER DEFAULT 0, FIndex INTEGER)",

    // Knowledge content tables: fitemid, fhide and the columns their grid rows name.
    "CREATE TABLE cqkmodelcode(fitemid INTEGER, fhide INTEGER DEFAULT 0, fcode" T
    ", fmeaning" T ", fexample" T ")",
    "CREATE TABLE cqkconductor(fitemid INTEGER, fhide INTEGER DEFAULT 0, fsection" T
    ", fstructure" T ", fresistance" T ", fcurrent" T ", fmemo" T ")",

};
#undef T
}  // namespace

// No transaction is opened here, so whether a failure part way leaves some tables behind is up to
// the caller. The statements in indexes.cpp name columns these tables lack, such as
// cqsalebill.FGRCB and cqsaleshoukuan.FInvoiceNo, so those indexes can be built only after such
// columns exist.
void createDeliveredSchema(platform::Database& db) {
    for (const char* sql : kTables)
        db.execute(QString::fromUtf8(sql));
}

}  // namespace app
