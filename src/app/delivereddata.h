#pragma once
// Rows of the delivered database: parameters 1-15, grid settings of every list
// grid, units, colours, packings, standards, print variables, tips, customer
// and contact classes, and the knowledge index with its content tables.
//
// Print variables (cqprintpara, each a report variable of every printed
// document): "公司名称", "公司地址", "联系电话", "传真", "开户银行", "银行账号", "税号".
namespace platform {
class Database;
}

namespace app {
void insertDeliveredRows(platform::Database& db);
}
