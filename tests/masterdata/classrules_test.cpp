// Class rows: keys, order, name rules and the texts of refusals.
#include "masterdatafixture.h"

#include "masterdata/classrules.h"
#include "platform/database.h"
#include "support/keysuffixes.h"

using namespace masterdata;
using masterdatatest::MasterdataTest;

namespace {

struct PlainKind {
    ClassKind kind;
    const char* table;
    const char* key;
};

const PlainKind kPlainKinds[] = {
    {ClassKind::ProductClass, "cqproductclass", "FClassID"},
    {ClassKind::MaterialClass, "cqmaterial", "FItemID"},
    {ClassKind::ContactClass, "piperlink", "FItemID"},
    {ClassKind::CustomerClass, "picuslink", "FItemID"},
};

ClassSave add(ClassKind kind, const QString& name, int parent = -1) {
    ClassSave s;
    s.kind = kind;
    s.name = name;
    s.parentId = parent;
    return s;
}

ClassSave rename(ClassKind kind, int id, const QString& name, int parent = -1) {
    ClassSave s = add(kind, name, parent);
    s.addMode = false;
    s.recordId = QString::number(id);
    return s;
}

QString nameOf(const char* table, const char* key, int id) {
    return platform::Database::instance()
        .scalar(QStringLiteral("select FName from %1 where %2=?").arg(QLatin1String(table), QLatin1String(key)),
                {id})
        .toString();
}

}  // namespace

class ClassRulesTest : public MasterdataTest {};

TEST_F(ClassRulesTest, PlainKindsKeysIndexQuotesAndCase) {
    for (const PlainKind& k : kPlainKinds) {
        SCOPED_TRACE(k.table);
        const QString table = QLatin1String(k.table);
        // First row of an empty table: key 1, FIndex 1; a quote is stored as typed.
        int id = 0;
        ASSERT_EQ(saveClass(add(k.kind, QStringLiteral("  O'Brien 类  ")), &id), ClassSaveResult::Saved);
        EXPECT_EQ(id, 1);
        EXPECT_EQ(nameOf(k.table, k.key, 1), QStringLiteral("O'Brien 类"));
        EXPECT_EQ(count(QStringLiteral("select FIndex from %1 where FParentID=0").arg(table)), 1);

        // Item rows (FParentID not 0) take part in neither the key nor the name scope...
        platform::Database::instance().execute(
            QStringLiteral("insert into %1(%2,FParentID,FName,FHide,FIndex) values(7,1,'铜',0,9)")
                .arg(table, QLatin1String(k.key)));
        ASSERT_EQ(saveClass(add(k.kind, QStringLiteral("铜")), &id), ClassSaveResult::Saved);
        EXPECT_EQ(id, 8);  // ...but the key is the largest of the whole table plus one
        EXPECT_EQ(count(QStringLiteral("select FIndex from %1 where %2=8").arg(table, QLatin1String(k.key))), 2);

        // An exact duplicate is refused; a case variant is accepted.
        EXPECT_EQ(saveClass(add(k.kind, QStringLiteral("O'Brien 类"))), ClassSaveResult::NameUsed);
        EXPECT_EQ(saveClass(add(k.kind, QStringLiteral("o'brien 类"))), ClassSaveResult::Saved);
        // With both case variants stored, the exact name is still refused
        // whichever of them the database returns first.
        EXPECT_EQ(saveClass(add(k.kind, QStringLiteral("o'brien 类"))), ClassSaveResult::NameUsed);
        EXPECT_EQ(saveClass(add(k.kind, QStringLiteral("O'Brien 类"))), ClassSaveResult::NameUsed);
        EXPECT_EQ(saveClass(add(k.kind, QStringLiteral("O'BRIEN 类"))), ClassSaveResult::Saved);

        EXPECT_EQ(saveClass(add(k.kind, QStringLiteral("   "))), ClassSaveResult::EmptyName);
    }
}

TEST_F(ClassRulesTest, RenameKeepsKeyAndIndexAndExcludesItself) {
    addProductClass(1, 0, QStringLiteral("电力电缆"), 0, 5);
    addProductClass(2, 0, QStringLiteral("控制电缆"), 0, 6);
    EXPECT_EQ(saveClass(rename(ClassKind::ProductClass, 1, QStringLiteral("电力电缆"))), ClassSaveResult::Saved);
    EXPECT_EQ(saveClass(rename(ClassKind::ProductClass, 1, QStringLiteral("控制电缆"))),
              ClassSaveResult::NameUsed);
    EXPECT_EQ(saveClass(rename(ClassKind::ProductClass, 1, QStringLiteral("高压'电缆"))), ClassSaveResult::Saved);
    EXPECT_EQ(nameOf("cqproductclass", "FClassID", 1), QStringLiteral("高压'电缆"));
    EXPECT_EQ(count(QStringLiteral("select FIndex from cqproductclass where FClassID=1")), 5);
    EXPECT_EQ(count(QStringLiteral("select count(*) from cqproductclass")), 2);
}

TEST_F(ClassRulesTest, TopAndSubclassNamesHaveSeparateScopes) {
    addProductClass(1, 0, QStringLiteral("电力电缆"));
    addProductClass(2, 0, QStringLiteral("控制电缆"));
    addProductClass(3, 1, QStringLiteral("YJV"), 1);  // hidden rows count too
    // A top class may share a subclass's name, and the other way round.
    EXPECT_EQ(saveClass(add(ClassKind::ProductClass, QStringLiteral("YJV"))), ClassSaveResult::Saved);
    EXPECT_EQ(saveClass(add(ClassKind::ProductSubclass, QStringLiteral("控制电缆"), 1)), ClassSaveResult::Saved);
    // Subclass names are unique across all top classes.
    EXPECT_EQ(saveClass(add(ClassKind::ProductSubclass, QStringLiteral("YJV"), 2)), ClassSaveResult::NameUsed);
    EXPECT_EQ(saveClass(add(ClassKind::ProductSubclass, QStringLiteral("yjv"), 2)), ClassSaveResult::Saved);
}

