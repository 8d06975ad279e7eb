/*
 * Fills a freshly created schema with the rows the database ships with: parameter rows, grid
 * column settings for each window's table, small lists (units, colours, packs, standards), blank
 * print variables, tips, two starter classes each for customers and contacts, and two knowledge
 * tables with their contents. insertDeliveredRows is the only entry point and calls the helpers in
 * turn. Every row goes through db.execute with bound values, so the captions and texts reach SQL
 * as data. The tables must already exist; CreateDeliveredDatabase runs createDeliveredSchema
 * first, inside the same transaction, so a failed insert leaves no partial file behind.
 */
#include "app/delivereddata.h"

#include <QString>

#include "platform/database.h"

namespace app {

namespace {

// One grid column setting, written as one picxGridsetting row. Its position in the array, not any
// field, gives its findex.
struct GridRow {
    const char* field;
    const char* caption;
    int width;
    int align;  // -1 left, 0 centre, 1 right
    // Defaults to an empty string, so rows without a hint store "" in FHint rather than NULL.
    const char* hint = "";
};

// Grid columns in grid order (findex 1, 2, ...). Several windows address
// columns by number, so the order of these lists is fixed:
//  cqsalequote 1-20, cqsalebill 1-16 (the upgrade adds 17), cqsaleshoukuan
//  1 finterid, 7 famount (the upgrade moves 7-11 right and puts FInvoiceNo
//  at 7), cqproduct 1 FModelID and 4-6 name/model/specification, cqmaterial 1 FItemID,
//  3 FName, 4 FPrice, 8 columns in all, picuslink/piperlink 1 FItemID, 3 fname.
const GridRow kQuoteGrid[] = {
    {"FInterID", "单据ID", 0, -1},
    {"FEntryID", "行号", 0, -1},
    {"fbianma", "产品编码", 70, -1},
    {"Fname", "产品名称", 100, -1},
    {"fxinghao", "型号", 80, -1},
    {"fguige", "规格", 80, -1},
    {"fcolor", "颜色", 50, 0},
    {"fpack", "包装", 60, 0},
    {"fqty", "数量", 60, 1},
    {"funit", "单位", 40, 0},
    {"FJGCB", "结构成本", 70, 1, "按产品的材料耗用和当前原材料单价算出的成本"},
    {"FGRCB", "个人成本", 70, 1, "自己核算的成本，可按选项取该客户上次的个人成本"},
    {"FCBMLL", "成本毛利率%", 80, 1, "(个人成本-结构成本)/个人成本×100"},
    {"fprice", "单价", 60, 1, "报给客户的单价"},
    {"FBJMLL", "报价毛利率%", 80, 1, "(单价-个人成本)/单价×100"},
    {"famount", "金额", 80, 1, "数量×单价"},
    {"FRL", "利润", 70, 1, "(单价-个人成本)×数量"},
    {"fcompany", "厂家", 80, -1},
    {"fdescription", "备注", 100, -1},
    {"FMaterialPrice", "材料价格", 200, -1, "报价时各原材料的单价"},
};

// The last two columns carry the quote ID and quote line number. The upgrade's column 17 is
// appended after them, so nothing may be inserted before them.
const GridRow kBillGrid[] = {
    {"FInterID", "单据ID", 0, -1},
    {"FEntryID", "行号", 0, -1},
    {"fbianma", "产品编码", 70, -1},
    {"Fname", "产品名称", 100, -1},
    {"fxinghao", "型号", 80, -1},
    {"fguige", "规格", 80, -1},
    {"fcolor", "颜色", 50, 0},
    {"fpack", "包装", 60, 0},
    {"fqty", "数量", 60, 1},
    {"funit", "单位", 40, 0},
    {"fprice", "单价", 60, 1},
    {"famount", "金额", 80, 1},
    {"fcompany", "厂家", 80, -1},
    {"fdescription", "备注", 100, -1},
    {"FQuoteInterID", "报价单ID", 0, -1},
    {"FQuoteEntryID", "报价行号", 0, -1},
};

const GridRow kPaymentGrid[] = {
    {"finterid", "单据ID", 0, -1},
    {"fbillno", "收款单号", 90, -1},
    {"fdate", "收款日期", 80, 0},
    {"fcs", "客户名称", 160, -1},
    {"fcontractno", "合同号", 90, -1},
    {"foutstockno", "送货单号", 90, -1},
    {"famount", "收款金额", 80, 1},
    {"fzhidan", "制单人", 60, 0},
    {"fjingshou", "经手人", 60, 0},
    {"fyewuyuan", "业务员", 60, 0},
    {"fmemo", "备注", 150, -1},
};

const GridRow kProductGrid[] = {
    {"FModelID", "产品ID", 0, -1},
    {"FIndex", "序号", 40, 0},
    {"FBianma", "产品编码", 80, -1},
    {"FName", "产品名称", 130, -1},
    {"FXinghao", "型号", 90, -1},
    {"FGuige", "规格", 90, -1},
    {"FUnit", "单位", 40, 0},
    {"FWeight", "重量(kg/km)", 80, 1},
    {"FFactoryPrice", "出厂价", 70, 1},
    {"FHongbenPrice", "红本价", 70, 1},
    {"FSalePrice1", "销售价1", 70, 1},
    {"FSalePrice2", "销售价2", 70, 1},
    {"FSalePrice3", "销售价3", 70, 1},
    {"FSalePrice4", "销售价4", 70, 1},
    {"FSalePrice5", "销售价5", 70, 1},
};

const GridRow kMaterialGrid[] = {
    {"FItemID", "材料ID", 0, -1},
    {"FEngName", "英文名称", 80, -1},
    {"FName", "材料简称", 90, -1},
    {"FPrice", "单价", 70, 1},
    {"FUnit", "单位", 40, 0},
    {"FMidu", "密度", 60, 1},
    {"FAllName", "材料全称", 140, -1},
    {"FMemo", "说明", 150, -1},
};

const GridRow kCustomerGrid[] = {
    {"FItemID", "客户ID", 0, -1},
    {"fgroup", "分组", 60, -1},
    {"fname", "客户名称", 180, -1},
    {"flinker", "联系人", 60, -1},
    {"fphone", "电话", 100, -1},
    {"ffax", "传真", 100, -1},
    {"flinkerphone", "联系人电话", 100, -1},
    {"faddress", "地址", 200, -1},
    {"fprovince", "省份", 60, -1},
    {"fcity", "城市", 60, -1},
    {"femail", "电子邮件", 120, -1},
    {"fadddate", "添加日期", 80, 0},
    {"fmemo", "备注", 150, -1},
};

const GridRow kContactGrid[] = {
    {"FItemID", "联系人ID", 0, -1},
    {"fgroup", "分组", 60, -1},
    {"fname", "姓名", 80, -1},
    {"fsex", "性别", 40, 0},
    {"fcompany", "单位", 160, -1},
    {"fduty", "职务", 60, -1},
    {"fmobile", "手机", 100, -1},
    {"fofficephone", "办公电话", 100, -1},
    {"ffamilyphone", "家庭电话", 100, -1},
    {"fqq", "QQ", 80, -1},
    {"femail", "电子邮件", 120, -1},
    {"fmemo", "备注", 150, -1},
};

// Columns for the cqkmodelcode knowledge table. The three strings of each row in insertKnowledge's
// codes list fill these columns in this order.
const GridRow kModelCodeGrid[] = {
    {"fcode", "代号", 60, 0},
    {"fmeaning", "含义", 220, -1},
    {"fexample", "举例", 240, -1},
};

const GridRow kConductorGrid[] = {
    {"fsection", "标称截面(mm²)", 90, 1},
    {"fstructure", "导体结构(根/mm)", 110, 0},
    {"fresistance", "20℃最大直流电阻(Ω/km)", 150, 1},
    {"fcurrent", "参考载流量(A)", 100, 1},
    {"fmemo", "说明", 200, -1},
};

// N is deduced from the array, so every entry is written and a new entry needs no count changed
// elsewhere. For example, FPrice, the fourth entry of kMaterialGrid, is stored with findex 4.
template <size_t N>
void insertGrid(platform::Database& db, const char* table, const GridRow (&rows)[N]) {
    // Starts at 1 so findex matches the 1-based column numbers that the fixed list order above
    // promises.
    int index = 1;
    for (const GridRow& r : rows) {
        // The table name is bound as the value of ftablename, not spliced in as an identifier.
        // fhide and fsethide start at 0 for every column, including the width-0 ID columns.
        db.execute(QStringLiteral("INSERT INTO picxGridsetting(ftablename,ffieldname,fshowname,fwidth,"
                                  "falign,findex,fhide,fsethide,FHint) VALUES(?,?,?,?,?,?,0,0,?)"),
                   {QString::fromUtf8(table), QString::fromUtf8(r.field), QString::fromUtf8(r.caption),
                    r.width, r.align, index, QString::fromUtf8(r.hint)});
        ++index;
    }
}

// Parameter rows 1-15 (18-21 come with the upgrade).
struct Param {
    const char* name;
    const char* value;
};
// Row k of this list becomes fitemid k and findex k, so the order fixes each parameter's ID from 1
// to 15. The default customer starts as an empty string.
const Param kParams[] = {
    {"用户名", "管理员"},
    {"密码", "d47674ac2c7e54972b55dccb0338e717"},  // MD5 of the empty password
    {"数量精度", "0.00"},
    {"单价精度", "0.00"},
    {"单据前缀", "XS"},
    {"单据前缀(报价)", "BJ"},
    {"单据前缀(收款)", "SK"},
    {"默认客户", ""},
    {"显示大写", "1"},
    {"销售单列取数来自", "1"},
    {"产品重复处理方式", "1"},
    {"名称型号规格", "1"},
    {"单据编号", "0"},
    {"单据编号(报价)", "0"},
    {"单据编号(收款)", "0"},
};

// The table name is spliced into the SQL text with arg, so only the fixed names passed in from
// this file may be given. IDs follow list order from 1; for example, 黄绿双色 becomes FItemID 9 in
// cqColor.
void insertNamedList(platform::Database& db, const QString& table, const QStringList& names) {
    int id = 1;
    for (const QString& n : names)
        db.execute(QStringLiteral("INSERT INTO %1(FItemID,FName) VALUES(?,?)").arg(table), {id++, n});
}

// Registers the two knowledge tables in piknowledgeindex (IDs and FIndex 1 and 2), writes their
// grid columns, then their rows.
void insertKnowledge(platform::Database& db) {
    db.execute(QStringLiteral("INSERT INTO piknowledgeindex(FItemID,FCaption,ftablename,FHide,FIndex) "
                              "VALUES(1,?,'cqkmodelcode',0,1),(2,?,'cqkconductor',0,2)"),
               {QStringLiteral("电线电缆型号代号的含义"), QStringLiteral("铜导体截面、电阻与载流量")});
    insertGrid(db, "cqkmodelcode", kModelCodeGrid);
    insertGrid(db, "cqkconductor", kConductorGrid);

    const char* const codes[][3] = {
        {"B", "布线用(固定敷设)电线", "BV: 铜芯聚氯乙烯绝缘电线"},
        {"R", "软结构(多股细丝导体)", "RVV: 铜芯聚氯乙烯绝缘聚氯乙烯护套软电缆"},
        {"V", "聚氯乙烯(PVC)绝缘或护套", "VV: 聚氯乙烯绝缘聚氯乙烯护套电力电缆"},
        {"YJ", "交联聚乙烯(XLPE)绝缘", "YJV: 交联聚乙烯绝缘聚氯乙烯护套电力电缆"},
        {"L", "铝导体(铜导体不标)", "BLV: 铝芯聚氯乙烯绝缘电线"},
        {"K", "控制电缆", "KVV: 聚氯乙烯绝缘聚氯乙烯护套控制电缆"},
        {"22", "双钢带铠装聚氯乙烯外护套", "YJV22: 钢带铠装交联聚乙烯电力电缆"},
        {"P", "编织屏蔽", "KVVP: 铜丝编织屏蔽控制电缆"},
        {"B(尾)", "扁形(平型)结构", "BVVB: 铜芯聚氯乙烯绝缘聚氯乙烯护套平型电缆"},
        {"ZR", "阻燃", "ZR-YJV: 阻燃交联聚乙烯电力电缆"},
        {"NH", "耐火", "NH-YJV: 耐火交联聚乙烯电力电缆"},
    };
    // Model codes are numbered 1 to 11 in the order listed.
    int id = 1;
    for (const auto& c : codes)
        db.execute(QStringLiteral("INSERT INTO cqkmodelcode(fitemid,fhide,fcode,fmeaning,fexample) "
                                  "VALUES(?,0,?,?,?)"),
                   {id++, QString::fromUtf8(c[0]), QString::fromUtf8(c[1]), QString::fromUtf8(c[2])});

    // Copper conductors: class 1/2 structure, maximum resistance at 20 °C,
    // indicative current of a single PVC-insulated wire laid in air at 30 °C.
    const char* const conductors[][4] = {
        {"1.5", "1/1.38", "12.1", "20"},   {"2.5", "1/1.78", "7.41", "27"},
        {"4", "1/2.25", "4.61", "36"},     {"6", "1/2.76", "3.08", "46"},
        {"10", "7/1.35", "1.83", "64"},    {"16", "7/1.70", "1.15", "85"},
        {"25", "7/2.14", "0.727", "113"},  {"35", "7/2.52", "0.524", "138"},
        {"50", "19/1.78", "0.387", "173"}, {"70", "19/2.14", "0.268", "215"},
        {"95", "19/2.52", "0.193", "260"}, {"120", "37/2.03", "0.153", "303"},
        {"150", "37/2.25", "0.124", "346"}, {"185", "37/2.52", "0.0991", "396"},
        {"240", "61/2.25", "0.0754", "470"},
    };
    // Reset so conductor IDs also start at 1, independent of the model code count.
    id = 1;
    // Elements of a braced list are evaluated left to right, so id++ has already run when id == 2
    // is tested. The note therefore lands only on the first row (fitemid 1, the 1.5 mm²
    // conductor), and the other 14 rows get an empty memo.
    for (const auto& c : conductors)
        db.execute(QStringLiteral("INSERT INTO cqkconductor(fitemid,fhide,fsection,fstructure,fresistance,"
                                  "fcurrent,fmemo) VALUES(?,0,?,?,?,?,?)"),
                   {id++, QString::fromUtf8(c[0]), QString::fromUtf8(c[1]), QString::fromUtf8(c[2]),
                    QString::fromUtf8(c[3]), id == 2 ? QStringLiteral("载流量为参考值，以实际敷设条件为准")
                                                     : QString()});
}

}  // namespace

// Writes all delivered rows on db, which must hold the delivered schema. A failing execute throws
// out of here, and the caller's transaction is not committed.
void insertDeliveredRows(platform::Database& db) {
    int id = 1;
    // The same counter gives both fitemid and findex, so parameters display in list order.
    for (const Param& p : kParams) {
        db.execute(QStringLiteral("INSERT INTO pisysparameter(fitemid,fname,fparameter,fhide,findex) "
                                  "VALUES(?,?,?,0,?)"),
                   {id, QString::fromUtf8(p.name), QString::fromUtf8(p.value), id});
        ++id;
    }

    // One set of grid rows per window table, each numbered from findex 1 independently.
    insertGrid(db, "cqsalequote", kQuoteGrid);
    insertGrid(db, "cqsalebill", kBillGrid);
    insertGrid(db, "cqsaleshoukuan", kPaymentGrid);
    insertGrid(db, "cqproduct", kProductGrid);
    insertGrid(db, "cqmaterial", kMaterialGrid);
    insertGrid(db, "picuslink", kCustomerGrid);
    insertGrid(db, "piperlink", kContactGrid);

    // 米 (ID 1) is the only unit with FDefault 1. The remaining seven units get 0.
    id = 1;
    for (const char* u : {"米", "千米", "卷", "盘", "轴", "根", "公斤", "吨"}) {
        db.execute(QStringLiteral("INSERT INTO cqunit(FItemID,FName,FDefault) VALUES(?,?,?)"),
                   {id, QString::fromUtf8(u), id == 1 ? 1 : 0});
        ++id;
    }
    insertNamedList(db, QStringLiteral("cqColor"),
                    {"红", "黄", "绿", "蓝", "黑", "白", "棕", "灰", "黄绿双色"});
    insertNamedList(db, QStringLiteral("cqPack"),
                    {"100米/卷", "200米/卷", "盘装", "木轴", "铁木轴", "散装"});

    const char* const standards[] = {"GB/T 5023-2008", "GB/T 12706-2020", "GB/T 9330-2020",
                                     "JB/T 8734-2016", "GB/T 19666-2019"};
    id = 1;
    // As with the units, only the first standard, GB/T 5023-2008, is marked FDefault 1.
    for (const char* s : standards) {
        db.execute(QStringLiteral("INSERT INTO cqstandard(FItemID,FName,fhide,FDefault) VALUES(?,?,0,?)"),
                   {id, QString::fromUtf8(s), id == 1 ? 1 : 0});
        ++id;
    }

    // Company details printed on every document; empty until filled in.
    const char* const printVars[][2] = {
        {"公司名称", ""}, {"公司地址", ""}, {"联系电话", ""}, {"传真", ""},
        {"开户银行", ""}, {"银行账号", ""}, {"税号", ""},
    };
    // Seven print variables are inserted with empty values and no explicit ID column.
    for (const auto& v : printVars)
        db.execute(QStringLiteral("INSERT INTO cqprintpara(FName,FValue,FHide) VALUES(?,?,0)"),
                   {QString::fromUtf8(v[0]), QString::fromUtf8(v[1])});

    // Tips after the welcome row, which the upgrade writes as row 1.
    const char* const tips[] = {
        "在报价单中双击表格标题行，可以修改列名和列宽。",
        "原材料价格变动后，新的报价会按新价格计算结构成本。",
        "定期备份数据库，备份文件可在其他电脑上恢复使用。",
        "产品库支持按型号或规格搜索，多个条件请用空格分隔。",
        "在系统设置中可以选择数量和单价显示的小数位数。",
    };
    // The five tips take finterid 2 to 6.
    id = 2;
    for (const char* t : tips)
        db.execute(QStringLiteral("INSERT INTO cqfriendhint(finterid,fhint) VALUES(?,?)"),
                   {id++, QString::fromUtf8(t)});

    // One class each for customers and contacts, so the lists have a place to start.
    db.execute(QStringLiteral("INSERT INTO picuslink(FItemID,FParentID,fname,FHide,FIndex) "
                              "VALUES(1,0,?,0,1),(2,0,?,0,2)"),
               {QStringLiteral("重点客户"), QStringLiteral("一般客户")});
    // Class rows share the piperlink table name that the grid settings use under ftablename. IDs 1
    // and 2 here are written explicitly, so this statement fails if rows with those IDs already
    // exist.
    db.execute(QStringLiteral("INSERT INTO piperlink(FItemID,FParentID,fname,FHide,FIndex) "
                              "VALUES(1,0,?,0,1),(2,0,?,0,2)"),
               {QStringLiteral("客户联系人"), QStringLiteral("供应商联系人")});

    // Runs last, after the general grids, and adds its own picxGridsetting and index rows.
    insertKnowledge(db);
}

}  // namespace app
