#pragma once
// Tables of the delivered database (before the upgrade adds its items).
namespace platform {
class Database;
}

namespace app {

// The two tables the upgrade creates when missing. The tip table also ships
// with the delivered database (holding the tips after the welcome row).
inline constexpr const char* kCreateChangePrice =
    "CREATE TABLE cqchangeprice(finterid INTEGER, ftime CHAR(30) COLLATE NOCASE,"
    " fuser CHAR(60) COLLATE NOCASE, fmatname CHAR(60) COLLATE NOCASE,"
    " foldprice CHAR(20) COLLATE NOCASE, fnewprice CHAR(20) COLLATE NOCASE)";
inline constexpr const char* kCreateFriendHint =
    "CREATE TABLE cqfriendhint(finterid INTEGER, fhint CHAR(200) COLLATE NOCASE)";

void createDeliveredSchema(platform::Database& db);

}  // namespace app