TEST_F(ClassRulesTest, SubclassChecksInOrderIndexPerParentAndMove) {
    EXPECT_EQ(saveClass(add(ClassKind::ProductSubclass, QStringLiteral(" "), -1)), ClassSaveResult::EmptyName);
    EXPECT_EQ(saveClass(add(ClassKind::ProductSubclass, QStringLiteral("VV"), -1)), ClassSaveResult::NoParent);
    EXPECT_EQ(classSaveMessage(ClassKind::ProductSubclass, ClassSaveResult::NoParent),
              QStringLiteral("必须选择【电缆大类】！"));

    addProductClass(1, 0, QStringLiteral("电力电缆"), 0, 1);
    addProductClass(2, 0, QStringLiteral("控制电缆"), 0, 2);
    addProductClass(3, 1, QStringLiteral("YJV"), 0, 4);
    int id = 0;
    ASSERT_EQ(saveClass(add(ClassKind::ProductSubclass, QStringLiteral("VV"), 1), &id), ClassSaveResult::Saved);
    EXPECT_EQ(id, 4);
    EXPECT_EQ(count(QStringLiteral("select FIndex from cqproductclass where FClassID=4")), 5);
    ASSERT_EQ(saveClass(add(ClassKind::ProductSubclass, QStringLiteral("KVV"), 2), &id), ClassSaveResult::Saved);
    EXPECT_EQ(count(QStringLiteral("select FIndex from cqproductclass where FClassID=?"), {id}), 1);

    // Renaming moves a subclass to the chosen top class; its order stays.
    ASSERT_EQ(saveClass(rename(ClassKind::ProductSubclass, 4, QStringLiteral("VV22"), 2)), ClassSaveResult::Saved);
    EXPECT_EQ(count(QStringLiteral("select FParentID from cqproductclass where FClassID=4")), 2);
    EXPECT_EQ(count(QStringLiteral("select FIndex from cqproductclass where FClassID=4")), 5);
    EXPECT_EQ(saveClass(rename(ClassKind::ProductSubclass, 4, QStringLiteral("VV22"), -1)),
              ClassSaveResult::NoParent);
}

TEST_F(ClassRulesTest, RefusalTexts) {
    const struct {
        ClassKind kind;
        const char16_t* empty;
        const char16_t* used;
    } cases[] = {
        {ClassKind::ProductClass, u"必须输入【大类名称】！", u"【大类名称】已经使用，请重新输入！"},
        {ClassKind::ProductSubclass, u"必须输入【电缆分类】！", u"【电缆分类】已经使用，请重新输入！"},
        {ClassKind::MaterialClass, u"必须输入【分类名称】！", u"【分类名称】已经使用，请重新输入！"},
        {ClassKind::ContactClass, u"必须输入【分类名称】！", u"【分类名称】已经使用，请重新输入！"},
        {ClassKind::CustomerClass, u"必须输入【分类名称】！", u"【分类名称】已经使用，请重新输入！"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(classSaveMessage(c.kind, ClassSaveResult::EmptyName), QString::fromUtf16(c.empty));
        EXPECT_EQ(classSaveMessage(c.kind, ClassSaveResult::NameUsed), QString::fromUtf16(c.used));
        EXPECT_TRUE(classSaveMessage(c.kind, ClassSaveResult::Saved).isEmpty());
    }
}

// A name typed with something after it is stored and checked as one key:
// blanks and tabs go from the ends, the full-width blank and the no-break
// space stay, so the bare name is another name only when the suffix stays.
TEST_F(ClassRulesTest, TypedSuffixIsTrimmedAlikeForTheStoreAndTheNameCheck) {
    int top = 0;
    ASSERT_EQ(saveClass(add(ClassKind::ProductClass, QStringLiteral("电力电缆")), &top), ClassSaveResult::Saved);
    struct Kind {
        PlainKind plain;
        int parent;
    };
    std::vector<Kind> kinds{{{ClassKind::ProductSubclass, "cqproductclass", "FClassID"}, top}};
    for (const PlainKind& k : kPlainKinds)
        kinds.push_back({k, -1});
    for (const Kind& k : kinds) {
        for (const testsupport::KeySuffix& c : testsupport::kKeySuffixes) {
            SCOPED_TRACE(std::string(k.plain.table) + ", " + c.label);
            const QString name = QStringLiteral("类 ") + QLatin1String(c.label);
            int id = 0;
            ASSERT_EQ(saveClass(add(k.plain.kind, name + c.suffix, k.parent), &id), ClassSaveResult::Saved);
            EXPECT_EQ(nameOf(k.plain.table, k.plain.key, id), c.kept ? name + c.suffix : name);
            EXPECT_EQ(saveClass(add(k.plain.kind, name + c.suffix, k.parent)), ClassSaveResult::NameUsed);
            EXPECT_EQ(saveClass(add(k.plain.kind, name, k.parent)),
                      c.kept ? ClassSaveResult::Saved : ClassSaveResult::NameUsed);
            // Renaming to the typed name again keeps the row's own name.
            EXPECT_EQ(saveClass(rename(k.plain.kind, id, QStringLiteral(" ") + name + c.suffix, k.parent)),
                      ClassSaveResult::Saved);
        }
    }
}
